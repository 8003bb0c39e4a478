// SPDX-License-Identifier: GPL-3.0-or-later
// The account row: what it shows signed out, signed in with and without a full name, where its
// buttons sit, what a click on the row and on each button does, and the deletion's confirmation.
// The real account model, on an in-memory keychain and the local cloud services.
#include "dialogs/settings/panels/TalsenConnectPanel.h"

#include "AppTestEnvironment.h"
#include "CaseName.h"
#include "DialogTestSupport.h"
#include "JucePrinters.h"
#include "MessageLoop.h"
#include "PageLog.h"
#include "platform/MemoryKeychainBackend.h"
#include "toolkit/style/Settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::CaseName;
using qoru::vael::ui::testing::PageLog;
using qoru::vael::ui::testing::PrintTo;
using qoru::vael::ui::testing::pump_until;

// The strings come by value and are moved in, so literals can be passed straight from the case
// table. The username is fixed, as no case tells users apart by it. An empty given name is a case
// of its own: the row then shows the email as its title instead of a name.
TalsenConnect::User signed_in(std::string given, std::string family, std::string email)
{
    TalsenConnect::User user;
    user.authenticated = true;
    user.info.givenName = std::move(given);
    user.info.familyName = std::move(family);
    user.info.email = std::move(email);
    user.info.username = "acct-panel";
    return user;
}

class AccountRow : public ::testing::Test {
protected:
    // The model is built before the row, which takes it by reference. The desktop is moved into
    // the model, so the test keeps its own handle on what the fake browser records: the list in
    // pages is shared with it. The warning box captures the fixture itself, which therefore has to
    // outlive the model.
    AccountRow()
    {
        TalsenConnect::Desktop desktop;
        desktop.keychain = std::make_shared<qoru::keychain::MemoryKeychainBackend>();
        desktop.browser = std::make_unique<PageLog>(pages);
        desktop.warningBox
            = [this](const std::string& title, const std::string&) { warnings.push_back(title); };
        connect = std::make_unique<TalsenConnect>(std::move(desktop));
        row = std::make_unique<TalsenConnectPanel>(*connect);
        row->setBounds(0, 0, 682, 58);
    }
    ~AccountRow() override
    {
        // The row refers to the model, so it goes first.
        row.reset();
        connect.reset();
    }

    std::shared_ptr<std::vector<std::string>> pages = std::make_shared<std::vector<std::string>>();
    std::vector<std::string> warnings;
    std::unique_ptr<TalsenConnect> connect;
    std::unique_ptr<TalsenConnectPanel> row;
};

// One state of the row: the user put into the model and what the row must then show. Where
// subtitle is true, the second line must also carry that user's email; where it is false, the
// title has to stand alone in the middle of the row.
struct StateCase {
    std::string name;
    TalsenConnect::User user;
    std::string title;
    bool subtitle;
};

class AccountRowStates : public AccountRow, public ::testing::WithParamInterface<StateCase> { };

TEST_P(AccountRowStates, ShowTheUserAndTheButtonsOnlyWhileSignedIn)
{
    const StateCase& c = GetParam();
    // Nothing pumps messages between this and the checks, so the row has to follow the model
    // within the call to set.
    connect->user.set(c.user);
    EXPECT_EQ(row->titleLabel.getText().toStdString(), c.title);
    EXPECT_EQ(row->subtitleLabel.isVisible(), c.subtitle);
    if (c.subtitle) {
        EXPECT_EQ(row->subtitleLabel.getText().toStdString(), c.user.info.email);
        EXPECT_GT(row->getTitleBaseline(), 26) << "the larger name moves both lines down";
    } else {
        // Half the ascent below the middle, less one: 58 / 2 - 1 gives 28, so an ascent of 20
        // would put the baseline at 38. The cast drops any fraction.
        EXPECT_EQ(row->getTitleBaseline(),
            static_cast<int>(row->titleLabel.getFont().getAscent() * 0.5f + 58 / 2 - 1))
            << "centred";
    }
    // The launch icon and the two buttons exclude each other: signed out the whole row is the
    // control, signed in the buttons are.
    EXPECT_EQ(row->icon.isVisible(), !c.user.authenticated);
    EXPECT_EQ(row->button.isVisible(), c.user.authenticated);
    EXPECT_EQ(row->deleteButton.isVisible(), c.user.authenticated);
    EXPECT_EQ(row->titleLabel.getFont(), spec::settings::username_font());

    connect->user.set(c.user); // the same user again changes nothing
    EXPECT_EQ(row->titleLabel.getText().toStdString(), c.title);
}

