// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/settings/panels/TalsenConnectPanel.h"

#include "toolkit/property/Converters.h"
#include "toolkit/style/Settings.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

namespace {

// Fills the account row from the account model and turns clicks into sign-in, sign-out and
// deletion requests. The constructor does the wiring: `loggedIn` switches the icon and buttons,
// while `user` supplies the texts through showUser. Deletion takes two steps, the confirmation box
// and then accountDeletionAnswered, which makes the request. No handler touches the display
// itself, so the row changes when the model's properties do.
constexpr int deleteButtonWidth = 115;
// "Delete account" stands apart from "Sign Out" by the row's own right margin: side by side, one
// slip of the pointer would reach it.
constexpr int deleteButtonSpacing = 12;
constexpr int buttonHeight = 36;

// Names and addresses may hold characters outside ASCII, so the bytes are decoded explicitly as
// UTF-8, with the length given rather than found from a terminator.
juce::String from_utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

bool full_name(const connect::UserInfo& info)
{
    return !info.givenName.empty() && !info.familyName.empty();
}

} // namespace

TalsenConnectPanel::TalsenConnectPanel(TalsenConnect& account)
    : SettingsRow({}, {})
    , connect(account)
{
    bindings_.add(Binding(clicked().onClick.connect([this] {
        if (!connect.loggedIn.value())
            connect.login();
    })));

    addAndMakeVisible(deleteButton);
    // `buttonVisible` is itself bound to `loggedIn` below, so this button follows the sign-in
    // state through the same property as the row's own button.
    bindings_.bind(buttonVisible, deleteButton, converters::Visible {});

    buttonText.set(spec::settings::button_text_logout);
    bindings_.add(Binding(buttonClicked.connect([this] { connect.logout(); })));

    deleteButton.setButtonText(spec::settings::button_text_delete_account);
    // "Delete account" in the rows' 14-point button face is wider than its 115 points in the
    // desktop's default face; both buttons take the subtitle size so they match.
    deleteButton.setButtonFont(spec::settings::row_subtitle_font());
    button.setButtonFont(spec::settings::row_subtitle_font());
    deleteButton.onClick = [this] { showConfirmAccountDeletionDialog(); };

    titleLabel.setFont(spec::settings::username_font());

    bindings_.bind(connect.loggedIn, icon, converters::Not<converters::Visible> {});
    bindings_.bind(connect.loggedIn, buttonVisible);

    // Takes the user already in the model; the connection below handles later changes.
    hasFullName.set(full_name(connect.user.value().info));
    bindings_.add(Binding(connect.user.connect(
        [this](const TalsenConnect::User& user) { hasFullName.set(full_name(user.info)); })));
    // Without a full name the title already shows the e-mail address, so the subtitle stays hidden
    // rather than repeat it.
    bindings_.add(dependency_binding(subtitleVisible, std::tie(hasFullName, connect.loggedIn),
        [](bool fullName, bool loggedIn) { return fullName && loggedIn; }));

    showUser(connect.user.value());
    bindings_.add(Binding(connect.user.connect([this](const TalsenConnect::User& user) { showUser(user); })));
}

TalsenConnectPanel::~TalsenConnectPanel() = default;

std::string TalsenConnectPanel::get_name(const connect::UserInfo& info)
{
    if (full_name(info))
        return info.givenName + " " + info.familyName;
    return info.email;
}

void TalsenConnectPanel::showUser(const TalsenConnect::User& user)
{
    if (!user.authenticated) {
        titleLabel.setText(spec::settings::title_text_not_authenticated, juce::dontSendNotification);
        // Clears the address, so that a signed-out row does not keep the previous user's in its
        // label.
        subtitleLabel.setText({}, juce::dontSendNotification);
    } else {
        titleLabel.setText(from_utf8(get_name(user.info)), juce::dontSendNotification);
        subtitleLabel.setText(from_utf8(user.info.email), juce::dontSendNotification);
    }
}

void TalsenConnectPanel::showConfirmAccountDeletionDialog()
{
    // The box answers asynchronously and the row may be gone by then; the SafePointer turns null
    // in that case and the answer is dropped.
    juce::Component::SafePointer<TalsenConnectPanel> self(this);
    juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::WarningIcon,
        TRANS("Please confirm account deletion"), TRANS("Your account will be deleted"), {}, {}, nullptr,
        juce::ModalCallbackFunction::create([self](int result) {
            if (self != nullptr)
                self->accountDeletionAnswered(result);
        }));
}

void TalsenConnectPanel::accountDeletionAnswered(int result)
{
    if (result == 1)
        connect.deleteAccount();
}

void TalsenConnectPanel::resized()
{
    // The base class must lay out first, because the delete button is placed from the left edge of
    // `button`. With that edge at 500, it spans 373 to 488, leaving the 12-point gap.
    SettingsRow::resized();
    const int h = getHeight();
    deleteButton.setBounds(button.getX() - deleteButtonSpacing - deleteButtonWidth, h / 2 - buttonHeight / 2,
        deleteButtonWidth, buttonHeight);
}

} // namespace qoru::vael::ui
