// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/bars/HeaderBarComponent.h"

#include "app/DeviceListViewModel.h"
#include "app/DeviceState.h"
#include "app/Navigation.h"
#include "app/SignalChain.h"
#include "app/VaelAnalytics.h"
#include "assets/Resources.h"
#include "toolkit/property/Bind.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Header.h"
#include "toolkit/style/Info.h"
#include "views/bars/BarHelpers.h"

namespace qoru::vael::ui {

namespace {

// Builds the header bar, ties it to the view models and lays it out. The constructor sets up the
// buttons and their clicks, then connects handlers for the view, the preset state, the bank and
// the connection. Those handlers decide what is visible and enabled, and share setAuditioning()
// for the audition button and its border. Since resized() places controls by what is visible,
// showing or hiding the back or more-options button has to be followed by a new layout.
constexpr int buttonSize = 44;
constexpr int moreOptionsIconSize = 14;
constexpr int leftMargin = 20;
// The back button ends at 20 + 44 = 64, which leaves a gap of 20 before the title.
constexpr int titleXBesideBack = 84;
constexpr int auditionLine = 3;

} // namespace

HeaderBarComponent::HeaderBarComponent(Navigation& navigation, SignalChain& signalChain,
    DeviceState& deviceState, DeviceListViewModel& devices, Resources& resources)
    : presetTitle_(resources)
{
    set_help_texts(*this, spec::info::preset_header_title, spec::info::preset_header_info);
    fillWith(spec::header::background_color);
    addAndMakeVisible(presetTitle_);

    PresetNumber& badge = presetTitle_.number();
    // Title and badge values come straight from the view models; the handlers below only decide
    // whether the title shows and which badge gets its icon.
    bindings_.bind(signalChain.isDirty, badge.dirty);
    bindings_.bind(signalChain.presetName, presetTitle_.presetName);
    bindings_.bind(signalChain.ampIndex, badge.slot);
    bindings_.bind(signalChain.isStaged, badge.staged);
    bindings_.bind(signalChain.isAuditioning, badge.auditioning);
    bindings_.bind(deviceState.connected, badge.connected);

    borderColour.set(spec::header::auditioning_border_color);

    audition_.setButtonText(spec::header::audition_button_text);
    audition_.setColour(juce::TextButton::buttonColourId, spec::header::audition_button_background_color);
    audition_.setColour(juce::TextButton::textColourOnId, spec::header::audition_button_text_color);
    // The view models are captured by reference, here and in the handlers below, so they must
    // outlive their use by this bar.
    audition_.onClick = [&signalChain] {
        signalChain.auditionStagedPreset();
        analytics::VaelAnalytics::instance().track(analytics::event_audition,
            { { analytics::property_audition_mode, analytics::property_manual },
                { analytics::property_preset_name,
                    signalChain.active.value().model.presetInfo().displayName() } });
    };
    set_help_texts(audition_, spec::info::audition_title, spec::info::audition_info);
    // Added without being made visible; setAuditioning() shows it when the state calls for it.
    addChildComponent(audition_);

    set_bar_icon(previousPreset_, resources, spec::header::up_button_icon_key);
    // The active bank is looked up at the click, so the step follows a bank switched since
    // construction.
    previousPreset_.onClick = [&devices] { devices.activeBankPresets().downOnePreset(); };
    set_help_texts(previousPreset_, spec::info::up_button_title, spec::info::up_button_info);
    addAndMakeVisible(previousPreset_);

    set_bar_icon(nextPreset_, resources, spec::header::down_button_icon_key);
    nextPreset_.onClick = [&devices] { devices.activeBankPresets().upOnePreset(); };
    set_help_texts(nextPreset_, spec::info::down_button_title, spec::info::down_button_info);
    addAndMakeVisible(nextPreset_);

    set_bar_icon(back_, resources, spec::header::back_button_icon_key);
    back_.onClick = [&navigation] { navigation.view.set(Navigation::View::overview); };
    set_help_texts(back_, spec::info::back_button_title, spec::info::back_button_info);
    addChildComponent(back_);

    save_.setButtonText(spec::header::save_button_text);
    // Stays disabled until a state refresh finds that the preset can be saved.
    save_.setEnabled(false);
    addAndMakeVisible(save_);

    {
        auto drawable = resources.getDrawableForKey(spec::header::settings_button_icon_key);
        // A missing icon gives null, so only an existing drawable is fitted to the 20 x 20 square.
        if (drawable != nullptr)
            drawable->setTransformToFit({ 0.0f, 0.0f, 20.0f, 20.0f }, juce::RectanglePlacement::centred);
        moreOptions_.setImages(drawable.get());
        moreOptions_.setImageSize(moreOptionsIconSize, moreOptionsIconSize);
    }
    set_help_texts(moreOptions_, spec::info::settings_button_title, spec::info::settings_button_info);
    addChildComponent(moreOptions_);

    divider_.background.set(spec::global::background_color);
    addAndMakeVisible(divider_);

    // Visibility has to be set before resized(), which reads it to start the title at 84 beside
    // the button or at 20 without it.
    back_.setVisible(navigation.view.value() == Navigation::View::effectDetail);
    resized();
    bindings_.bind(navigation.view, *this, [](HeaderBarComponent& bar, Navigation::View view) {
        bar.back_.setVisible(view == Navigation::View::effectDetail);
        bar.resized();
    });

    // The state of the preset shown changed: the bar shows it again.
    auto refreshInfo = [this, &signalChain, &deviceState, &devices] {
        // Undoes the disabling that a bank change in the settings view leaves behind. Disabling
        // also hid the title, so its visibility is decided afresh below.
        setEnabled(true);
        const bool connected = deviceState.connected.value();
        const bool auditioning = signalChain.isAuditioning.value();
        // A factory preset keeps its title without an amplifier, and the icon then marks the
        // missing connection. In another bank the title disappears with the connection.
        if (devices.bank.value() == PresetBank::Factory) {
            presetTitle_.setVisible(true);
            presetTitle_.number().showIcon(auditioning || !connected);
        } else {
            presetTitle_.setVisible(connected);
            presetTitle_.number().showIcon(auditioning);
        }
        // The button is shown only while connected and the preset cannot be edited, the same
        // condition as in the connection handler below.
        setAuditioning(signalChain.canEdit.value() ? false : connected, signalChain.auditionRequired.value());
        // Decides the wording only, with text and help switched together; canSave alone decides
        // whether the button can be pressed.
        const bool saveAs = signalChain.saveAsRequired.value();
        save_.setButtonText(saveAs ? spec::header::save_as_button_text : spec::header::save_button_text);
        if (saveAs)
            set_help_texts(save_, spec::info::save_as_button_title, spec::info::save_as_button_info);
        else
            set_help_texts(save_, spec::info::save_button_title, spec::info::save_button_info);
        save_.setEnabled(signalChain.canSave.value());
        moreOptions_.setVisible(signalChain.canEdit.value());
        // The more-options button may have come or gone, which moves the save and audition buttons
        // by 48.
        resized();
    };
    bindings_.add(Binding(signalChain.stateChanged.connect(refreshInfo)));

    // Acts only while the settings view is open: it clears the title and audition state and
    // disables the bar until the next state change enables it again.
    bindings_.add(Binding(devices.bank.connect([this, &navigation](const PresetBank&) {
        if (navigation.view.value() != Navigation::View::settings)
            return;
        presetTitle_.setVisible(false);
        setAuditioning(false, false);
        setEnabled(false);
    })));

    // Connection changes (the signal chain's derived states have followed already).
    bindings_.bind(deviceState.connected, *this, [&signalChain](HeaderBarComponent& bar, bool connected) {
        bar.setAuditioning(connected && !signalChain.canEdit.value(), signalChain.auditionRequired.value());
        // Turned off on connecting as well as on disconnecting; the next state refresh turns it on
        // again if canSave allows.
        bar.save_.setEnabled(false);
        if (!connected)
            bar.presetTitle_.number().showIcon(true);
        if (signalChain.canEdit.value())
            bar.presetTitle_.setVisible(false);
    });
}

HeaderBarComponent::~HeaderBarComponent() = default;

// Shown with canAudition, the button offers the audition and there is no border line. Shown
// without it, the button is disabled, carries the auditioning text and the border line appears.
// With show false, both button and line are gone.
void HeaderBarComponent::setAuditioning(bool show, bool canAudition)
{
    audition_.setButtonText(
        canAudition ? spec::header::audition_button_text : spec::header::auditioning_button_text);
    audition_.setVisible(show);
    audition_.setEnabled(canAudition);
    border.set({ 0, 0, show && !canAudition ? auditionLine : 0, 0 });
}

// Enabling does not bring the title back, because that depends on bank and connection, which the
// state refresh looks at.
void HeaderBarComponent::enablementChanged()
{
    TalsenComponent::enablementChanged();
    if (!isEnabled())
        presetTitle_.setVisible(false);
}

// Works inward from the right edge. At width 800 with more-options visible, next starts at 736,
// previous at 688, more-options at 640, save at 560 and audition at 446. Without more-options,
// save moves to 608 and audition to 494.
void HeaderBarComponent::resized()
{
    TalsenComponent::resized();
    const int w = getWidth();
    const int h = getHeight();
    const int y = (h - buttonSize) / 2;
    int x0 = leftMargin;
    if (back_.isVisible()) {
        back_.setBounds(leftMargin, y, buttonSize, buttonSize);
        x0 = titleXBesideBack;
    }
    nextPreset_.setBounds(w - 64, y, buttonSize, buttonSize);
    previousPreset_.setBounds(w - 112, y, buttonSize, buttonSize);
    // Holds the left edge of the leftmost icon button on the right side, from which save and
    // audition are measured.
    int r = w - 112;
    if (moreOptions_.isVisible()) {
        moreOptions_.setBounds(w - 160, y, buttonSize, buttonSize);
        r = w - 160;
    }
    // A width of 76 at r - 80 leaves 4 free before the icon buttons; the audition button ends at r
    // - 84, again 4 short of this one.
    save_.setBounds(r - 80, y, 76, buttonSize);
    audition_.setBounds(r - 194, y, 110, buttonSize);
    presetTitle_.setBounds(
        x0, (h - PresetNumber::preferredHeight()) / 2, r - 194, PresetNumber::preferredHeight());
    divider_.setBounds(0, 0, 1, h);
}

} // namespace qoru::vael::ui