INSTANTIATE_TEST_SUITE_P(TalsenConnectPanel, AccountRowStates,
    ::testing::Values(StateCase { "SignedOut", {}, "Create Account / Sign In", false },
        StateCase { "SignedInWithFullName", signed_in("Mira", "Okonkwo", "mira@example.invalid"),
            "Mira Okonkwo", true },
        StateCase { "SignedInWithoutGivenName", signed_in("", "Okonkwo", "mira@example.invalid"),
            "mira@example.invalid", false }),
    CaseName {});

// Delete and Sign Out at the right, apart by the row's right margin: not one slip from each other.
TEST_F(AccountRow, PutsDeleteAndSignOutApartAtTheRight)
{
    connect->user.set(signed_in("Mira", "Okonkwo", "mira@example.invalid"));
    // The right edge is 593 + 77 = 670, which leaves 12 of the 682 as margin; 11 above and 11
    // below the 36 high button fill the 58.
    EXPECT_EQ(row->button.getBounds(), juce::Rectangle<int>(593, 11, 77, 36));
    EXPECT_EQ(row->deleteButton.getBounds(), juce::Rectangle<int>(466, 11, 115, 36));
    // Delete ends at 466 + 115 = 581, so the gap to Sign Out is 593 - 581 = 12, the same as the
    // margin.
    EXPECT_EQ(row->button.getX() - row->deleteButton.getRight(), row->getWidth() - row->button.getRight());
    EXPECT_EQ(row->button.getButtonText(), "Sign Out");
    EXPECT_EQ(row->deleteButton.getButtonText(), "Delete account");
}

TEST_F(AccountRow, ARowClickSignsInOnlyWhileSignedOut)
{
    // The handler is called directly, without a mouse event, and the page is expected in the list
    // as soon as it returns.
    row->clicked().onClick();
    ASSERT_EQ(pages->size(), 1u) << "the sign-in page";
    connect->user.set(signed_in("Mira", "Okonkwo", "mira@example.invalid"));
    row->clicked().onClick();
    EXPECT_EQ(pages->size(), 1u) << "signed in: only the buttons act";
}

TEST_F(AccountRow, DeletesOnlyAfterOkAndSignsOutEitherWay)
{
    connect->user.set(signed_in("Mira", "Okonkwo", "mira@example.invalid"));
    // The answer is handed in as the confirmation would give it, so no box has to open: 0 is
    // Cancel, 1 is OK.
    row->accountDeletionAnswered(0);
    // Whatever the answer may have posted runs first; otherwise the next check could pass just
    // because a sign-out had not happened yet.
    qoru::vael::ui::testing::drain_posted();
    EXPECT_TRUE(connect->user.value().authenticated) << "Cancel keeps the account";

    row->accountDeletionAnswered(1);
    // The sign-out arrives through the message loop, so the test waits for it, and stops here if
    // it does not come, as the labels below depend on it.
    ASSERT_TRUE(pump_until([&] { return !connect->user.value().authenticated; }));
    EXPECT_EQ(row->titleLabel.getText(), "Create Account / Sign In");
    EXPECT_FALSE(row->button.isVisible());

    // The deletion left the model signed out, so the Sign Out button needs a user again.
    connect->user.set(signed_in("Mira", "Okonkwo", "mira@example.invalid"));
    // triggerClick posts the click instead of running it, hence the wait that follows.
    row->button.triggerClick();
    ASSERT_TRUE(pump_until([&] { return !connect->user.value().authenticated; })) << "Sign Out";
    EXPECT_TRUE(row->icon.isVisible());
}

} // namespace
