// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated rig in this process: its options, what start() sets up (environment, services file the
// cloud settings accept, private folder and socket), the amplifiers' plug, unplug and replug with their
// USB reports, their state as the real link leaves it, and the cloud's recorded state.
#include "rig/SimulatedRig.h"

#include "ScopedEnv.h"
#include "amp/LinkDriver.h"
#include "amp/SimAmp.h"
#include "amp/SimPresetBank.h"
#include "cloud/ClientConfig.h"
#include "cloud/ServiceSettings.h"
#include "cloud/WholeReply.h"
#include "driver/Sandbox.h"
#include "hid/SimHidRegistry.h"

#include <gtest/gtest.h>

#include <cpprest/http_client.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>

namespace qoru::sim {
namespace {

using nlohmann::json;

// Gives the permission bits alone, without the file type. lstat does not follow a link, so a link
// standing in for the file would show its own mode. If the path is missing, the test is marked
// failed and the zeroed structure gives 0, which matches none of the expected modes.
mode_t mode_of(const std::filesystem::path& path)
{
    struct stat info { };
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

/// A rig built from `arguments` (after a program name), with the variables start() changes put back
/// afterwards and every temporary file inside a sandbox.
class RigTest : public ::testing::Test {
protected:
    // The rig goes first, while the saved variables are still held, so what it does to the
    // environment on its way out is put back after it. The registry is shared by the whole
    // process: a device left there would reach the next test, and RigBadStart expects to find
    // none.
    void TearDown() override
    {
        rig.reset();
        SimHidRegistry::instance().reset();
    }

    // Builds the rig as main() would, from a changeable argc and argv. The rig takes its own
    // options out of both, so a test reads `argc` and `argv` afterwards to see what is left.
    SimulatedRig& makeRig(std::vector<std::string> arguments)
    {
        words = { "rig-test" };
        words.insert(words.end(), arguments.begin(), arguments.end());
        argv.clear();
        // Pointers are taken only once `words` is complete, because a growing vector would move
        // its strings and leave them dangling. For the same reason `words` is a member and
        // outlives the call.
        for (auto& word : words)
            argv.push_back(word.data());
        // The closing null that main() gets too. It is not counted in argc.
        argv.push_back(nullptr);
        argc = static_cast<int>(words.size());
        rig = std::make_unique<SimulatedRig>(argc, argv.data());
        return *rig;
    }

    // Sends one control line straight to the rig, without the socket. Parsing runs with exceptions
    // off: an answer that is no JSON becomes a discarded value, fails the object check and is
    // reported with the line that caused it.
    json command(const std::string& line)
    {
        const json answer = json::parse(rig->command(line), nullptr, false);
        EXPECT_TRUE(answer.is_object()) << line;
        return answer;
    }

    // Comes before `tmp`, which needs one of its folders, and so is also destroyed after it.
    e2e::Sandbox sandbox;
    testing::ScopedEnv tmp { "TMPDIR", sandbox.folder("tmp").c_str() };
    // Set to the value it already has: nothing changes now, but the old PATH is saved before
    // start() puts the rig's bin folder in front of it.
    testing::ScopedEnv path { "PATH", std::getenv("PATH") };
    // Cleared because a rig that finds this variable set stays idle. Without this the tests would
    // fail when they are themselves run under a rig.
    testing::ScopedEnv parent { "VAEL_SIM_RIG", nullptr };
    testing::ScopedEnv services { "VAEL_SERVICES_FILE", nullptr };
    testing::ScopedEnv analytics { "VAEL_ANALYTICS_CREDENTIALS", nullptr };
    testing::ScopedEnv editor { "VAEL_SIM_EDITOR", nullptr };
    // Holds the characters that `argv` points into, so it must not change while the rig is in use.
    std::vector<std::string> words;
    std::vector<char*> argv;
    int argc = 0;
    std::unique_ptr<SimulatedRig> rig;
};

TEST_F(RigTest, TakesOutItsOwnOptionsAndLeavesTheRestInOrder)
{
    // Covers both spellings, "--plug x" and "--plug=x". Of seven words, counting the program name,
    // three remain: the name, the URL and "-v". The rig is never started, so "/nowhere" is not
    // touched.
    makeRig({ "--plug", "a,vx50", "talsenvael://loggedin?x=1", "--rig-dir=/nowhere", "-v", "--plug=b,vx25" });
    ASSERT_EQ(argc, 3);
    EXPECT_STREQ(argv[0], "rig-test");
    EXPECT_STREQ(argv[1], "talsenvael://loggedin?x=1");
    EXPECT_STREQ(argv[2], "-v");
    EXPECT_EQ(argv[3], nullptr);
}

// A set of options that start() must refuse, with a part of the reason it prints.
struct BadStart {
    const char* name;
    std::vector<std::string> arguments;
    const char* said;
};

class RigBadStart : public RigTest, public ::testing::WithParamInterface<BadStart> { };

TEST_P(RigBadStart, RefusesWithTheReasonAndLeavesNothingRunning)
{
    // A copy, since the parameter is constant and "SHARED" has to be replaced by a path known only
    // at run time. That folder gets its mode from chmod as well, because the mode given to mkdir
    // is cut down by the umask.
    std::vector<std::string> arguments = GetParam().arguments;
    for (auto& argument : arguments)
        if (argument == "SHARED")
            argument = sandbox.root().string() + "/shared";
    ::mkdir((sandbox.root() / "shared").c_str(), 0755);
    ::chmod((sandbox.root() / "shared").c_str(), 0755);
    // Building the rig does not yet report bad options. The reason comes from start(), so only
    // that call needs its error output captured.
    makeRig(arguments);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(rig->start());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(GetParam().said), std::string::npos) << said;
    EXPECT_EQ(std::getenv("VAEL_SIM_RIG"), nullptr) << "no rig to reach";
    // Matters most for "SameIdTwice", whose first amplifier is valid by itself and still must not
    // stay behind.
    EXPECT_TRUE(SimHidRegistry::instance().devices().empty());
}

// "PlugWithoutModel" differs from the control line "plug a", which may bring back an earlier
// amplifier. At start there is no earlier one, so the model is required.
INSTANTIATE_TEST_SUITE_P(All, RigBadStart,
    ::testing::Values(BadStart { "UnknownModel", { "--plug", "a,vx99" }, "unknown model vx99" },
        BadStart { "PlugWithoutModel", { "--plug", "a" }, "a model is needed" },
        BadStart { "MissingValue", { "--plug" }, "--plug needs a value" },
        BadStart { "SameIdTwice", { "--plug", "a,vx25", "--plug", "a,vx50" }, "plugged already" },
        BadStart { "FolderOthersCanReach", { "--rig-dir", "SHARED" }, "nobody else can reach" }),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RigTest, StartSetsUpTheEnvironmentTheFolderAndServicesTheCloudSettingsAccept)
{
    makeRig({ "--rig-dir", (sandbox.root() / "rig").string() });
    ASSERT_TRUE(rig->start());
    const auto folder = sandbox.root() / "rig";
    EXPECT_EQ(rig->folder(), folder);
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_EQ(mode_of(rig->controlSocket()), 0600u);
    EXPECT_EQ(mode_of(rig->servicesFile()), 0600u);
    EXPECT_EQ(std::string(std::getenv("VAEL_SIM_RIG")), rig->controlSocket().string());
    EXPECT_EQ(std::string(std::getenv("VAEL_SERVICES_FILE")), rig->servicesFile().string());
    // A search from the end limited to position 0 tests for a prefix. The colon belongs to it, so
    // the bin folder has to be an entry of its own.
    EXPECT_EQ(std::string(std::getenv("PATH")).rfind((folder / "bin").string() + ":", 0), 0u);
    EXPECT_EQ(std::filesystem::read_symlink("/proc/self/exe"),
        std::filesystem::path(std::getenv("VAEL_SIM_EDITOR")));
    const auto browser = folder / "bin" / "xdg-open";
    ASSERT_TRUE(std::filesystem::is_symlink(browser));
    EXPECT_TRUE(std::filesystem::exists(browser)) << "the stand-in is built";

    // The product's own settings reader takes every host from the file, without a complaint.
    std::vector<std::string> problems;
    std::ifstream file(rig->servicesFile());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto settings
        = connect::ServiceSettings::parse(text, connect::ServiceSettings::defaults(), problems);
    // The message is built only when the check fails, and then there is a first problem to show.
    EXPECT_TRUE(problems.empty()) << problems.front();
    SimCloud& cloud = *rig->cloud();
    // All three environments must lead to the same simulated services, so none of them leaves the
    // editor with another host.
    for (const auto* environment : { &settings.qa, &settings.active, &settings.prod }) {
        EXPECT_EQ(*environment,
            (connect::EnvironmentSettings { SimulatedRig::clientId, cloud.signIn().baseUri(),
                cloud.accountApi().baseUri(), cloud.userService().baseUri(), cloud.productApi().baseUri() }));
    }
    EXPECT_EQ(settings.analytics_base_uri, cloud.analytics().baseUri());
    EXPECT_EQ(settings.ca_file, cloud.caFile());

    // What the rig made goes with it; the folder it was given stays.
    rig.reset();
    // The folder was given by the caller, so only its contents are the rig's to remove.
    EXPECT_TRUE(std::filesystem::exists(folder));
    EXPECT_FALSE(std::filesystem::exists(folder / "control.socket"));
    EXPECT_FALSE(std::filesystem::exists(folder / "services.json"));
    EXPECT_FALSE(std::filesystem::exists(folder / "bin"));
}

TEST_F(RigTest, AmplifiersComeAndGoWithTheirUsbReportsAndKeepTheirStateAcrossAReplug)
{
    makeRig({ "--plug", "a,vx50,bank=factory" });
    ASSERT_TRUE(rig->start());
    const std::uint16_t vendor = SimAmp::deviceInfo(AmpModel::BrantorVX50, false).vendorId;
    const std::uint16_t vx50 = AmpIdentity::of(AmpModel::BrantorVX50).normalProductId;
    const std::uint16_t vx25Update = AmpIdentity::of(AmpModel::BrantorVX25).updateProductId;
    // attached() lists what is plugged now, while take() hands out the changes since the last call
    // and empties the list. The source is made after start(), so a, plugged at start, shows up in
    // attached() and not in the first take().
    auto source = rig->usbEventSource();
    using Kind = platform::UsbEvent::Kind;
    EXPECT_EQ(source->attached(), (std::vector<platform::UsbEvent> { { Kind::added, { vendor, vx50 } } }));

    // In update mode an amplifier reports a product id of its own, so the two modes count as
    // different USB devices.
    EXPECT_EQ(command("plug b vx25 update").value("productId", 0), vx25Update);
    EXPECT_EQ(source->take(), (std::vector<platform::UsbEvent> { { Kind::added, { vendor, vx25Update } } }));

    // The real link synchronises with it; the amplifier's own state says so.
    LinkDriver link;
    ASSERT_TRUE(link.open(vx50));
    const auto commands = LinkDriver::synchronisation();
    for (const auto& event : commands)
        ASSERT_TRUE(link.exchange(*event).acknowledged);
    // A mark to recognise this amplifier by after the replug. -3.5 has an exact binary form, so it
    // can be compared with == after passing through float, JSON and double.
    rig->amps().normalAmp("a")->setUsbGain(-3.5F);
    json state = command("state a slot=7");
    // The fallback given to value() is the wrong answer on purpose here and in similar checks, so
    // a missing key fails just as a wrong value does.
    EXPECT_EQ(state.value("open", false), true);
    EXPECT_GE(state.value("received", 0u), commands.size()) << "heartbeats count too";
    EXPECT_EQ(state["phases"], json::array()) << "the synchronisation ended";
    EXPECT_EQ(state["presets"].size(), 60u);
    // Slots count from 0, so slot=7 is the eighth name. The next check compares it with the stored
    // preset itself, as two fields of one answer could be wrong in the same way.
    EXPECT_EQ(state["slot"]["name"], state["presets"][7]);
    EXPECT_EQ(state["slot"]["name"], SimPresetBank::nameOf(rig->amps().normalAmp("a")->presetDocument(7)));
    EXPECT_EQ(state["current"]["nodes"].size(), 5u);
    EXPECT_TRUE(state["current"]["nodes"][2]["parameters"].contains("gain")) << state["current"].dump();
    EXPECT_EQ(state.value("usbGain", 0.0), -3.5);
    EXPECT_EQ(state["qaSlots"].size(), 8u);

    // The amplifier is unplugged while the link is still open. Its state must say closed by
    // itself, because link.close() is called only further down.
    EXPECT_EQ(command("unplug a").value("ok", false), true);
    EXPECT_EQ(source->take(), (std::vector<platform::UsbEvent> { { Kind::removed, { vendor, vx50 } } }));
    // The update-mode b is all that remains, so removing one amplifier leaves the other alone.
    EXPECT_EQ(
        source->attached(), (std::vector<platform::UsbEvent> { { Kind::added, { vendor, vx25Update } } }));
    state = command("state a");
    EXPECT_EQ(state.value("plugged", true), false);
    EXPECT_EQ(state.value("open", true), false);
    EXPECT_EQ(command("unplug a")["error"], "amplifier a is not plugged");
    link.close();

    // The same amplifier again, as with the cable put back: its state is what it was.
    EXPECT_EQ(command("plug a").value("ok", false), true);
    // The refusal must also leave no trace on USB: the take() that follows holds one arrival, not
    // two.
    EXPECT_EQ(command("plug a")["error"], "amplifier a is plugged already");
    EXPECT_EQ(source->take(), (std::vector<platform::UsbEvent> { { Kind::added, { vendor, vx50 } } }));
    state = command("state a");
    EXPECT_EQ(state.value("usbGain", 0.0), -3.5);
    EXPECT_GE(state.value("received", 0u), commands.size());
    ASSERT_TRUE(link.open(vx50));
    EXPECT_TRUE(link.exchange(*commands[1]).acknowledged) << "the replugged amplifier answers";

    // A new amplifier under an unplugged id starts afresh.
    link.close();
    // Needed first, because an id that is plugged cannot be plugged again. Naming a model then
    // makes a new amplifier, whose received count is 0, where "plug a" alone brought the old one
    // back with its count and gain.
    command("unplug a");
    EXPECT_EQ(command("plug a vx50").value("ok", false), true);
    EXPECT_EQ(command("state a").value("received", 1u), 0u);
    EXPECT_EQ(command("plug c")["error"], "no amplifier c to plug again: name its model");
    // a and b. The refused c left no entry, and the new a took the place of the old one.
    EXPECT_EQ(command("list")["amps"].size(), 2u);
}

TEST_F(RigTest, ASilentAmplifierTakesCommandsButAnswersNone)
{
    makeRig({ "--plug", "a,vx25", "--plug", "u,vx40s,update" });
    ASSERT_TRUE(rig->start());
    // One exchange below gets no answer, so the link is given a short limit to keep the test
    // quick.
    LinkDriver link(std::chrono::milliseconds(300));
    ASSERT_TRUE(link.open(AmpIdentity::of(AmpModel::BrantorVX25).normalProductId));
    const auto commands = LinkDriver::synchronisation(1);
    EXPECT_EQ(command("silent a on").value("silent", false), true);
    EXPECT_FALSE(link.exchange(*commands[1]).acknowledged);
    // Shows that the silence is in the answering and not in the USB connection: the command
    // arrived and was counted.
    EXPECT_GE(command("state a").value("received", 0u), 1u) << "taken, not answered";
    command("silent a off");
    // The same command as before, so the switch is the only thing that can explain the different
    // outcome.
    EXPECT_TRUE(link.exchange(*commands[1]).acknowledged);
    EXPECT_EQ(command("silent u on")["error"], "amplifier u is in firmware-update mode");
    const json update = command("state u");
    EXPECT_EQ(update["mode"], "update");
    EXPECT_EQ(update["phase"], "idle");
    // The fallback is true, so an answer without the field fails.
    EXPECT_EQ(update.value("imageVerified", true), false);
}

TEST_F(RigTest, WhatTheEditorWroteNeverBreaksAnAnswer)
{
    makeRig({ "--plug", "a,vx25,bank=factory" });
    ASSERT_TRUE(rig->start());
    auto amp = rig->amps().normalAmp("a");
    // Three kinds of damage: slot 5 is no JSON, slot 6 is JSON whose name is no valid UTF-8, and
    // slot 7 is valid JSON without a signal chain.
    amp->setPresetDocument(5, "{not json");
    amp->setPresetDocument(6, *SimPresetBank::withName(amp->presetDocument(6), "\xff\xfe broken"));
    amp->setPresetDocument(7, R"({"info":{"displayName":"NO CHAIN"}})");
    // The answer lists the names of all slots, so the broken name in slot 6 is already part of
    // this one. The JSON library throws by default when it writes such bytes, which is why they
    // have to be replaced first.
    json state = command("state a slot=5");
    EXPECT_EQ(state["slot"]["malformed"], true);
    // A preset that cannot be read keeps its place in the list with an empty name, so the names
    // after it still match their slot numbers.
    EXPECT_EQ(state["presets"][5], "");
    EXPECT_EQ(command("state a slot=7")["slot"]["malformed"], true);
    EXPECT_EQ(command("state a slot=6").value("ok", false), true) << "bytes that are no UTF-8 are replaced";
    EXPECT_EQ(command("state nobody")["error"], "no amplifier nobody");
    EXPECT_EQ(command("bogus").value("ok", true), false);
}

TEST_F(RigTest, TheCloudReportCountsSignInsSignOutsBackupsAndEvents)
{
    makeRig({});
    ASSERT_TRUE(rig->start());
    SimCloud& cloud = *rig->cloud();
    auto config = web::http::client::http_client_config();
    // The services use certificates from the rig's own authority, which the client does not know
    // until it is given the file.
    connect::trust_ca_file(config, cloud.caFile());
    // Sends one request and waits for the whole reply, so its effect can be read from the cloud
    // report as soon as the call returns. An empty body or authorization is left out of the
    // request altogether.
    const auto send
        = [&](SimService& service, web::http::method method, const std::string& path, const std::string& body,
              const std::string& type, const std::string& authorization = {}) {
              web::http::client::http_client client(service.baseUri(), config);
              web::http::http_request request(method);
              request.set_request_uri(path);
              if (!body.empty())
                  request.set_body(body, type);
              if (!authorization.empty())
                  request.headers().add("Authorization", authorization);
              return connect::whole_reply(client.request(request)).get().status_code();
          };

    EXPECT_EQ(command("cloud")["sessionOpen"], false);
    // The code is issued directly by the cloud, without the sign-in page, so this exchange is the
    // first request the sign-in service counts.
    EXPECT_EQ(send(cloud.signIn(), web::http::methods::POST, "/oauth2/token",
                  "grant_type=authorization_code&code=" + cloud.issueCode()
                      + "&client_id=" + SimulatedRig::clientId,
                  "application/x-www-form-urlencoded"),
        200);
    // The fixture cleared VAEL_ANALYTICS_CREDENTIALS, so the value read here is the one start()
    // set. This request therefore only works on a started rig.
    EXPECT_EQ(send(cloud.analytics(), web::http::methods::POST, "/v1/track",
                  R"({"event":"App Launched","anonymousId":"x"})", "application/json",
                  std::string("Basic ") + std::getenv("VAEL_ANALYTICS_CREDENTIALS")),
        200);
    cloud.addBackup({ 1700000000000, cloud.accountId(), "Gig rig", "brantor-vx", "AAAA" });
    json report = command("cloud");
    EXPECT_EQ(report.value("signIns", 0), 1);
    EXPECT_EQ(report.value("sessionOpen", false), true);
    EXPECT_EQ(report["analyticsEvents"], json::array({ "App Launched" }));
    ASSERT_EQ(report["backups"].size(), 1u);
    EXPECT_EQ(report["backups"][0]["title"], "Gig rig");
    // The length of the stored text: "AAAA" gives 4.
    EXPECT_EQ(report["backups"][0]["bytes"], 4);

    EXPECT_EQ(send(cloud.signIn(), web::http::methods::GET, "/logout", "", ""), 200);
    report = command("cloud");
    EXPECT_EQ(report.value("signOuts", 0), 1);
    EXPECT_EQ(report.value("sessionOpen", true), false);
    // The token exchange and the sign-out. The analytics event went to another service and is not
    // counted here.
    EXPECT_EQ(report["requests"]["sign-in"], 2);
}

} // namespace
} // namespace qoru::sim
