// SPDX-License-Identifier: GPL-3.0-or-later
// The rig without the editor, as separate processes: vael-sim-rig-demo plugs at start, takes commands
// on its socket and on stdin and reports the USB arrivals and removals they cause; the browser stand-in
// completes the local sign-in page and hands the redirect to the running instance through a second
// launch; bad options and a rig under a rig behave.
#include "amp/AmpModel.h"
#include "base/MakerVendorId.h"
#include "driver/Artifacts.h"
#include "driver/RigControl.h"
#include "driver/RigSession.h"
#include "driver/Sandbox.h"
#include "driver/Wait.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace qoru::e2e {
namespace {

using nlohmann::json;

// Writes vendor and product as four lower-case hex digits each, padded with zeros, to match the
// demo's "usb added" and "usb removed" lines. A product of 0x12 ends in ":0012". Nine characters
// and the terminator fit the buffer of 16.
std::string usb_id(std::uint16_t product)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04x:%04x", qoru::maker_vendor_id(), product);
    return text;
}

// Runs the demo in one of two ways: startDemo() gives it a whole session, while start() launches
// it bare for runs that should end by themselves. Either way the test sets `demo`, through which
// TearDown() prints the program's last output after a failure.
class RigProgramTest : public ::testing::Test {
protected:
    void SetUp() override { output = test_output_directory(); }

    void TearDown() override
    {
        if (demo && HasFailure())
            std::cerr << demo->tail();
    }

    // Launches the demo with only this fixture's sandbox and `extra` as its environment. No
    // session is made, so rigFolder() and home() keep pointing at the fixture's own sandbox. The
    // caller owns the program.
    std::unique_ptr<Program> start(
        std::vector<std::string> arguments, const std::string& name = "demo", Environment extra = {})
    {
        ProgramOptions options;
        options.command = { VAEL_SIM_RIG_DEMO };
        options.command.insert(options.command.end(), arguments.begin(), arguments.end());
        options.environment = merged(sandbox.environment(), extra);
        options.logDirectory = output;
        options.name = name;
        options.pipeStdin = true;
        return std::make_unique<Program>(std::move(options));
    }

    /// The demo as a session: its rig folder, sandbox and logs are the session's from then on.
    void startDemo()
    {
        // The demo is driven by its socket, stdin and output alone, so the session is told to
        // provide neither a display nor a keyring.
        RigSession::Options options;
        options.program = VAEL_SIM_RIG_DEMO;
        options.plugs = { "a,vx50,bank=factory" };
        options.display = false;
        options.keyring = false;
        session = std::make_unique<RigSession>(std::move(options));
        demo = &session->program();
        ASSERT_TRUE(demo->waitForOutput("ready", 20s)) << demo->tail();
    }

    // The answer changes once a session exists, so startDemo() has to come before anything that
    // builds on this path.
    std::filesystem::path rigFolder() const
    {
        return session ? session->rigFolder() : sandbox.root() / "rig";
    }
    // Chooses by the same condition as rigFolder(), so that the folder and the environment belong
    // to the same run.
    const Sandbox& home() const { return session ? session->sandbox() : sandbox; }

    /// The environment a program the running demo starts would have (the rig set it for its process).
    Environment rigEnvironment() const
    {
        // The rig's bin folder comes first, so its "xdg-open" is found before one of the system.
        // The old PATH follows, because the shell and the programs it runs may still need it.
        return merged(home().environment(),
            { { "PATH", (rigFolder() / "bin").string() + ":" + std::getenv("PATH") },
                { "VAEL_SERVICES_FILE", (rigFolder() / "services.json").string() },
                { "VAEL_SIM_RIG", (rigFolder() / "control.socket").string() },
                { "VAEL_SIM_EDITOR", VAEL_SIM_RIG_DEMO } });
    }

    // Reads the address from the services file, since it is known only after the rig has started.
    // Before that there is no file, and parsing the empty stream throws.
    std::string signInBase() const
    {
        std::ifstream file(rigFolder() / "services.json");
        return json::parse(file)["environments"]["PROD"]["auth_base_uri"].get<std::string>();
    }

