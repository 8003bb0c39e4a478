// SPDX-License-Identifier: GPL-3.0-or-later
// Not a check: the settings panels in each of their states at the width of the settings column
// (682), painted onto a sheet in the build tree (gallery/dialogs_settings_panels.png), for people
// to look at.
#include "DialogTestSupport.h"
#include "PaintedImage.h"
#include "dialogs/settings/panels/TalsenConnectPanel.h"
#include "platform/MemoryKeychainBackend.h"
#include "toolkit/lookandfeel/VaelLookAndFeel.h"
#include "toolkit/spec/Global.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::dialog_resources;

constexpr int columnWidth = 682;
constexpr int margin = 20;
constexpr int captionHeight = 24;

class NoBrowser final : public BrowserLauncher {
public:
    bool open(const std::string&) override { return true; }
};

// Pictures of components stacked with a caption over each.
class Sheet {
public:
    void add(const juce::String& caption, juce::Component& component)
    {
        shots_.emplace_back(caption, qoru::vael::ui::testing::paint_component(component));
    }
    ::testing::AssertionResult write(const juce::String& name) const
    {
        int height = margin;
        for (const auto& shot : shots_)
            height += captionHeight + shot.second.getHeight() + margin;
        juce::Image sheet(juce::Image::ARGB, columnWidth + 2 * margin, height, true);
        {
            juce::Graphics g(sheet);
            g.fillAll(spec::global::background_color);
            int y = margin;
            for (const auto& [caption, image] : shots_) {
                g.setColour(juce::Colours::white);
                g.setFont(15.0f);
                g.drawText(caption, margin, y, columnWidth, captionHeight - 4, juce::Justification::centredLeft);
                y += captionHeight;
                g.drawImageAt(image, margin, y);
                y += image.getHeight() + margin;
            }
        }
        return qoru::vael::ui::testing::write_png(sheet, juce::File(VAEL_GALLERY_DIR).getChildFile(name));
    }

private:
    std::vector<std::pair<juce::String, juce::Image>> shots_;
};

TalsenConnect::User user(std::string given, std::string family, std::string email)
{
    TalsenConnect::User made;
    made.authenticated = true;
    made.info.givenName = std::move(given);
    made.info.familyName = std::move(family);
    made.info.email = std::move(email);
    return made;
}

TEST(SettingsPanelsSheet, AccountRow)
{
    VaelLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    {
        TalsenConnect::Desktop desktop;
        desktop.keychain = std::make_shared<qoru::keychain::MemoryKeychainBackend>();
        desktop.browser = std::make_unique<NoBrowser>();
        desktop.warningBox = [](const std::string&, const std::string&) {};
        TalsenConnect connect(std::move(desktop));
        TalsenConnectPanel row(connect);
        row.isFirstRow.set(true);
        row.isLastRow.set(true);
        row.setIcon(dialog_resources().getDrawableForKey("iconlaunch"));
        row.setBounds(0, 0, columnWidth, 58);

        Sheet sheet;
        sheet.add("Signed out", row);
        connect.user.set(user("Mira", "Okonkwo", "mira.okonkwo@example.invalid"));
        row.resized();
        sheet.add("Signed in, full name", row);
        connect.user.set(user("", "Okonkwo", "mira.okonkwo@example.invalid"));
        row.resized();
        sheet.add("Signed in, a name missing", row);
        EXPECT_TRUE(sheet.write("dialogs_settings_account.png"));
    }
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

} // namespace
