// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/root/RootLevelComponent.h"

#include "app/App.h"
#include "toolkit/property/Bind.h"
#include "toolkit/style/Global.h"
#include "views/lists/DeviceListItemView.h"
#include "views/lists/PresetListItemView.h"

namespace qoru::vael::ui {

// Builds the editor's main component and keeps its parts in step with the app. The constructor
// creates the views, has buildLayouts() arrange them, connects signals and then registers the
// component as command target. From then on the navigation view drives the display: a change
// reaches viewChanged(), which calls resized(), and that shows either the main row or the detail
// column. Selecting a node in the overview or the sidebar goes through selectEffectDetailFor(),
// which opens the detail view or a dialog. The destructor takes back pointers given to objects
// that outlive the component, such as the command manager.
RootLevelComponent::RootLevelComponent(App& app)
    : app_(app)
    , menuBar_(app)
    , mainNavBar_(app.nav(), app.devices(), app.resources())
    , presetNavBar_(app.nav(), app.devices(), app.resources())
    , overviewHeader_(app.nav(), app.signalChain(), app.deviceState(), app.devices(), app.resources())
    , overview_(app.signalChain(), app.zelt(), app.resources())
    , noAmp_(app.resources(), noAmpActions())
    , settingsPanel_(settingsSources(app))
    , detailHeader_(app.nav(), app.signalChain(), app.deviceState(), app.devices(), app.resources())
    , noEffect_(app.signalChain(), app.resources())
    , sidebar_(app.signalChain(), app.zelt(), app.resources())
    , effectDetail_(app.signalChain(), app.zelt(), app.resources())
    , dialogFactory_(factorySources(app))
    , infoView_(app.resources())
    , firmwareUpdateDialog_(dialogs_, dialogFactory_)
{
    setComponentID("RootLevelComponent");
    fillWith(spec::global::background_color);

    if (MenuBar::listsHelpMenu) {
        menuBarComponent_ = std::make_unique<WindowMenuBar>(&menuBar_);
        addAndMakeVisible(*menuBarComponent_);
    }
    addAndMakeVisible(mainRow_);
    addAndMakeVisible(detailColumn_);
    addAndMakeVisible(infoView_);
    addChildComponent(dialogs_.modalComponent());

    // The lists' rows are the views' own.
    app.devices().setRowFactories({ [] { return std::make_unique<PresetListItemView>(); },
        [] { return std::make_unique<DeviceListItemView>(); } });

    presetNavBar_.header().plusButton().onClick = [this] { newPresetClicked(); };

    buildLayouts();

    connections_.emplace_back(overview_.signalChain().nodeSelected.connect(
        [this](const NodeState& state) { selectEffectDetailFor(state); }));
    connections_.emplace_back(sidebar_.signalChain().nodeSelected.connect(
        [this](const NodeState& state) { selectEffectDetailFor(state); }));
    connections_.emplace_back(app.signalChain().changeEffectRequested.connect(
        [this](const NodeState& state) { showChangeEffectDialog(state.nodeId, state.talsenId); }));

    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel_);
    setLookAndFeel(&lookAndFeel_);

    configureCallbacks();
    configureHeader(detailHeader_);
    configureHeader(overviewHeader_);

    auto& commands = app.appCommandManager();
    // Registering calls getAllCommands() and getCommandInfo() at once, and these read the app's
    // state through commandConditions().
    commands.registerAllCommandsForTarget(this);
    // The menus and keys reach these commands whatever has the focus (an about window, a dialog,
    // nothing at all): the manager asks this target first.
    commands.setFirstCommandTarget(this);
    // The key mappings are the listener that turns a key press into a command. They belong to the
    // manager, so the destructor has to remove them again.
    addKeyListener(commands.getKeyMappings());

#if JUCE_MAC
    juce::PopupMenu extra;
    juce::ApplicationCommandInfo aboutInfo(CommandTable::about);
    CommandTable::describe(CommandTable::about, commandConditions(), aboutInfo);
    extra.addItem(aboutInfo.shortName, [this] { showAboutWindow(); });
    juce::MenuBarModel::setMacMainMenu(&menuBar_, &extra, {});
#endif

