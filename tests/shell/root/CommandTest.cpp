// SPDX-License-Identifier: GPL-3.0-or-later
// The application commands: which are active in which state (the rule table, and the same rules
// read from the live state through the root), their default keys as registered with the command
// manager, what a few of them do on a simulated amplifier, and the menus that carry them.
#include "RootBench.h"

#include "shell/root/CommandTable.h"
#include "shell/root/MenuBar.h"
#include "support/KeyStroke.h"

#include <gtest/gtest.h>

#include <set>

namespace qoru::vael::ui {
namespace {

using testing::pump_posted;
using testing::pump_until;
using C = CommandTable;

// Checks the application commands at three levels: the rules of CommandTable on given conditions,
// the root component's answers in its live state, and the key mappings and menus built on them.
// active_under collects the ids the table calls active, and active_in asks the root for the same
// set, so the two can be compared directly. Tests on the root run on the RootBench fixture and
// change the app's observable values or perform commands. Effects that arrive later through the
// message loop are awaited with pump_until or pump_posted.
std::set<int> active_under(const C::Conditions& conditions)
{
    std::set<int> active;
    for (const int id : C::registrationOrder())
        if (C::isActive(id, conditions))
            active.insert(id);
    return active;
}

// The flags are given by position, so a change to their order in Conditions has to be followed
// here. The helpers below start from this state and switch off only what their case is about.
C::Conditions everything_possible()
{
    return { true, true, true, true, true, true, true, true, true, true };
}

struct ActiveCase {
    const char* name;
    C::Conditions conditions;
    // The complete set, not a minimum: a command that is active but not listed fails the case as
    // well.
    std::set<int> active;
};

class CommandRules : public ::testing::TestWithParam<ActiveCase> { };

TEST_P(CommandRules, ActivateExactlyTheirCommands)
{
    EXPECT_EQ(active_under(GetParam().conditions), GetParam().active);
}

// Of the eighteen commands active with every flag set, five remain once idle is off: disconnect,
// login, logout, about and quit.
C::Conditions modal()
{
    auto c = everything_possible();
    c.idle = false;
    return c;
}
// Takes away the eight preset commands: save, export, clear, rename, new, copy, paste and
// duplicate.
C::Conditions settings_view()
{
    auto c = everything_possible();
    c.notSettings = false;
    return c;
}
// Four flags off grey four commands: save, undo, redo and, for the empty clipboard, paste. The
// other fourteen stay active.
C::Conditions clean_preset()
{
    auto c = everything_possible();
    c.canSave = c.canUndo = c.canRedo = c.hasContent = false;
    return c;
}

// In the row with every flag set, connectAmp is the command left out, as disconnectAmp takes its
// place while an amplifier is connected.
INSTANTIATE_TEST_SUITE_P(States, CommandRules,
    ::testing::Values(
        // No amplifier: Connect is the only Amp command that reacts besides the firmware updates;
        // New, Copy and Backup are grey; the account and About always react.
        ActiveCase { "NoAmplifier", C::Conditions {},
            { C::updateFirmware, C::browseFirmware, C::connectAmp, C::exportPreset, C::login, C::logout,
                C::about, C::quit } },
        ActiveCase { "ConnectedWithEveryFlag", everything_possible(),
            { C::updateFirmware, C::browseFirmware, C::disconnectAmp, C::savePreset, C::exportPreset,
                C::clearPreset, C::renamePreset, C::login, C::logout, C::newPreset, C::copyPreset,
                C::pastePreset, C::duplicatePreset, C::backup, C::undo, C::redo, C::about, C::quit } },
        // A modal state of the amplifier (backup, tuner, ...) greys every preset command, Undo,
        // Redo, Backup and the firmware updates; quitting stays possible.
        ActiveCase {
            "AmplifierInAModalState", modal(), { C::disconnectAmp, C::login, C::logout, C::about, C::quit } },
        // The settings view greys the preset commands but not Undo and Redo.
        ActiveCase { "SettingsView", settings_view(),
            { C::updateFirmware, C::browseFirmware, C::disconnectAmp, C::login, C::logout, C::backup, C::undo,
                C::redo, C::about, C::quit } },
        ActiveCase { "CleanPresetEmptyClipboard", clean_preset(),
            { C::updateFirmware, C::browseFirmware, C::disconnectAmp, C::exportPreset, C::clearPreset,
                C::renamePreset, C::login, C::logout, C::newPreset, C::copyPreset, C::duplicatePreset,
                C::backup, C::about, C::quit } }),
    [](const ::testing::TestParamInfo<ActiveCase>& param) { return std::string(param.param.name); });

TEST(CommandTableTexts, DescribeOnlyTheirOwnIdsAndLeaveTheSignInCommandsWithoutARule)
{
    // The ids just below and just above the range: describe has to return false and leave the info
    // without a name, so a foreign id does not pick up a text.
    for (const int outside : { C::firstId - 1, C::lastId + 1 }) {
        juce::ApplicationCommandInfo info(outside);
        EXPECT_FALSE(C::describe(outside, {}, info));
        EXPECT_TRUE(info.shortName.isEmpty());
    }
    juce::ApplicationCommandInfo duplicate(C::duplicatePreset);
    ASSERT_TRUE(C::describe(C::duplicatePreset, everything_possible(), duplicate));
    EXPECT_EQ(duplicate.shortName, "Duplicate Preset to My Amp");
    EXPECT_EQ(duplicate.description, "Copy the current present to your amp");
    EXPECT_EQ(duplicate.categoryName, "Presets");
    juce::ApplicationCommandInfo about(C::about);
    ASSERT_TRUE(C::describe(C::about, {}, about));
    EXPECT_EQ(about.shortName, "About " + juce::String(App::name()));
    EXPECT_EQ(about.description, about.shortName);
    EXPECT_EQ(about.categoryName, "Help");
    juce::ApplicationCommandInfo logout(C::logout);
    // The modal conditions grey nearly everything, so a flag that is still clear here shows that
    // logging out does not depend on the amplifier's state.
    ASSERT_TRUE(C::describe(C::logout, modal(), logout));
    EXPECT_EQ(logout.flags & juce::ApplicationCommandInfo::isDisabled, 0);
    juce::ApplicationCommandInfo quit(C::quit);
    ASSERT_TRUE(C::describe(C::quit, modal(), quit));
    EXPECT_EQ(quit.shortName, "Quit");
    EXPECT_EQ(quit.flags & juce::ApplicationCommandInfo::isDisabled, 0);
}

// --- The same rules on the live state ---

using RootCommands = testing::RootBench;

// Asks the root for its ids and then for the info of each, and counts a command as active when its
// isDisabled bit is clear. Nothing is kept between calls, so a call after a state change gives the
// new answer.
std::set<int> active_in(RootLevelComponent& root)
{
    std::set<int> active;
    juce::Array<juce::CommandID> ids;
    root.getAllCommands(ids);
    for (const int id : ids) {
        juce::ApplicationCommandInfo info(id);
        root.getCommandInfo(id, info);
        if ((info.flags & juce::ApplicationCommandInfo::isDisabled) == 0)
            active.insert(id);
    }
    return active;
}

TEST_F(RootCommands, ListsEveryCommandInItsOrderAndPerformsNoOther)
{
    juce::Array<juce::CommandID> ids;
    root->getAllCommands(ids);
    // Numbers are written out instead of the constants, so a renumbering fails here too. The order
    // is not numeric: 1006 comes after 1013, and quit is JUCE's own standard id at the end.
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.end()),
        (std::vector<int> { 1000, 1001, 1002, 1003, 1004, 1005, 1007, 1008, 1009, 1010, 1011, 1012, 1013,
            1006, 1014, 1015, 1016, 1017, juce::StandardApplicationCommandIDs::quit }));
    juce::ApplicationCommandTarget::InvocationInfo outside(C::lastId + 1);
    // A false result tells JUCE that this target did not handle the command.
    EXPECT_FALSE(root->perform(outside));
}

