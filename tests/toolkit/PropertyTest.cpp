// SPDX-License-Identifier: GPL-3.0-or-later
// Properties, their policies, the bind family, derived and toggled properties, kept bindings.
#include "toolkit/property/Property.h"
#include "toolkit/property/Bind.h"
#include "toolkit/property/Bindings.h"
#include "toolkit/property/Converters.h"
#include "toolkit/property/TemporaryBinding.h"
#include "toolkit/property/ToggleProperty.h"

#include "device_types/PresetName.h"
#include "device_types/PresetNameVX.h"

#include "JucePrinters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::interface::PresetName;

// Every value a property announced, in order.
template <typename P> struct Recorder {
    // The slot captures `this`, so a recorder has to stay at the address where it was built.
    // Connecting does not replay the current value: the list starts with the first announcement
    // after construction.
    explicit Recorder(P& property)
        : connection(property.connect([this](const typename P::value_type& v) { values.push_back(v); }))
    {
    }
    std::vector<typename P::value_type> values;
    // Declared after `values`, so it is destroyed first and the slot is cut before the vector it
    // writes to goes away.
    ScopedConnection connection;
};

TEST(Property, StartsValueInitialisedOrWithAStartValueAndEmitsNothingForIt)
{
    EXPECT_FALSE(Property<bool>().value());
    EXPECT_EQ(Property<int>().value(), 0);
    EXPECT_EQ(Property<juce::Colour>().value(), juce::Colour());
    EXPECT_EQ(Property<std::shared_ptr<int>>().value(), nullptr);
    EXPECT_TRUE(Property<bool>(true).value());
}

TEST(Property, DefaultPolicyAnnouncesOnlyChanges)
{
    Property<std::string> name;
    Recorder record(name);
    name.set("Clean");
    name.set("Clean");
    // The call operator assigns like set(): "Lead" differs from the stored "Clean" and is
    // announced.
    name(std::string("Lead"));
    EXPECT_EQ(record.values, (std::vector<std::string> { "Clean", "Lead" }));
}

TEST(Property, AlwaysUpdatePolicyAnnouncesEveryAssignment)
{
    Property<std::vector<int>, AlwaysUpdatePolicy> presets;
    Recorder record(presets);
    presets.set({ 1 });
    presets.set({ 1 });
    // Both assignments store { 1 }. Under the default policy the second would be dropped and the
    // count would be 1.
    EXPECT_EQ(record.values.size(), 2U);
}

TEST(Property, SharedPointersCompareByIdentityAndBordersBySide)
{
    Property<std::shared_ptr<PresetName>> preset;
    Recorder names(preset);
    auto first = std::make_shared<PresetName>("Clean", "CLEAN");
    preset.set(first);
    preset.set(first);
    preset.set(std::make_shared<PresetName>(*first)); // equal name, another object
    // Null to `first` counts, `first` again is the same pointer and does not, and the copy counts
    // because its address differs although its name is equal.
    EXPECT_EQ(names.values.size(), 2U);

    Property<juce::BorderSize<int>> border;
    Recorder borders(border);
    border.set({ 1, 0, 0, 0 });
    border.set({ 1, 0, 0, 0 });
    // The sides are top, left, bottom, right. This moves the one pixel from the top to the left:
    // the total is the same, but the border is another one and has to be announced.
    border.set({ 0, 1, 0, 0 });
    EXPECT_EQ(borders.values.size(), 2U);
}

TEST(Property, SlotSettingItsOwnPropertyNestsAndLaterSlotsSeeTheNewestValue)
{
    Property<int> level;
    std::vector<std::string> trace;
    level.connect([&](const int& v) {
        trace.push_back("clamp" + std::to_string(v));
        // The condition ends the recursion: the nested call arrives with 10, which is not above
        // the limit.
        if (v > 10)
            level.set(10);
    });
    level.connect([&](const int& v) { trace.push_back("show" + std::to_string(v)); });
    level.set(12);
    // The set(10) inside the first slot runs a whole emission, "clamp10 show10", before the outer
    // one goes on. The outer one then hands the second slot the stored 10 and not the 12 it began
    // with, so a slot can be called twice with the same value.
    EXPECT_EQ(trace, (std::vector<std::string> { "clamp12", "clamp10", "show10", "show10" }));
    EXPECT_EQ(level.value(), 10);
}

TEST(Property, ThrowingSlotLeavesTheValueStoredAndTheExceptionToTheCaller)
{
    Property<int> value;
    int later = 0;
    value.connect([](const int&) { throw std::runtime_error("refused"); });
    value.connect([&](const int&) { ++later; });
    EXPECT_THROW(value.set(3), std::runtime_error);
    // The value is stored before the slots run and is not rolled back. A caller that catches the
    // exception has a property holding 3 while the slots after the throwing one have not heard of
    // it.
    EXPECT_EQ(value.value(), 3);
    EXPECT_EQ(later, 0);
}

