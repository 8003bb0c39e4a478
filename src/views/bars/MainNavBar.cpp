// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/bars/MainNavBar.h"

#include "app/DeviceListItemObject.h"
#include "app/DeviceListViewModel.h"
#include "app/Navigation.h"
#include "assets/Resources.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Info.h"
#include "toolkit/style/Nav.h"
#include "views/bars/BarHelpers.h"

namespace qoru::vael::ui {

namespace {

// Makes one choice out of two controls, the bank list and the Settings row, and writes it to
// Navigation's view. A press on the row runs selectSettings(), which clears the list; a non-empty
// list selection posts deselectSettings(), which clears the row. Arrow keys skip this path and are
// published through Navigation's listKeyPressed.
constexpr int rowHeight = 60;
constexpr char settingsTitle[] = "Settings";

} // namespace

MainNavBar::MainNavBar(Navigation& navigation, DeviceListViewModel& devices, Resources& resources)
    : navigation_(navigation)
{
    setBorderedChild(&layout_);
    border.set({ 0, 0, 0, 1 });
    borderColour.set(spec::global::border_stroke_color);

    deviceList_.setViewModel(&devices);
    deviceList_.setRowHeight(rowHeight);
    deviceList_.setColour(juce::ListBox::backgroundColourId, spec::nav::background_color);
    set_help_texts(deviceList_, spec::info::browser_title, spec::info::browser_info);
    deviceList_.interceptKeyPress = [this](const juce::KeyPress& key) {
        // isKeyCode() ignores modifiers, so Shift with an arrow is taken too, and the key is
        // passed on whole.
        if (!key.isKeyCode(juce::KeyPress::upKey) && !key.isKeyCode(juce::KeyPress::downKey))
            return false;
        navigation_.listKeyPressed(key);
        return true;
    };

    settingsItemObject_ = std::make_shared<DeviceListItemObject>(
        resources, settingsTitle, spec::nav::icon_name_settings, nullptr, std::string());
    settingsItem_.itemObject.set(settingsItemObject_);
    settingsItem_.setInterceptsMouseClicks(true, true);
    // The true asks for the events of nested children as well, so a press on anything inside the
    // row counts.
    settingsItem_.addMouseListener(&settingsMouseEvents_, true);
    // After the row's refresh, which writes the texts of a row without a connection.
    set_help_texts(settingsItem_, spec::info::settings_title, spec::info::settings_info);
    bindings_.add(Binding(settingsMouseEvents_.onMouseDown.connect([this] { selectSettings(); })));

    // Posted: the list finishes its own selection handling first. An empty selection (as
    // selectSettings makes) changes nothing.
    bindings_.add(
        Binding(devices.selectionChanged.connect([this](const juce::SparseSet<int>& rows, bool, bool) {
            if (rows.isEmpty())
                return;
            // The bar may be gone when the message runs; the SafePointer is then null, where a
            // captured this would dangle.
            juce::MessageManager::callAsync([bar = juce::Component::SafePointer<MainNavBar>(this)] {
                if (bar != nullptr)
                    bar->deselectSettings();
            });
        })));

    layout_.add(deviceList_, LinearLayout::flexible);
    layout_.add(settingsItem_, rowHeight);
    layout_.setVisible(true);
}

MainNavBar::~MainNavBar()
{
    // settingsMouseEvents_ is declared after settingsItem_ and so destroyed before it; the row
    // must not be left holding a pointer to it.
    settingsItem_.removeMouseListener(&settingsMouseEvents_);
    deviceList_.setViewModel(nullptr);
}

void MainNavBar::selectSettings()
{
    navigation_.view.set(Navigation::View::settings);
    // An empty selection announced by this call is dropped by the constructor's handler; otherwise
    // the posted deselectSettings() would leave the settings at once.
    deviceList_.deselectAllRows();
    settingsItem_.selected.set(true);
}

void MainNavBar::deselectSettings()
{
    settingsItem_.selected.set(false);
    navigation_.view.set(Navigation::View::overview);
}

} // namespace qoru::vael::ui
