// SPDX-License-Identifier: GPL-3.0-or-later
// The preset name field under the names' rules and the preset number badge.
#include "toolkit/controls/PresetNameField.h"
#include "toolkit/controls/PresetNumber.h"
#include "toolkit/style/Header.h"

#include "CaseName.h"
#include "JucePrinters.h"
#include "PaintedImage.h"
#include "ShippedAssets.h"

#include "device_types/PresetNameVX.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::interface::PresetName;
using qoru::vael::interface::PresetNameVX;
using qoru::vael::ui::testing::paint_component;
using qoru::vael::ui::testing::PrintTo;

// Looks through the direct children and returns the first label with exactly this text, or null.
// The tests use it both to find a label and to prove that one is absent, so a changed wording
// shows up as a missing label.
juce::Label* label_with_text(juce::Component& parent, const juce::String& text)
{
    for (juce::Component* child : parent.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child); label != nullptr && label->getText() == text)
            return label;
    return nullptr;
}

// The amp's name is one string of 16 characters, 8 for each line, padded with spaces.
// "BLUESMANLEAD" and four spaces give "Bluesman" and "Lead".
std::shared_ptr<PresetName> vx(const std::string& ampName)
{
    return PresetNameVX::fromAmpName(ampName, true);
}

TEST(PresetNameField, TwoLinesStandSideBySide)
{
    PresetNameField field(vx("BLUESMANLEAD    "));
    field.setSize(420, 110);
    ASSERT_TRUE(field.isTwoLine());
    EXPECT_EQ(field.line1().getText(), "Bluesman");
    EXPECT_EQ(field.line2().getText(), "Lead");
    // The two lines share the width with a gap of 20 between them: 200 + 20 + 200 = 420.
    EXPECT_EQ(field.line1().getBounds(), juce::Rectangle<int>(0, 44, 200, 44));
    EXPECT_EQ(field.line2().getBounds(), juce::Rectangle<int>(220, 44, 200, 44));
    EXPECT_EQ(field.line1().getName(), "line1_field");
    EXPECT_EQ(field.line2().getName(), "line2_field");
    // Asserted rather than expected, because the next line uses the pointer.
    ASSERT_NE(label_with_text(field, "Line 2"), nullptr);
    EXPECT_EQ(label_with_text(field, "Line 2")->getBounds(), juce::Rectangle<int>(220, 29, 200, 11));
    ASSERT_NE(label_with_text(field, "8 letters maximum per line"), nullptr);
    const auto* footnote = label_with_text(field, "8 letters maximum per line");
    // The height is replaced by 11 so that this compares position and width alone. The real height
    // may be larger, and the next check asks that it hold the font's full height.
    EXPECT_EQ(footnote->getBounds().withHeight(11), juce::Rectangle<int>(0, 90, 420, 11));
    EXPECT_GE(static_cast<float>(footnote->getHeight()), footnote->getFont().getHeight())
        << "with its descenders";
    EXPECT_NE(label_with_text(field, "Preset Name"), nullptr);
}

TEST(PresetNameField, OneLineTakesTheWholeWidth)
{
    // The first text is the one shown, without its outer spaces. The second, in capitals, must not
    // appear in the field.
    PresetNameField field(std::make_shared<PresetName>("  Clean Tone ", "CLEAN TONE"));
    field.setSize(420, 110);
    EXPECT_FALSE(field.isTwoLine());
    EXPECT_EQ(field.line1().getText(), "Clean Tone");
    EXPECT_EQ(field.line1().getBounds(), juce::Rectangle<int>(0, 44, 420, 44));
    // The second line still exists in one-line mode and can be asked for, but it is not a child of
    // the field and so is not drawn.
    EXPECT_EQ(field.line2().getParentComponent(), nullptr);
    EXPECT_EQ(label_with_text(field, "Line 2"), nullptr);
    EXPECT_NE(label_with_text(field, "31 letters maximum per line"), nullptr);
}

// One case of joining the lines. With vxRules the field has two lines; without it line2 is not
// typed in, and the expected text shows what the field puts in its place.
struct AmpText {
    const char* name;
    bool vxRules;
    const char* line1;
    const char* line2;
    const char* expected;
};