TEST_F(RootCommands, FollowTheConnectionTheViewAndTheAmplifiersModalState)
{
    // Without an amplifier the live root must give the same set as default conditions, which ties
    // it to the "NoAmplifier" row.
    EXPECT_EQ(active_in(*root), active_under(C::Conditions {}));
    EXPECT_TRUE(active_in(*root).count(C::connectAmp));

    const auto amp = connect();
    auto live = active_in(*root);
    EXPECT_FALSE(live.count(C::connectAmp));
    EXPECT_TRUE(live.count(C::disconnectAmp));
    EXPECT_TRUE(live.count(C::newPreset));
    EXPECT_TRUE(live.count(C::copyPreset));
    EXPECT_TRUE(live.count(C::renamePreset));
    // The lookups above name a few commands; this compares the full set with the table under the
    // conditions the root reports itself.
    EXPECT_EQ(live, active_under(root->commandConditions()));

    // The set is read straight after the change, with no message handled in between, so the
    // conditions have to come from the current values.
    app->nav().view.set(Navigation::View::settings);
    live = active_in(*root);
    for (const int grey : { C::savePreset, C::exportPreset, C::clearPreset, C::renamePreset, C::newPreset,
             C::copyPreset, C::pastePreset, C::duplicatePreset })
        EXPECT_FALSE(live.count(grey)) << grey;
    EXPECT_TRUE(live.count(C::backup));

    // Leaves the settings view first, so that whatever is greyed next is due to the modal state
    // alone. The expected set is the one in the "AmplifierInAModalState" row.
    app->nav().view.set(Navigation::View::overview);
    app->deviceState().modalState.set({ true, interface::ModalState::Type::TunerEnable });
    live = active_in(*root);
    EXPECT_EQ(live, (std::set<int> { C::disconnectAmp, C::login, C::logout, C::about, C::quit }));
}