TEST(Bind, TargetCopiesTheSourceAndFollowsItOneWay)
{
    Property<bool> source { true };
    Property<bool> target { true };
    Recorder targetValues(target);
    Recorder sourceValues(source);
    bind(source, target);
    EXPECT_TRUE(targetValues.values.empty()); // equal already: nothing announced
    source.set(false);
    target.set(true);
    // The false arrives through the binding, the true from the direct assignment. The source
    // records its own change alone, since one bind() carries nothing back.
    EXPECT_EQ(targetValues.values, (std::vector<bool> { false, true }));
    EXPECT_EQ(sourceValues.values, (std::vector<bool> { false }));
    EXPECT_FALSE(source.value());
}

TEST(Bind, TwoWayBindingEmitsEachPropertyOnceForOneChange)
{
    Property<int> left;
    Property<int> right;
    // A two-way binding is two one-way ones. left.set(4) sets `right` to 4, which sets `left` to 4
    // again; that value is equal, so the default policy drops it and the circle ends. With a
    // policy that announces equal values the two would call each other without end.
    bind(left, right);
    bind(right, left);
    Recorder leftValues(left);
    Recorder rightValues(right);
    left.set(4);
    right.set(9);
    EXPECT_EQ(leftValues.values, (std::vector<int> { 4, 9 }));
    EXPECT_EQ(rightValues.values, (std::vector<int> { 4, 9 }));
}

TEST(Bind, ConverterIsAppliedAtBindTimeAndOnEveryChange)
{
    juce::Component shown;
    juce::Component hidden;
    // A JUCE component starts out invisible. Both are shown first, so that the bind-time call with
    // false has something to hide in `shown`, and `hidden` proves that the inverted converter
    // keeps its target visible.
    shown.setVisible(true);
    hidden.setVisible(true);
    Property<bool> busy;
    bind(busy, shown, converters::Visible {}); // applied although the component is visible already
    bind(busy, hidden, converters::Not<converters::Visible> {});
    EXPECT_FALSE(shown.isVisible());
    EXPECT_TRUE(hidden.isVisible());
    busy.set(true);
    EXPECT_TRUE(shown.isVisible());
    EXPECT_FALSE(hidden.isVisible());

    juce::TextButton button;
    Property<bool> canSave;
    Property<std::string> title { "Save" };
    bind(canSave, button, converters::Enabled {});
    bind(title, button, converters::ButtonText {});
    // `canSave` starts as false, so binding alone disables the button, before any change.
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.getButtonText(), "Save");

    int calls = 0;
    Property<bool> link;
    // A callable taking the target and the value serves as a converter too. `title` stays bound to
    // the same text, but it writes when it changes, so the later "On" is not overwritten.
    bind(link, button, [&calls](juce::Button& b, bool on) {
        ++calls;
        b.setButtonText(on ? "On" : "Off");
    });
    link.set(true);
    EXPECT_EQ(button.getButtonText(), "On");
    // One call comes from bind() with false, the other from the change to true.
    EXPECT_EQ(calls, 2);
}

struct ConjunctionStep {
    // Becomes the suffix of the generated test name, so it has to be unique in the suite and made
    // of letters, digits and underscores.
    std::string name;
    bool first;
    bool second;
    // The results announced on the way to the final state, which may include one that is taken
    // back again.
    std::vector<bool> announced;
};

class DependencyBinding : public ::testing::TestWithParam<ConjunctionStep> { };

