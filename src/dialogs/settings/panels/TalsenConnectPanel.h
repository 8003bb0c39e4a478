// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/TalsenConnect.h"
#include "dialogs/settings/SettingsRow.h"
#include "toolkit/controls/DrawableButton.h"
#include "toolkit/property/Bindings.h"
#include "toolkit/property/Property.h"

#include <functional>
#include <string>

namespace qoru::vael::ui {

// The account row at the top of the settings list. Signed out it reads "Create Account / Sign In"
// with the launch icon, and a click anywhere on it starts the browser sign-in. Signed in it shows
// the user's name (large) over the e-mail address, or the e-mail alone when the given or family
// name is missing, and the buttons "Delete account" and "Sign Out" instead of the icon; a click on
// the row itself then does nothing.
//
// Everything it shows follows the account model's `user` and `loggedIn`; the row keeps no state of
// its own and shows no error (the model tracks and reports). Deleting the account asks first in
// the framework's OK/Cancel box. The account model must outlive the row. Message thread only.
class TalsenConnectPanel : public SettingsRow {
public:
    explicit TalsenConnectPanel(TalsenConnect& connect);
    ~TalsenConnectPanel() override;

    // Asks "Please confirm account deletion"; OK deletes the account.
    void showConfirmAccountDeletionDialog();
    // The answer of that box: 1 (OK) deletes the account, anything else does nothing.
    void accountDeletionAnswered(int result);

    void resized() override;

    // "Given Family" when both names are known, otherwise the e-mail address.
    static std::string get_name(const connect::UserInfo& info);

    TalsenConnect& connect;
    // The signed-in user has both a given and a family name.
    Property<bool> hasFullName;
    DrawableButton deleteButton;

private:
    void showUser(const TalsenConnect::User& user);

    Bindings bindings_;
};

} // namespace qoru::vael::ui