    app.firmware().checkForOldDevices();
    app.firmware().checkForFirmwareDevices();
}

RootLevelComponent::~RootLevelComponent()
{
    // Cleared first, so that hiding the overlay during the teardown cannot call back into a
    // half-destroyed component.
    dialogs_.overlayHidden = nullptr;
    setLookAndFeel(nullptr);
    // The views below outlive the look and feel member: leave none of them on a dangling default.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel_)
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    removeKeyListener(app_.appCommandManager().getKeyMappings());
    // The command manager belongs to the App and keeps asking its first target: not this one.
    if (app_.appCommandManager().getFirstCommandTarget(0) == this)
        app_.appCommandManager().setFirstCommandTarget(nullptr);
}

DialogFactory::Sources RootLevelComponent::factorySources(App& app)
{
    DialogFactory::Sources sources { app.resources() };
    sources.site = defaultSite;
    // Evaluated on each call, so a dialog gets the amplifier connected at that moment, or null
    // when there is none.
    sources.currentDevice
        = [&manager = app.connectionManager()]() -> std::shared_ptr<interface::VaelDeviceBase> {
        return manager.isConnected() ? manager.currentVaelDevice().lock() : nullptr;
    };
    sources.deviceState = &app.deviceState();
    sources.signalChain = &app.signalChain();
    sources.devices = &app.devices();
    sources.layouts = &app.zelt();
    return sources;
}

SettingsPanel::Sources RootLevelComponent::settingsSources(App& app)
{
    return SettingsPanel::Sources { app.settings(), app.resources(), app.backup(), app.restore(),
        app.talsenConnect(), app.deviceState(), [&app] { app.scanForDevices(); }, defaultSite, defaultSite,
        defaultSite, nullptr };
}

NoAmpContainer::Actions RootLevelComponent::noAmpActions()
{
    // Runs while the members are still being built, as noAmp_ is initialised from it: the
    // callbacks may capture this, but nothing here may use a member declared after noAmp_.
    NoAmpContainer::Actions actions;
    actions.scanForDevices = [this] { app_.scanForDevices(); };
    actions.openPage = [this](const juce::URL& url) { browser_.open(url.toString(false).toStdString()); };
    actions.site = defaultSite;
    return actions;
}

void RootLevelComponent::buildLayouts()
{
    using Invisible = LinearLayout::InvisibleBehavior;

    navigationRow_.add(mainNavBar_, bankColumnWidth, Invisible::keepSpace);
    navigationRow_.add(presetNavBar_, presetColumnWidth, Invisible::keepSpace);
    leftColumn_.add(navigationRow_, LinearLayout::flexible);
    leftColumn_.add(infoSlot_, infoSlotHeight, Invisible::collapse);
    leftColumn_.addGap(infoGapHeight);

    // The info slot makes room for the open info view.
    infoSlot_.setVisible(infoView_.open.value());
    connections_.emplace_back(infoView_.open.connect([this](const bool& open) {
        infoSlot_.setVisible(open);
        resized();
    }));

    mainRow_.add(leftColumn_, leftColumnWidth);
    mainRow_.add(mainViewSwitch_, LinearLayout::flexible);

    // The switch gets components for overview and settings only. For effectDetail, resized() shows
    // detailColumn_ in place of the whole main row.
    bindings_.bind(app_.nav().view, mainViewSwitch_.current);
    presetNavBar_.setVisible(app_.nav().view.value() == Navigation::View::overview);
    connections_.emplace_back(
        app_.nav().view.connect([this](const Navigation::View& view) { viewChanged(view); }));

    mainViewSwitch_.addComponent(Navigation::View::overview, &overviewColumn_);
    mainViewSwitch_.addComponent(Navigation::View::settings, &settingsPanel_);
    overviewColumn_.add(overviewHeader_, headerHeight);
    overviewColumn_.add(amplifierSwitch_, LinearLayout::flexible);
    amplifierSwitch_.addComponent(true, &overview_);
    amplifierSwitch_.addComponent(false, &noAmp_);

    detailColumn_.add(detailHeader_, headerHeight);
    detailColumn_.add(detailRow_, LinearLayout::flexible);
    // true stands for a slot that holds an effect, false for an empty one; selectEffectDetailFor()
    // sets the value.
    detailSwitch_.addComponent(true, &effectDetail_);
    detailSwitch_.addComponent(false, &noEffect_);
    detailRow_.add(sidebar_, leftColumnWidth);
    detailRow_.add(detailSwitch_, LinearLayout::flexible);
}