class TextForAmp : public ::testing::TestWithParam<AmpText> { };

// Always two texts, also in one-line mode.
TEST_P(TextForAmp, JoinsTheLinesByTheNamesRules)
{
    const AmpText& c = GetParam();
    // Both fields start with other text, so an empty line in a case has to replace something and
    // can't pass just because nothing was there.
    PresetNameField field(c.vxRules ? vx("ONE     TWO     ") : std::make_shared<PresetName>("One", "ONE"));
    field.line1().setText(c.line1, false);
    if (c.vxRules)
        field.line2().setText(c.line2, false);
    EXPECT_EQ(field.textForAmp(), c.expected);
}

// Two-line results are 16 characters long: "Blues" gets 3 spaces and "Lead" 4, while full lines
// get none. The one-line result is "Clean" with two spaces and is not padded to 8. The names
// become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, TextForAmp,
    ::testing::Values(AmpText { "TwoLinesPadded", true, "Blues", "Lead", "Blues   Lead    " },
        AmpText { "FullLines", true, "Bluesman", "Overdriv", "BluesmanOverdriv" },
        AmpText { "EmptySecondLine", true, "Clean", "", "Clean           " },
        AmpText { "BothEmpty", true, "", "", "                " },
        AmpText { "OneLineGetsAnEmptySecondField", false, "Clean", "", "Clean  " }),
    qoru::vael::ui::testing::CaseName {});

TEST(PresetNameField, SaveableWhileAnyLineHoldsText)
{
    PresetNameField field(vx("BLUES   LEAD    "));
    EXPECT_TRUE(field.saveable.value());
    int emissions = 0;
    field.saveable.connect([&](const bool&) { ++emissions; });
    field.line1().clear();
    // Called by hand because the editors' change notices are posted as messages, and no message
    // loop runs in this test.
    field.updateSaveable();
    EXPECT_TRUE(field.saveable.value());
    field.line2().clear();
    field.updateSaveable();
    EXPECT_FALSE(field.saveable.value());
    EXPECT_EQ(emissions, 1);
    field.line2().insertTextAtCaret("x");
    field.updateSaveable();
    EXPECT_TRUE(field.saveable.value());
    EXPECT_EQ(emissions, 2);
}

TEST(PresetNameField, TakesOnlyTheAllowedCharactersUpToTheLineLength)
{
    PresetNameField field(vx("                "));
    juce::TextEditor& line = field.line1();
    // The editor reports the key as used although the character is refused, so it doesn't travel
    // on to a parent component as a shortcut.
    ASSERT_TRUE(line.keyPressed(juce::KeyPress('-', juce::ModifierKeys(), '-')));
    ASSERT_TRUE(line.keyPressed(juce::KeyPress('!', juce::ModifierKeys(), '!')));
    EXPECT_EQ(line.getText(), "");
    line.insertTextAtCaret("Hi-Gain! Crunchy Lead");
    // Refused characters go before the length is counted: "HiGain Crunchy Lead" is cut to its
    // first 8, "HiGain C". Cutting first would have left "HiGain".
    EXPECT_EQ(line.getText(), "HiGain C");
}

// One combination of the badge's four states with the background expected for it.
struct Badge {
    const char* name;
    bool staged;
    bool connected;
    bool auditioning;
    bool dirty;
    juce::Colour colour;
};

class BadgeColour : public ::testing::TestWithParam<Badge> { };

TEST_P(BadgeColour, FollowsTheStateFirstMatchWins)
{
    const Badge& c = GetParam();
    PresetNumber badge(qoru::vael::ui::testing::shipped_resources());
    badge.setSize(PresetNumber::preferredWidth(), PresetNumber::preferredHeight());
    badge.staged.set(c.staged);
    badge.connected.set(c.connected);
    badge.auditioning.set(c.auditioning);
    badge.dirty.set(c.dirty);
    EXPECT_EQ(badge.background(), c.colour);
    const juce::Image image = paint_component(badge);
    // The slot is not set, so no digits are drawn and this point near the left edge shows the
    // plain background. The point below it lies on the top edge, in the outline.
    EXPECT_EQ(image.getPixelAt(5, 15), c.colour);
    EXPECT_EQ(image.getPixelAt(18, 0), juce::Colours::black) << "outlined in black";
}