    /// The URL opened the way the framework opens one: "xdg-open" found on PATH by a shell.
    CommandResult openInBrowser(const std::string& url) const
    {
        // The word after the script becomes $0, so the URL arrives as data. Were it pasted into
        // the script, the shell would act on each "&" in it.
        return run_command({ "/bin/sh", "-c", "xdg-open \"$0\"", url }, rigEnvironment(), 30s);
    }

    // Declared first and therefore destroyed last, after the programs that live in it.
    Sandbox sandbox;
    std::filesystem::path output;
    std::unique_ptr<RigSession> session;
    std::unique_ptr<Program> own;
    // Owns nothing: it points into `session` or at `own`, whichever the test started.
    Program* demo = nullptr;
};

TEST_F(RigProgramTest, SocketAndStdinCommandsPlugAndUnplugWithUsbReports)
{
    startDemo();
    // The expected ids come from the simulator's own table, so the test does not repeat the
    // numbers.
    const std::uint16_t vx50 = sim::AmpIdentity::of(sim::AmpModel::BrantorVX50).normalProductId;
    const std::uint16_t dravik = sim::AmpIdentity::of(sim::AmpModel::DravikVX25).normalProductId;
    EXPECT_TRUE(demo->waitForOutput("usb added " + usb_id(vx50), 5s));

    RigControl& rig = session->rig();
    json state = rig.state("a");
    EXPECT_EQ(state["model"], "vx50");
    EXPECT_EQ(state["plugged"], true);
    EXPECT_NE(state["presets"][0], state["presets"][1]) << "a factory bank";
    EXPECT_EQ(preset_name(state, 0), "GLASS   CLEAN") << "the padding goes, the inner blanks stay";
    EXPECT_EQ(parameter(state["current"], "amp", "bright"), true);
    // An unknown parameter and an unknown node both give null instead of an exception, so a
    // mistyped name shows up as a null value.
    EXPECT_TRUE(parameter(state["current"], "amp", "nothing").is_null());
    EXPECT_TRUE(parameter(state["current"], "nowhere", "gain").is_null());
    EXPECT_EQ(state["paced"], false);

    // This command goes in through stdin, where the newline ends it, and its answer appears on the
    // program's output. Commands sent through `rig` get theirs back over the socket.
    demo->send("plug b dravik fw=1.0.0 paced\n");
    EXPECT_TRUE(demo->waitForOutput(R"("id":"b")", 5s));
    EXPECT_TRUE(demo->waitForOutput("usb added " + usb_id(dravik), 5s));
    EXPECT_EQ(rig.state("b")["firmware"], "1.0.0");
    EXPECT_EQ(rig.state("b")["paced"], true);

    rig.require("unplug a");
    EXPECT_TRUE(demo->waitForOutput("usb removed " + usb_id(vx50), 5s));
    EXPECT_EQ(rig.state("a")["plugged"], false);

    demo->send("state nobody\n");
    EXPECT_TRUE(demo->waitForOutput(R"("error":"no amplifier nobody")", 5s));
    // A refusal is an ordinary answer with an error text. The connection stays usable, as the
    // "list" below shows.
    EXPECT_EQ(rig.send("plug a vx99")["error"], "unknown model vx99 (vx25, vx40s, vx50 or dravik)");

    // A second connection works beside the first.
    RigControl other(rigFolder() / "control.socket");
    // Two, although only b is plugged: the unplugged a is still listed, and the refused "plug a
    // vx99" added or replaced nothing.
    EXPECT_EQ(other.require("list")["amps"].size(), 2u);
    EXPECT_EQ(rig.require("list")["amps"].size(), 2u);

    // A process killed by an unhandled signal would not report 0. The missing socket then shows
    // that the rig's cleanup ran as well.
    EXPECT_EQ(demo->stop(), 0) << "a signal ends it cleanly";
    EXPECT_FALSE(std::filesystem::exists(rigFolder() / "control.socket"));
}