void RootLevelComponent::viewChanged(Navigation::View view)
{
    presetNavBar_.setVisible(view == Navigation::View::overview);
    // A change of view leaves the size as it is, so the framework would not call resized() by
    // itself, and the main row and the detail column would not be swapped.
    resized();
}

void RootLevelComponent::resized()
{
    auto area = getLocalBounds();
    if (menuBarComponent_ != nullptr)
        menuBarComponent_->setBounds(area.removeFromTop(menuBarHeight));

    const bool detail = app_.nav().view.value() == Navigation::View::effectDetail;
    auto& shown = detail ? static_cast<juce::Component&>(detailColumn_) : mainRow_;
    auto& hidden = detail ? static_cast<juce::Component&>(mainRow_) : detailColumn_;
    shown.setBounds(area);
    shown.setVisible(true);
    hidden.setVisible(false);

    // The closed info view is pushed down by the slot's height, so only its top strip of
    // infoViewHeight - infoSlotHeight stays inside. If the bottom were 800, the view height 150
    // and the slot height 120, its top would be at 650 when open and at 770 when closed.
    const int folded = infoView_.open.value() ? 0 : infoSlotHeight;
    infoView_.setBounds(
        area.getX(), area.getBottom() - infoViewHeight + folded, leftColumnWidth, infoViewHeight);

    if (auto* overlay = dialogs_.modalComponent()) {
        // The overlay takes the full bounds and not area, so it covers the menu bar too. It comes
        // to the front without taking the focus.
        overlay->setBounds(getLocalBounds());
        overlay->toFront(false);
    }
}

void RootLevelComponent::selectEffectDetailFor(const NodeState& state)
{
    const bool filled = !state.isPassthru;
    // Set for an empty slot too, so a detail column already on screen changes to noEffect_ behind
    // the dialog.
    detailSwitch_.current.set(filled);
    if (!filled) {
        if (app_.signalChain().auditionRequired.value())
            showMustAuditionDialog();
        else
            showChangeEffectDialog(state.nodeId, state.talsenId);
        return;
    }
    // When the detail view is already open, as for a selection in the sidebar, setting the switch
    // above is enough.
    if (app_.nav().view.value() != Navigation::View::effectDetail)
        app_.nav().view.set(Navigation::View::effectDetail);
}

void RootLevelComponent::configureHeader(HeaderBarComponent& header)
{
    // The callbacks keep a reference to header, so it must live as long as its buttons are used;
    // both callers pass a member.
    header.saveButton().onClick = [this, &header] { saveButtonHandler(header.saveButton()); };
    header.settingsButton().onClick = [this, &header] { showOptionsPopupMenu(header.settingsButton()); };
}

void RootLevelComponent::clearModals(int flags)
{
    // Popup menus are windows apart from the dialogs' overlay, so they are dismissed separately.
    juce::PopupMenu::dismissAllActiveMenus();
    dialogs_.clearModal(flags);
}

bool RootLevelComponent::firmwareUpdateBusy() const
{
    return firmwareUpdateDialog_.busy();
}

} // namespace qoru::vael::ui