TEST_F(RootCommands, DisconnectAndConnectReachTheAmplifier)
{
    const auto amp = connect();
    juce::ApplicationCommandTarget::InvocationInfo disconnect(C::disconnectAmp);
    EXPECT_TRUE(root->perform(disconnect));
    // A true result from perform only says that the command was handled; the connection ends
    // later, so the test waits for it before going on.
    ASSERT_TRUE(pump_until([&] { return !app->deviceState().connected.value(); }));

    // Undo and Redo without an amplifier do nothing.
    juce::ApplicationCommandTarget::InvocationInfo undo(C::undo);
    // Still true, because the command belongs to the root even when there is nothing to undo.
    EXPECT_TRUE(root->perform(undo));

    juce::ApplicationCommandTarget::InvocationInfo connectAgain(C::connectAmp);
    EXPECT_TRUE(root->perform(connectAgain));
    EXPECT_TRUE(pump_until([&] { return app->deviceState().connected.value(); }));
}

TEST_F(RootCommands, CopyTakesTheSelectionOfTheActiveBank)
{
    const auto amp = connect();
    app->devices().activeBankPresets().selection([] {
        juce::SparseSet<int> rows;
        // The end of a juce::Range is exclusive, so this selects rows 2 and 3.
        rows.addRange({ 2, 4 });
        return rows;
    }());
    // The clipboard has to start empty, or the check after the copy would prove nothing.
    ASSERT_FALSE(app->presetClipboard().hasContent.value());
    juce::ApplicationCommandTarget::InvocationInfo copy(C::copyPreset);
    EXPECT_TRUE(root->perform(copy));
    EXPECT_TRUE(app->presetClipboard().hasContent.value());
}

TEST_F(RootCommands, AboutOpensOneWindowCentredOnTheRootAndForgetsItWhenClosed)
{
    // The root needs a size before its centre can serve as the place to compare the window with.
    layOut(1280, 768);
    juce::ApplicationCommandTarget::InvocationInfo about(C::about);
    EXPECT_TRUE(root->perform(about));
    auto* first = root->aboutWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isCurrentlyModal());
    EXPECT_EQ(first->getBounds().getCentre(), root->getScreenBounds().getCentre());

    // Asking again replaces the window; closing the new one empties the place.
    EXPECT_TRUE(root->perform(about));
    // Lets what the replacement has posted run before the pointer is read again. The first pointer
    // is not used from here on, as its window has been replaced.
    ASSERT_TRUE(pump_posted());
    auto* second = root->aboutWindow();
    ASSERT_NE(second, nullptr);
    // JUCE delivers the end of a modal state through the message loop, so the place is empty only
    // some time after this call.
    second->exitModalState(0);
    EXPECT_TRUE(pump_until([&] { return root->aboutWindow() == nullptr; }));
}

