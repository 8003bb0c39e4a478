// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/settings/panels/BackupRestorePanel.h"

#include "toolkit/property/Converters.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Info.h"
#include "toolkit/style/Settings.h"

namespace qoru::vael::ui {

namespace {

// Hosts the backup pages and moves between them as settings, backup and restore report changes. An
// outer switcher chooses the list page or the detail page; inside the list page a second one
// chooses spinner, empty notice or list. Signals from the settings category, the list, and the
// backup and restore objects set the outer page and reload the list, while updateListMode()
// derives the inner one from the list's loading and hasBackups properties.
constexpr int spinnerSize = 60;
constexpr int createButtonWidth = 345;
constexpr int createButtonHeight = 44;

void centred_label(juce::Label& label, const juce::Font& font, const char* text)
{
    label.setFont(font);
    label.setText(juce::String::fromUTF8(text), juce::dontSendNotification);
    label.setBorderSize({});
    label.setJustificationType(juce::Justification::centred);
}

} // namespace

NoBackups::NoBackups(Resources& resources)
{
    background.set(spec::settings::row_background_color);
    // The border has the background's colour, so the 168-point sides set below act as invisible
    // margins that narrow the content.
    borderColour.set(spec::settings::row_background_color);
    setBorderedChild(&layout);
    border.set(juce::BorderSize<int>(0, 168, 0, 168));
    layout.packStart.set(true);
    juce::Image picture;
    resources.getImageForKey(spec::settings::nobackups_image, picture);
    image.setImage(picture);
    image.setImagePlacement(juce::RectanglePlacement::centred);
    centred_label(headerLabel, spec::settings::nobackups_header_font(), spec::settings::setting_text_backup);
    headerLabel.setColour(juce::Label::textColourId, spec::settings::nobackups_header_color);
    centred_label(
        line1Label, spec::settings::nobackups_message_font(), spec::settings::nobackups_message_line1);
    centred_label(
        line2Label, spec::settings::nobackups_message_font(), spec::settings::nobackups_message_line2);
    // The gaps and parts below add up to 290 points: 118 above the picture, then 172 from its top
    // to the end of the second message line.
    layout.addGap(118);
    layout.add(image, 60);
    layout.addGap(12);
    layout.add(headerLabel, 32);
    layout.addGap(24);
    layout.add(line1Label, 22);
    layout.add(line2Label, 22);
}

SpinnerPanel::SpinnerPanel()
{
    background.set(spec::settings::row_background_color);
    addAndMakeVisible(spinner);
}

void SpinnerPanel::resized()
{
    TalsenComponent::resized();
    // At 448 x 600 this puts the spinner at (194, 270).
    spinner.setBounds(
        getWidth() / 2 - spinnerSize / 2, getHeight() / 2 - spinnerSize / 2, spinnerSize, spinnerSize);
}

BackupRestorePanel::BackupRestorePanel(
    Settings& settings, Resources& resources, Backup& backup, Restore& restore)
    : header(
        spec::settings::setting_text_backup, resources.getDrawableForKey(spec::settings::icon_left_caret))
    , restoreList(resources, restore)
    , noBackups(resources)
    , restoreDetail(resources, settings, restore)
    , settings_(settings)
{
    // Stored as component properties, so they can be read by key through a plain juce::Component
    // without knowing this class.
    getProperties().set(spec::info::title_property, spec::settings::setting_text_backup);
    getProperties().set(spec::info::message_property, spec::info::backup_restore_panel_info);
    // Going back only changes the category; the category connection below then resets the page
    // through categoryChanged().
    bindings_.add(Binding(header.clicked().onClick.connect([this] {
        if (settings_.category.value() != Settings::Category::General)
            settings_.category.set(Settings::Category::General);
    })));

    listPage.add(header, 65);
    listPage.add(listSwitcher, LinearLayout::flexible);
    listPage.add(createFooter, footerHeight);

    listSwitcher.current.set(ListMode::Spinner);
    listSwitcher.addComponent(ListMode::Spinner, &spinner);
    listSwitcher.addComponent(ListMode::NoBackups, &noBackups);
    listSwitcher.addComponent(ListMode::List, &restoreList);

    createFooter.background.set(spec::settings::backup_create_footer_color);
    // The button is centred from these constants, not from the footer's current size. listPage
    // uses the same footerHeight, so the two must stay equal for the button to remain vertically
    // centred.
    createFooter.setBounds(0, 0, footerWidth, footerHeight);
    createFooter.addAndMakeVisible(createButton);
    createButton.setBounds(footerWidth / 2 - createButtonWidth / 2, footerHeight / 2 - createButtonHeight / 2,
        createButtonWidth, createButtonHeight);
    createButton.setButtonText(spec::settings::backup_create_button_label);
    createButton.setButtonFont(spec::global::green_button_font());
    createButton.setColour(juce::DrawableButton::backgroundColourId, spec::global::green_button_color);
    createButton.setColour(juce::DrawableButton::textColourId, spec::global::green_button_text_color);
    // Captured by reference, so the backup object must stay alive as long as the button can be
    // clicked.
    createButton.onClick = [&backup] { backup.startBackup(); };
    bindings_.bind(backup.available, createButton, converters::Enabled {});

    // Handles the category already set when the panel is built; the connection after it takes care
    // of later changes.
    if (settings_.category.value() == Settings::Category::BackupAndRestore)
        restoreList.populateList();
    else if (settings_.category.value() == Settings::Category::General)
        pageSwitcher.current.set(Mode::List);
    bindings_.add(Binding(settings_.category.connect(
        [this](const Settings::Category& category) { categoryChanged(category); })));

    // The detail page is filled before it is switched to, so it does not appear with the previous
    // item.
    bindings_.add(Binding(restoreList.backupSelected.connect([this](Restore::Item item) {
        restoreDetail.show(item);
        pageSwitcher.current.set(Mode::Detail);
    })));
    // A non-null error leaves the current page alone. On success the list is shown and loaded
    // again so that it can include the new backup.
    bindings_.add(Binding(backup.backupFinished.connect([this](std::exception_ptr error) {
        if (error)
            return;
        pageSwitcher.current.set(Mode::List);
        restoreList.populateList();
    })));
    // A successful restore returns to the list without reloading it; a failed one stays on the
    // current page.
    bindings_.add(Binding(restore.restoreFinished.connect([this](std::exception_ptr error) {
        if (!error)
            pageSwitcher.current.set(Mode::List);
    })));
    bindings_.add(Binding(
        restoreDetail.headerClicked().onClick.connect([this] { pageSwitcher.current.set(Mode::List); })));
    // Acts only when the removal succeeded while the detail page was open, since that page would
    // otherwise keep showing an item that is gone.
    bindings_.add(Binding(restore.removeFinished.connect([this](std::exception_ptr error) {
        if (error || pageSwitcher.current.value() != Mode::Detail)
            return;
        pageSwitcher.current.set(Mode::List);
        restoreList.populateList();
    })));

    pageSwitcher.current.set(Mode::List);
    pageSwitcher.addComponent(Mode::List, &listPage);
    pageSwitcher.addComponent(Mode::Detail, &restoreDetail);
    setBorderedChild(&pageSwitcher);

    // The list may have begun loading above, before these two connections exist, so its state is
    // read once here; later changes arrive through the connections.
    updateListMode();
    bindings_.add(Binding(restoreList.loading.connect([this](const bool&) { updateListMode(); })));
    bindings_.add(Binding(restoreList.hasBackups.connect([this](const bool&) { updateListMode(); })));
}

BackupRestorePanel::~BackupRestorePanel() = default;

// Entering the backup category reloads the list. Returning to General resets the page, so the next
// visit starts at the list and not at an old detail page. Footswitch changes nothing here.
void BackupRestorePanel::categoryChanged(Settings::Category category)
{
    switch (category) {
    case Settings::Category::BackupAndRestore:
        restoreList.populateList();
        break;
    case Settings::Category::General:
        pageSwitcher.current.set(Mode::List);
        break;
    case Settings::Category::Footswitch:
        break;
    }
}

void BackupRestorePanel::updateListMode()
{
    // Existing backups are tested first, so a reload keeps the list on screen instead of flashing
    // the spinner. The spinner shows only while loading with no backups known, and the empty
    // notice only once loading is over and there are still none.
    if (restoreList.hasBackups.value())
        listSwitcher.current.set(ListMode::List);
    else if (restoreList.loading.value())
        listSwitcher.current.set(ListMode::Spinner);
    else
        listSwitcher.current.set(ListMode::NoBackups);
}

} // namespace qoru::vael::ui