TEST_P(DependencyBinding, RecomputesOnAnySourceAndEmitsOnlyWhenTheResultChanges)
{
    Property<bool> connected { true };
    Property<bool> dirty;
    Property<bool> canSave;
    Recorder record(canSave);
    // std::tie passes references, so the binding listens to the two properties themselves and not
    // to copies. It holds one connection for each source, hence the 2 below.
    Binding binding
        = dependency_binding(canSave, std::tie(connected, dirty), [](bool c, bool d) { return c && d; });
    EXPECT_EQ(binding.connections().size(), 2U);
    EXPECT_FALSE(canSave.value());
    // `second` is applied before `first`, and the expected lists depend on that order. For {
    // false, true } the start is true && false; setting `dirty` gives true, then clearing
    // `connected` gives false, so { true, false } is announced. In the other order nothing would
    // be.
    dirty.set(GetParam().second);
    connected.set(GetParam().first);
    EXPECT_EQ(record.values, GetParam().announced);
    EXPECT_EQ(canSave.value(), GetParam().first && GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Bind, DependencyBinding,
    ::testing::Values(ConjunctionStep { "SecondTurnsTrue", true, true, { true } },
        ConjunctionStep { "SecondTrueThenFirstFalse", false, true, { true, false } },
        ConjunctionStep { "NothingChangesTheResult", true, false, {} },
        ConjunctionStep { "FirstFalseOnly", false, false, {} }),
    [](const auto& p) { return p.param.name; });

TEST(ToggleProperty, HoldsTheAlternativeOfTheToggleAndEmitsOnlyVisibleChanges)
{
    Property<bool> selected;
    // The arguments are the toggle, the value for true and the value for false; with `selected`
    // still false the property starts out grey.
    ToggleProperty<juce::Colour> colours { selected, juce::Colours::white, juce::Colours::grey };
    Recorder record(colours);
    EXPECT_EQ(colours.value(), juce::Colours::grey);
    colours.onValue.set(juce::Colours::red); // not the chosen one: nothing visible
    EXPECT_TRUE(record.values.empty());
    selected.set(true);
    colours.offValue.set(juce::Colours::black);
    colours.onValue.set(juce::Colours::green);
    selected.set(false);
    // Red was stored while it was not chosen and shows up when the toggle turns on. Black is
    // stored silently, green replaces the value on show, and black follows when the toggle turns
    // off.
    EXPECT_EQ(record.values,
        (std::vector<juce::Colour> { juce::Colours::red, juce::Colours::green, juce::Colours::black }));
}

TEST(ToggleProperty, MayDieBeforeItsToggle)
{
    Property<bool> hovered;
    {
        ToggleProperty<int> sizes { hovered, 2, 1 };
    }
    // A slot left behind on `hovered` would run here on the destroyed `sizes`; getting past this
    // line is the whole test.
    hovered.set(true);
}

TEST(Binder, LabelShowsTextAndPresetNameInUpperCaseAndKeepsItForNull)
{
    juce::Label label;
    Property<std::string> title { "Preset Lists" };
    Bindings bindings;
    bindings.bind(title, label);
    EXPECT_EQ(label.getText(), "Preset Lists");

    Property<std::shared_ptr<PresetName>> preset { std::make_shared<qoru::vael::interface::PresetNameVX>(
        "Blues Drive", "BLUESDRIVE      ") };
    // A second binding to the same label: it writes at once and replaces the title's text. The
    // shown text comes from the first name, not from the padded second one.
    bindings.bind(preset, label);
    EXPECT_EQ(label.getText(), "BLUES DRIVE");
    preset.set(nullptr);
    EXPECT_EQ(label.getText(), "BLUES DRIVE");
}

// A class of the editor derived from a framework component still finds the framework's binder.
struct TitleLabel : juce::Label { };

TEST(Binder, ColourImageAndButtonTargetsIncludingDerivedClasses)
{
    Property<bool> selected;
    ToggleProperty<juce::Colour> textColours { selected, juce::Colours::white, juce::Colours::grey };
    TitleLabel label;
    // Each of these bindings is a local declared after its source and its target, so it is
    // destroyed before both of them.
    TemporaryBinding colour = bind(textColours, label);
    selected.set(true);
    EXPECT_EQ(label.findColour(juce::Label::textColourId), juce::Colours::white);

    juce::Image picture(juce::Image::ARGB, 4, 4, true);
    Property<juce::Image> image { picture };
    juce::ImageComponent imageView;
    TemporaryBinding shown = bind(image, imageView);
    // Images compare equal in JUCE when they share the same pixel data, so this shows that the
    // view holds the picture itself and not a redrawn copy.
    EXPECT_EQ(imageView.getImage(), picture);

    juce::TextButton button;
    Property<bool> enabled;
    TemporaryBinding enabling = bind(enabled, button);
    EXPECT_FALSE(button.isEnabled());
    enabled.set(true);
    EXPECT_TRUE(button.isEnabled());
}

// A view bound to a longer-lived view model, through a kept binding list.
struct TitleView {
    explicit TitleView(Property<std::string>& title) { bindings.bind(title, label); }
    juce::Label label;
    // Has to stay below `label`: members are destroyed in reverse order, so the connections end
    // while the label they write to still exists.
    Bindings bindings;
};

TEST(Bindings, ClearingDisconnectsAndRebindingShowsTheNextObjectAtOnce)
{
    Property<std::string> first { "One" };
    Property<std::string> second { "Two" };
    juce::Label row;
    Bindings bindings;
    bindings.bind(first, row);
    bindings.clear();
    EXPECT_TRUE(bindings.empty());
    first.set("Changed");
    // clear() cuts the link and leaves the target as it was, so the row keeps its last text until
    // something else is bound to it.
    EXPECT_EQ(row.getText(), "One");
    bindings.bind(second, row);
    EXPECT_EQ(row.getText(), "Two");
}

TEST(Bindings, AViewThatIsDestroyedIsNeverCalledAgain)
{
    Property<std::string> title;
    auto view = std::make_unique<TitleView>(title);
    title.set("Shown");
    EXPECT_EQ(view->label.getText(), "Shown");
    view.reset();
    title.set("After the view"); // would write into the destroyed label
}

TEST(Bindings, AViewDestroyedByAnEarlierSlotOfTheSameChangeIsNotCalledByIt)
{
    Property<std::string> title;
    std::unique_ptr<TitleView> view;
    // Navigation reacts first and takes the view away in the middle of the emission.
    title.connect([&](const std::string& text) {
        if (text == "Next")
            view.reset();
    });
    view = std::make_unique<TitleView>(title);
    // Connected last, to prove that the emission goes on past the slot that was removed and still
    // reaches the ones behind it.
    TitleView survivor(title);
    title.set("Next");
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(survivor.label.getText(), "Next");
}

} // namespace