TEST_F(RigProgramTest, TheBrowserStandInSignsInAndHandsTheRedirectToTheRunningInstance)
{
    startDemo();
    // The redirect address is percent-encoded, as it is a value inside a query: "%3A%2F%2F" stands
    // for "://". The state is a text of this test's own, so finding it again in the demo's output
    // ties the redirect to this very request.
    const std::string url = signInBase() + "/login?response_type=code&client_id=vael-sim-rig-client"
        + "&redirect_uri=talsenvael%3A%2F%2Floggedin&state=e2e-state-1";
    const CommandResult opened = openInBrowser(url);
    EXPECT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_NE(opened.err.find("handing talsenvael://loggedin to the editor"), std::string::npos)
        << opened.err;
    EXPECT_EQ(opened.err.find("code="), std::string::npos) << "the code is never printed";
    EXPECT_TRUE(demo->waitForOutput("sign-in redirect state=e2e-state-1 code=yes", 10s));
    // One request, for the sign-in page. Exchanging the code for a token would count as a second
    // one, which the demo does not do here.
    EXPECT_EQ(session->rig().cloud()["requests"]["sign-in"], 1);
}

struct OtherPage {
    const char* name;
    const char* page; ///< after the sign-in base when it starts with '/'
    int exitCode;
    const char* said;
};

class RigBrowserPages : public RigProgramTest, public ::testing::WithParamInterface<OtherPage> { };

TEST_P(RigBrowserPages, AreReportedAndNotSignedIn)
{
    startDemo();
    const OtherPage& page = GetParam();
    // The table is built before any rig runs, so a page on the sign-in host can only give its path
    // and gets the host here.
    const std::string url = *page.page == '/' ? signInBase() + page.page : std::string(page.page);
    const CommandResult opened = openInBrowser(url);
    EXPECT_EQ(opened.exitCode, page.exitCode) << opened.err;
    EXPECT_NE(opened.err.find(page.said), std::string::npos) << opened.err;
    EXPECT_EQ(opened.err.find("?"), std::string::npos) << "no query is printed: " << opened.err;
    // That nothing arrives can only be shown by waiting, and a passing case waits the full time,
    // so it is kept short.
    EXPECT_FALSE(demo->waitForOutput("hand-off", 200ms));
}

// "/loginx" shows that the path must match as a whole, and the other host's "/login" that the path
// alone is not enough. "RedirectElsewhere" uses the right client id, so that its refusal is about
// the target and not about the client.
INSTANTIATE_TEST_SUITE_P(All, RigBrowserPages,
    ::testing::Values(OtherPage { "SupportPage", "https://support.invalid/VaelSupport?lang=en", 0,
                          "would show https://support.invalid/VaelSupport" },
        OtherPage { "LoginOfAnotherHost", "https://signin.invalid/login?state=x", 0, "would show" },
        OtherPage { "AnotherPageOfTheSignInHost", "/loginx?state=x", 0, "would show" },
        OtherPage { "SignInRefused",
            "/login?response_type=code&client_id=someone-else&redirect_uri=talsenvael%3A%2F%2Floggedin&state="
            "x",
            1, "answered 400" },
        OtherPage { "RedirectElsewhere",
            "/login?response_type=code&client_id=vael-sim-rig-client&redirect_uri=https%3A%2F%2Fevil.invalid%"
            "2F&state=x",
            1, "not to the editor" }),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RigProgramTest, BadOptionsExitWithTheUsage)
{
    own = start({ "--plug", "a,vx99" });
    demo = own.get();
    // Bad options end with 2, which sets them apart from the 1 of a launch that found no running
    // instance.
    EXPECT_EQ(demo->waitForExit(20s), 2);
    EXPECT_NE(demo->errors().find("unknown model vx99"), std::string::npos) << demo->errors();
    EXPECT_NE(demo->errors().find("--plug <id>,<model>"), std::string::npos) << demo->errors();
}

TEST_F(RigProgramTest, ARigStartedUnderARigStaysIdle)
{
    const auto folder = sandbox.root() / "idle-rig";
    // A set VAEL_SIM_RIG tells the program that a rig is already there. The options are valid, so
    // the exit cannot come from them, and the socket does not exist, so nobody can take the
    // arguments over.
    own = start({ "--plug", "a,vx25", "--rig-dir", folder.string() }, "idle-demo",
        { { "VAEL_SIM_RIG", (sandbox.root() / "no.socket").string() } });
    demo = own.get();
    EXPECT_EQ(demo->waitForExit(20s), 1) << "no running instance took the arguments";
    // The folder was named outright with --rig-dir, so a rig that had started would have made it.
    EXPECT_FALSE(std::filesystem::exists(folder)) << "an idle rig makes nothing";
}

} // namespace
} // namespace qoru::e2e