// --- Keys ---

struct ShortcutCase {
    const char* name;
    qoru::test::KeyStroke key;
    // 0 stands for no command, which is what the key mappings return for a key that nobody has
    // registered.
    int command;
};

// WithParamInterface adds only the parameter. RootBench is already a test fixture, and
// TestWithParam would bring in a second Test base.
class RootShortcuts : public testing::RootBench, public ::testing::WithParamInterface<ShortcutCase> { };

TEST_P(RootShortcuts, AreRegisteredWithTheCommandManager)
{
    auto* keys = app->appCommandManager().getKeyMappings();
    // Only the mapping is looked up. No key is pressed and no command runs, so these cases need no
    // amplifier.
    EXPECT_EQ(keys->findCommandForKeyPress(GetParam().key.press()), GetParam().command);
}

// JUCE maps this to the Command key on macOS and to Ctrl elsewhere, so one table of keys holds on
// every platform.
constexpr auto command = juce::ModifierKeys::commandModifier;
constexpr auto commandShift = juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier;

// Clear is listed twice because both Delete and Backspace must reach it. Save and Duplicate share
// the letter s, as Undo and Redo share z, and differ only by Shift.
INSTANTIATE_TEST_SUITE_P(Keys, RootShortcuts,
    ::testing::Values(ShortcutCase { "Save", { 's', command }, C::savePreset },
        ShortcutCase { "ClearWithDelete", { juce::KeyPress::deleteKey, command }, C::clearPreset },
        ShortcutCase { "ClearWithBackspace", { juce::KeyPress::backspaceKey, command }, C::clearPreset },
        ShortcutCase { "Rename", { 'r', command }, C::renamePreset },
        ShortcutCase { "New", { 'n', command }, C::newPreset },
        ShortcutCase { "Copy", { 'c', command }, C::copyPreset },
        ShortcutCase { "Paste", { 'v', command }, C::pastePreset },
        ShortcutCase { "Duplicate", { 's', commandShift }, C::duplicatePreset },
        ShortcutCase { "Undo", { 'z', command }, C::undo },
        ShortcutCase { "Redo", { 'z', commandShift }, C::redo },
        ShortcutCase { "Quit", { 'q', command }, C::quit },
        // Without the command modifier the letters stay the list's and the text fields'.
        ShortcutCase { "PlainLetter", { 's' }, 0 },
        ShortcutCase { "PlainDelete", { juce::KeyPress::deleteKey }, 0 }),
    [](const ::testing::TestParamInfo<ShortcutCase>& param) { return std::string(param.param.name); });

// --- Menus ---

using RootMenus = testing::RootBench;

// Reduces a menu to id and enabled pairs in the order shown. A separator becomes 0, and as JUCE
// items are enabled by default it appears as { 0, true } in the expected lists. Submenus are not
// entered.
std::vector<std::pair<int, bool>> items_of(const juce::PopupMenu& menu)
{
    std::vector<std::pair<int, bool>> items;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
        const auto& item = it.getItem();
        items.emplace_back(item.isSeparator ? 0 : item.itemID, item.isEnabled);
    }
    return items;
}