// Staged or disconnected comes first, then auditioning, then dirty, and clean is what remains. The
// "Beats" cases set several states at once to pin that order.
INSTANTIATE_TEST_SUITE_P(Cases, BadgeColour,
    ::testing::Values(Badge { "Clean", false, true, false, false, spec::header::clean_preset_color },
        Badge { "Dirty", false, true, false, true, spec::header::dirty_preset_color },
        Badge { "Auditioning", false, true, true, false, spec::header::auditioning_preset_color },
        Badge { "AuditioningBeatsDirty", false, true, true, true, spec::header::auditioning_preset_color },
        Badge { "StagedBeatsEverything", true, true, true, true, spec::header::factory_preset_color },
        Badge { "Disconnected", false, false, false, false, spec::header::factory_preset_color },
        Badge { "DisconnectedBeatsDirty", false, false, true, true, spec::header::factory_preset_color }),
    qoru::vael::ui::testing::CaseName {});

// Counts the component's requests to be painted again.
class RepaintCounter : public juce::CachedComponentImage {
public:
    // Keeps a reference to the caller's count, which must outlive this object.
    explicit RepaintCounter(int& count)
        : count_(count)
    {
    }
    void paint(juce::Graphics&) override { }
    // Returning true lets JUCE carry on with the repaint as usual; false would end it here.
    bool invalidateAll() override
    {
        ++count_;
        return true;
    }
    bool invalidate(const juce::Rectangle<int>&) override
    {
        ++count_;
        return true;
    }
    void releaseResources() override { }

private:
    int& count_;
};

TEST(PresetNumber, RepaintsOnEveryPropertyItsColourDependsOn)
{
    PresetNumber badge(qoru::vael::ui::testing::shipped_resources());
    badge.setSize(37, 30);
    // JUCE drops repaint requests of an invisible component before they reach the cached image, so
    // nothing would be counted without this.
    badge.setVisible(true);
    int repaints = 0;
    // The badge takes ownership of the counter, hence the bare new.
    badge.setCachedComponentImage(new RepaintCounter(repaints));
    for (Property<bool>* property : { &badge.dirty, &badge.auditioning, &badge.staged, &badge.connected }) {
        const int before = repaints;
        property->set(true);
        // Asks for at least one request, as a single change may cause several. When connected is
        // set, staged already decides the colour, and a repaint is still expected.
        EXPECT_GT(repaints, before);
    }
    // Deletes the counter while the count it refers to is still alive; the count is declared after
    // the badge and would be destroyed before it.
    badge.setCachedComponentImage(nullptr);
}

TEST(PresetNumber, ShowsTheSlotCountedFromOne)
{
    PresetNumber badge(qoru::vael::ui::testing::shipped_resources());
    badge.setSize(37, 30);
    auto* number = dynamic_cast<juce::Label*>(badge.getChildComponent(0));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getText(), "");
    badge.slot.set(9);
    // Slots are counted from 0 and shown from 1 with two digits: 9 reads "10" and 0 reads "01".
    // The value for no slot shows nothing rather than a number.
    EXPECT_EQ(number->getText(), "10");
    badge.slot.set(0);
    EXPECT_EQ(number->getText(), "01");
    badge.slot.set(59);
    EXPECT_EQ(number->getText(), "60");
    badge.slot.set(qoru::vael::interface::AmpIndex::none);
    EXPECT_EQ(number->getText(), "");

    badge.showIcon(true);
    EXPECT_FALSE(number->isVisible());
    auto* icon = badge.getChildComponent(1);
    EXPECT_TRUE(icon->isVisible());
    // Centred in 37 by 30: (37 - 20) / 2 = 8.5 is placed at 9, and (30 - 20) / 2 = 5.
    EXPECT_EQ(icon->getBounds(), juce::Rectangle<int>(9, 5, 20, 20));
}

} // namespace