TEST_F(RootMenus, ShowFileEditAndHelpWithTheCommandsGreyedByTheirRules)
{
    auto& bar = root->menuBar();
    // The three menu names below are those of a production build, so the test stops here in any
    // other.
    ASSERT_TRUE(App::productionBuild());
    EXPECT_EQ(bar.getMenuBarNames(), (juce::StringArray { "File", "Edit", "Help" }));

    // No amplifier is connected yet, which is why every command here but Quit is greyed.
    const auto file = bar.getMenuForIndex(0, "File");
    EXPECT_EQ(items_of(file),
        (std::vector<std::pair<int, bool>> { { C::newPreset, false }, { C::savePreset, false },
            { C::renamePreset, false }, { C::duplicatePreset, false }, { C::clearPreset, false }, { 0, true },
            { C::quit, true } }));
    juce::PopupMenu::MenuItemIterator first(file);
    ASSERT_TRUE(first.next());
    EXPECT_EQ(first.getItem().text, "New Preset");

    EXPECT_EQ(items_of(bar.getMenuForIndex(1, "Edit")),
        (std::vector<std::pair<int, bool>> { { C::undo, false }, { C::redo, false }, { 0, true },
            { C::copyPreset, false }, { C::pastePreset, false } }));
    EXPECT_EQ(
        items_of(bar.getMenuForIndex(2, "Help")), (std::vector<std::pair<int, bool>> { { C::about, true } }));
    // This index lies beyond the three names in the bar but still yields a menu with seven
    // entries; the next one yields an empty menu.
    EXPECT_EQ(items_of(bar.getMenuForIndex(3, "Utilities")).size(), 7U);
    EXPECT_TRUE(items_of(bar.getMenuForIndex(4, "Window")).empty());

    const auto amp = connect();
    // The menu is fetched again because the earlier one is a copy made before connecting. The cast
    // gives the pair the same type as the items, which the comparison needs.
    EXPECT_EQ(items_of(bar.getMenuForIndex(0, "File")).front(), std::make_pair(int(C::newPreset), true));
}

// Counts the change notices from the menu bar. The other callback is pure virtual in JUCE, so it
// has to be there although it does nothing.
class MenuChanges : public juce::MenuBarModel::Listener {
public:
    void menuBarItemsChanged(juce::MenuBarModel*) override { ++count; }
    void menuCommandInvoked(
        juce::MenuBarModel*, const juce::ApplicationCommandTarget::InvocationInfo&) override
    {
    }
    int count = 0;
};

TEST_F(RootMenus, AreRebuiltWhenAFlagThatGreysACommandChanges)
{
    MenuChanges changes;
    root->menuBar().addListener(&changes);
    auto& chain = app->signalChain();
    // A step touches one source of the menus' state, and its name goes into the failure trace.
    // Most invert a flag, whatever its value is at that point. The user step sets the value
    // already held, so a rebuild is expected even when the user stays the same.
    const std::vector<std::pair<const char*, std::function<void()>>> flips {
        { "connected", [&] { app->deviceState().connected.set(!app->deviceState().connected.value()); } },
        { "modal state",
            [&] {
                app->deviceState().modalState.set({ true, interface::ModalState::Type::TunerEnable });
            } },
        { "user", [&] { app->talsenConnect().user.set(app->talsenConnect().user.value()); } },
        { "rename", [&] { chain.canRename.set(!chain.canRename.value()); } },
        { "audition", [&] { chain.auditionRequired.set(!chain.auditionRequired.value()); } },
        { "clipboard",
            [&] { app->presetClipboard().hasContent.set(!app->presetClipboard().hasContent.value()); } },
        { "amplifier preset", [&] { chain.canEdit.set(!chain.canEdit.value()); } },
        { "undo", [&] { chain.canUndo.set(!chain.canUndo.value()); } },
        { "redo", [&] { chain.canRedo.set(!chain.canRedo.value()); } },
        { "command status", [&] { app->appCommandManager().commandStatusChanged(); } },
    };
    for (const auto& [name, flip] : flips) {
        SCOPED_TRACE(name);
        // Notices still pending from the step before must arrive before the count is taken; a late
        // one would otherwise make this step pass without a notice of its own.
        ASSERT_TRUE(pump_posted());
        const int before = changes.count;
        flip();
        // Waits for more than before instead of exactly one more, since a single change may lead
        // to several notices.
        EXPECT_TRUE(pump_until([&] { return changes.count > before; }));
    }
    // The listener is a local, so it has to leave the menu bar's list before the test returns; the
    // bar would otherwise keep a pointer to a destroyed object.
    root->menuBar().removeListener(&changes);
}

} // namespace
} // namespace qoru::vael::ui
