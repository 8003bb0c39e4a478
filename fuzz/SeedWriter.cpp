// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpora of the fuzz targets into <folder>/<target>/ (the repository keeps them in
// fuzz/seeds/): what the simulated amplifier answers to the editor's commands (its reports as read
// from the HID device, and the envelopes they carry), its preset documents, backup files from the
// project's backup writer, sign-in redirects and cloud replies in the shapes the local services
// use. Everything comes from the project's own encoders, writers and simulators; the output is the
// same on every run.
//
// Usage: vael_fuzz_seeds <folder>
#include "AmpCommands.h"
#include "FuzzSupport.h"
#include "VisibleParameters.h"
#include "amp/AmpModel.h"
#include "amp/SimAmp.h"
#include "base/Compress.h"
#include "cloud/Base64.h"
#include "device/BackupVX.h"
#include "hid/SimHidRegistry.h"
#include "link/ChunkCutter.h"
#include "link/ChunkReassembler.h"
#include "link/ChunkType.h"
#include "link/MakerVendorId.h"
#include "link/TalsenMessageVXDecoder.h"
#include "link/TalsenMessageVXEncoder.h"
#include "link/messaging/TalsenMessageTranslatorVX.h"
#include "model/FactoryPresetsModel.h"
#include "model/SignalChainModel.h"
#include "model/VaelDeviceModel.h"

#include "TalsenMessageVX.pb.h"

#include <cpprest/base_uri.h>
#include <cpprest/json.h>
#include <hidapi.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace qoru;
using vael::interface::AmpIndex;
using vael::interface::Device;
using Bytes = std::vector<std::uint8_t>;
using Report = std::array<std::uint8_t, chunk_limits::report_size>;

// Root folder of the corpora. main() sets it before the first writer runs, and write() and
// write_file_seeds() build their paths under it.
fs::path out;

// Creates the target's folder on demand and replaces a file of the same name, so a second run
// overwrites the first. Two seeds of one target must not share a name, or the later one replaces
// the earlier.
void write(const std::string& target, const std::string& name, const std::string& bytes)
{
    const fs::path folder = out / target;
    fs::create_directories(folder);
    // Binary mode keeps line-feed bytes inside reports and compressed data from being translated
    // on platforms that do so.
    std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that did not open ends up here too: its fail bit is set by the constructor and stays
    // set through write().
    if (!file) {
        throw std::runtime_error("cannot write " + (folder / name).string());
    }
}

std::string text_of(const Bytes& bytes)
{
    // The iterator range keeps zero bytes, where building from a C string would stop at the first
    // one.
    return std::string(bytes.begin(), bytes.end());
}

/// A cloud-reply seed: the byte that picks the reader, then the body.
std::string reply(char reader, const web::json::value& body)
{
    // `reader` is a small number and not a digit character: reply(4, item) starts with byte 0x04,
    // followed directly by the JSON text.
    return std::string(1, reader) + body.serialize();
}

/// What the simulated amplifier answered to one command: its reports as read, and the envelopes
/// they carry, serialised.
struct Answer {
    // Position in amp_commands(), one of the Command values below; message_records() also writes
    // it into the seed as one byte.
    int command = 0;
    int slot = 0;
    std::vector<Report> reports;
    // Complete messages in the order they were finished. One envelope may span several reports, so
    // the two lists need not have the same length.
    std::vector<Bytes> envelopes;
};

/// One simulated amplifier on sim/hid, spoken to through the hidapi calls with the link's own
/// encoder and chunk cutter, and read back report by report.
class Capture {
public:
    // Plugs the amplifier in before opening it, since hid_open looks for a device that is already
    // present. The null serial number accepts the first device with these vendor and product ids.
    explicit Capture(sim::AmpModel model)
    {
        sim::SimAmp::PlugOptions options;
        options.amp.presets = sim::PresetFill::Factory;
        plugged = sim::SimAmp::plug(model, options);
        device = hid_open(maker_vendor_id(), sim::AmpIdentity::of(model).normalProductId, nullptr);
        if (!device) {
            throw std::runtime_error("the simulated amplifier did not open");
        }
    }
    // Closes the handle first, then resets the process-wide registry. Because that registry is
    // shared, one Capture has to end before the next begins. `plugged` is destroyed after this
    // body, so the amplifier object outlives both steps.
    ~Capture()
    {
        hid_close(device);
        sim::SimHidRegistry::instance().reset();
    }
    // A copy would hold the same hid_device handle and close it a second time.
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // Sends one command and collects everything that comes back until the device falls quiet. It
    // throws when the command does not encode, a report is not fully written, or no complete
    // envelope arrives, so a script may hold only commands that draw an answer.
    Answer exchange(int command, int slot)
    {
        // at() turns an index beyond the command table into an exception. The event stays owned
        // here while the translator works on the raw pointer.
        const auto event = fuzz::amp_commands().at(static_cast<std::size_t>(command))(AmpIndex(slot));
        const auto bytes = encoder.encodeMessage(translator.eventToTalsenMessage(event.get()));
        if (!bytes) {
            throw std::runtime_error("a command did not encode");
        }
        // The loop has no step of its own: each cut reports how many message bytes it took, and
        // `offset` moves on by that length until the whole message is sent.
        for (std::size_t offset = 0; offset < bytes->size();) {
            // A fresh zeroed report for each chunk. Byte 0 stays zero as the HID report ID that
            // hidapi expects in front, and the chunk starts at byte 1.
            Report report {};
            const auto header = ChunkCutter::cut(*bytes, offset,
                std::span<std::uint8_t, chunk_limits::chunk_size>(
                    report.data() + 1, chunk_limits::chunk_size));
            offset += header.length;
            // hid_write returns the number of bytes written, report ID included, or -1, so
            // anything but the full report size counts as a failure.
            if (hid_write(device, report.data(), report.size()) != static_cast<int>(report.size())) {
                throw std::runtime_error("a command report was not written");
            }
        }
        Answer answer { command, slot, {}, {} };
        // The answer is complete once the amplifier has sent nothing for a while.
        for (;;) {
            Report report {};
            // Zero means 100 ms passed without a report and a negative result is a read error;
            // either one ends the answer. The wait starts anew for each report, so a long answer
            // is not cut off by its total duration.
            const int read = hid_read_timeout(device, report.data(), report.size(), 100);
            if (read <= 0) {
                break;
            }
            answer.reports.push_back(report);
            // Reassembly skips byte 0 and takes the chunk from byte 1, the same layout as on the
            // way out.
            reassembler.accept(std::span<const std::uint8_t>(report.data() + 1, chunk_limits::chunk_size));
            if (reassembler.isMessageWaiting()) {
                answer.envelopes.push_back(*reassembler.takeMessage());
            }
        }
        // Reports that never add up to a complete envelope count as no answer, even though
        // `answer.reports` is not empty.
        if (answer.envelopes.empty()) {
            throw std::runtime_error("the simulated amplifier did not answer");
        }
        return answer;
    }

private:
    // Keeps the simulated amplifier plugged in for as long as the Capture lives. It is the first
    // member and therefore the last one destroyed.
    std::optional<sim::SimAmp::Plugged<sim::NormalModeAmp>> plugged;
    hid_device* device = nullptr;
    TalsenMessageVXEncoder encoder { static_cast<std::uint16_t>(chunk_limits::max_message) };
    vael::messaging::TalsenMessageTranslatorVX translator;
    ChunkReassembler reassembler;
};

// Command indices of amp_commands().
enum Command {
    // The values are spelled out because they index amp_commands() and also go into the
    // amplifier-message seeds as bytes. When that table changes order, these numbers must change
    // with it.
    SyncBegin = 0,
    SyncEnd = 1,
    FirmwareVersion = 2,
    RequestPreset = 3,
    RequestCurrent = 4,
    AuditionStatus = 5,
    UsbGain = 6,
    QASlots = 7,
    ConnectionStatus = 8,
    Load = 9,
    Parameter = 10,
    ReplaceNode = 11,
    Swap = 12,
    Shift = 13,
    Clear = 14,
    SaveTo = 15,
};

/// The receive-path target's records: each report with its length.
std::string receive_records(const std::vector<Answer>& answers)
{
    // Answers follow each other without a separator, as the receive path sees one continuous
    // stream.
    std::string records;
    for (const Answer& answer : answers) {
        for (const Report& report : answer.reports) {
            // This is the fixed size of the array and not the count hid_read_timeout returned, so
            // all records have equal length and a shorter read is padded with zeros.
            records.push_back(static_cast<char>(report.size()));
            records.append(report.begin(), report.end());
        }
    }
    return records;
}

/// The amplifier-message target's input: the family byte, then each command and its answer.
std::string message_records(Device family, const std::vector<Answer>& answers)
{
    // After the family byte come tagged records: 0x00 with command and slot, or 0x01 with a
    // two-byte length, low byte first, and the envelope. An envelope of 300 bytes (0x012c) starts
    // 01 2c 01.
    std::string records(1, family == Device::BrantorVX ? '\x01' : '\x00');
    for (const Answer& answer : answers) {
        // The brace list appends exactly three characters, zeros included; a string literal
        // starting with a zero byte would append nothing.
        records += { '\x00', static_cast<char>(answer.command), static_cast<char>(answer.slot) };
        for (const Bytes& envelope : answer.envelopes) {
            records += { '\x01', static_cast<char>(envelope.size() & 0xff),
                static_cast<char>(envelope.size() >> 8) };
            records += text_of(envelope);
        }
    }
    return records;
}

// Runs the script in order against one amplifier, so a command meets the state its predecessors
// left. The first exchange that throws ends the whole script.
std::vector<Answer> run(Capture& capture, const std::vector<std::pair<int, int>>& script)
{
    std::vector<Answer> answers;
    for (const auto& [command, slot] : script) {
        answers.push_back(capture.exchange(command, slot));
    }
    return answers;
}

// Records one session with one amplifier and spreads it over four targets: the raw reports, the
// envelopes, the preset documents and the firmware version. The edits use the same Capture as the
// sync, so they act on an amplifier that has already been through it.
void write_amplifier_seeds(sim::AmpModel model, Device family, const std::string& name)
{
    Capture capture(model);
    const std::vector<std::pair<int, int>> sync { { SyncBegin, 0 }, { FirmwareVersion, 0 },
        { RequestPreset, 0 }, { RequestPreset, 1 }, { RequestPreset, 2 }, { RequestPreset, 3 },
        { RequestPreset, 4 }, { RequestCurrent, 0 }, { AuditionStatus, 0 }, { UsbGain, 0 }, { QASlots, 0 },
        { ConnectionStatus, 0 }, { SyncEnd, 0 } };
    const auto synced = run(capture, sync);
    // The second number of a pair becomes the AmpIndex of the command. The closing RequestCurrent
    // makes the recording end with the current preset as the edits left it.
    const auto edits = run(capture,
        { { Load, 2 }, { Parameter, 0 }, { ReplaceNode, 0 }, { SaveTo, 1 }, { Swap, 0 }, { Shift, 1 },
            { Clear, 3 }, { RequestCurrent, 0 } });

    write("fuzz_link_receive", "sync-" + name, receive_records(synced));
    write("fuzz_link_receive", "edits-" + name, receive_records(edits));
    write("fuzz_amp_messages", "sync-" + name, message_records(family, synced));
    // Joined into one input, so the target meets the edits with the synced state already in place.
    // This is a copy because `synced` is read again below.
    std::vector<Answer> syncedThenEdited = synced;
    syncedThenEdited.insert(syncedThenEdited.end(), edits.begin(), edits.end());
    write("fuzz_amp_messages", "sync-and-edits-" + name, message_records(family, syncedThenEdited));

    // The preset documents and the firmware version the amplifier sent.
    const TalsenMessageVXDecoder decoder;
    // Counts the preset messages found and is not the amplifier's own slot number. The sync asks
    // for five slots plus the current preset, but the first three documents are enough and become
    // -slot-0 to -slot-2.
    int presets = 0;
    for (const Answer& answer : synced) {
        for (const Bytes& envelope : answer.envelopes) {
            // The decoder takes ownership of its input, so it gets a copy of the envelope. A null
            // result is skipped by the checks below.
            const auto message = decoder.decodeMessage(std::make_unique<Bytes>(envelope));
            if (message && message->has_presetjsonmessage() && presets < 3) {
                write("fuzz_preset_reader", name + "-slot-" + std::to_string(presets),
                    std::string(1, family == Device::BrantorVX ? '\x01' : '\x00')
                        + message->presetjsonmessage().data());
                ++presets;
            }
            // The file name is fixed, so if several version messages arrive, the last one remains.
            if (message && message->has_firmwareversionstatus()) {
                write("fuzz_version", "reported-" + name, message->firmwareversionstatus().version());
            }
        }
    }
}

/// Waits until `model` has applied what was queued before (a firmware report goes last).
void drain(vael::model::VaelDeviceModel& model)
{
    // These locals are shared with the subscriber below, which may run on another thread; `mutex`
    // guards `done`. The address of `token` serves only as the key for unsubscribing.
    std::mutex mutex;
    std::condition_variable seen;
    bool done = false;
    int token = 0;
    // Subscribing comes before sending, or the report could pass before anyone listens. Comparing
    // with "seeded" ignores any other version the model may announce.
    model.observable().subscribeFirmwareVersion(&token, [&](const std::string& version) {
        if (version == "seeded") {
            std::lock_guard lock(mutex);
            done = true;
            seen.notify_all();
        }
    });
    model.sendMessage(std::make_unique<vael::events::FirmwareVersionRequestedEvent>("seeded"));
    std::unique_lock lock(mutex);
    // The predicate covers a report that arrived before the wait began, as well as spurious
    // wake-ups. After 30 seconds the run fails instead of hanging.
    if (!seen.wait_for(lock, std::chrono::seconds(30), [&] { return done; })) {
        throw std::runtime_error("the device model did not apply its presets");
    }
    // Released before unsubscribing, so a callback still running can take the mutex and finish.
    // The subscription has to go before the return, because the lambda refers to locals of this
    // function.
    lock.unlock();
    model.observable().unsubscribe(&token);
}

/// A backup file of 60 factory presets from the project's backup writer.
std::string backup_file(Device family, const fs::path& scratch)
{
    vael::model::VaelDeviceModel model(family);
    const auto factory = vael::model::FactoryPresetsModel::forFamily(family);
    // Factory presets repeat when there are fewer of them than slots: with 25 of them, slot 30
    // would get preset 5. The factory list must not be empty, since its size is the divisor.
    for (int slot = 0; slot < vael::backup::BackupVX::presetCount; ++slot) {
        model.setPreset(factory.jsonForIndex(static_cast<std::size_t>(slot) % factory.size()).c_str(), slot);
    }
    // The presets are applied from a queue, so a backup written without this wait could miss some
    // of them.
    drain(model);
    const fs::path path = scratch / "backup.bin";
    vael::backup::BackupVX(path.string()).execute(&model);
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. Stream-buffer
    // iterators copy each byte as it is, whitespace included.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return bytes;
}

// Makes one real backup per family and derives the other seeds from it: the raw file, a shortened
// document and a cloud item. The scratch folder lies inside the output folder and is removed at
// the end.
void write_file_seeds()
{
    const fs::path scratch = out / ".scratch";
    fs::create_directories(scratch);
    for (const auto& [family, name] : { std::pair { Device::BrantorVX, std::string("brantor") },
             std::pair { Device::DravikVX, std::string("dravik") } }) {
        const std::string file = backup_file(family, scratch);
        // The restore target's mode byte: odd hands over the raw file, bit 1 picks Dravik VX.
        const char dravik = family == Device::DravikVX ? '\x02' : '\x00';
        // The byte becomes 0x01 for Brantor VX and 0x03 for Dravik VX. Bit 2 stays clear, so the
        // target reads the file with 2 QA slots.
        write("fuzz_restore_reader", "backup-" + name,
            std::string(1, static_cast<char>('\x01' | dravik)) + file);
        // The document inside, cut to its first two presets so it stays small; the mode byte is even
        // (the target compresses it), and the reader refuses it only at the preset count.
        std::istringstream packed(file);
        std::ostringstream plain;
        decompress(packed, plain);
        nlohmann::json document = nlohmann::json::parse(plain.str());
        // Needs at least two presets in the array, which a backup of 60 provides.
        document["presets"].erase(document["presets"].begin() + 2, document["presets"].end());
        write("fuzz_restore_reader", "two-presets-" + name, std::string(1, dravik) + document.dump());

        // A new stream over the same bytes, because `packed` was already consumed by the
        // decompression.
        std::istringstream raw(file);
        std::ostringstream encoded;
        connect::base64_encode(raw, encoded);
        web::json::value item = web::json::value::object();
        item["title"] = web::json::value::string("Seed backup " + name);
        item["product-family"] = web::json::value::string(name + "-vx");
        // The number does not fit in 32 bits; the cast selects the 64-bit unsigned overload of
        // number().
        item["timestamp"] = web::json::value::number(static_cast<std::uint64_t>(1726531200000));
        item["data"] = web::json::value::string(encoded.str());
        write("fuzz_cloud_replies", "backup-item-" + name, reply(4, item));

        if (family == Device::BrantorVX) {
            // The body here is the first 200 raw bytes of the file and not JSON, so the reader
            // byte is put in front by hand instead of through reply().
            write("fuzz_cloud_replies", "base64-backup", std::string(1, '\x06') + file.substr(0, 200));
            // A default-constructed preset, written once with the Brantor VX family byte.
            write("fuzz_preset_reader", "empty-" + name,
                std::string(1, '\x01') + vael::model::SignalChainModel().serializeToString());
        }
    }
    fs::remove_all(scratch);
}

// The first argument of reply() must match the reader the target picks for that byte: 0 token, 1
// user info, 2 validation, 3 backup list, 5 firmware range. Bytes 4 and 6 are used in
// write_file_seeds().
void write_cloud_seeds()
{
    using web::json::value;
    value token = value::object();
    token["access_token"] = value::string("access-seed0000000000000000");
    token["token_type"] = value::string("Bearer");
    token["expires_in"] = value::number(3600);
    token["refresh_token"] = value::string("refresh-seed000000000000000");
    token["id_token"] = value::string("id-seed00000000000000000000");
    write("fuzz_cloud_replies", "token", reply(0, token));
    // An error reply that still carries an id_token but has no access token, so a reader meets
    // both kinds of field at once.
    value refused = value::object();
    refused["error"] = value::string("invalid_grant");
    refused["id_token"] = value::string("id-seed-refused000000000000");
    write("fuzz_cloud_replies", "token-refused", reply(0, refused));
    // A copy of the good token with two fields changed: another token type, and the lifetime as
    // text where the first seed has a number.
    value other = token;
    other["token_type"] = value::string("mac");
    other["expires_in"] = value::string("3600");
    write("fuzz_cloud_replies", "token-other-type", reply(0, other));

    value profile = value::object();
    profile["sub"] = value::string("4f1c2a9e-0b7d-4e55-9a63-2d8e51c0f7aa");
    profile["email"] = value::string("sam.player@example.invalid");
    // Text and not a JSON boolean, so a reader that expects a boolean meets a different type here.
    profile["email_verified"] = value::string("true");
    profile["given_name"] = value::string("Sam");
    profile["family_name"] = value::string("Player");
    profile["username"] = value::string("signin-user-0001");
    profile["custom:country_code"] = value::string("NZ");
    write("fuzz_cloud_replies", "user-info", reply(1, profile));

    value validation = value::object();
    validation["data"] = value::object();
    validation["data"]["id"] = value::string("acct-7c41e0d2");
    write("fuzz_cloud_replies", "validation", reply(2, validation));

    value page = value::object();
    page["backups"] = value::array();
    for (int i = 0; i < 3; ++i) {
        value entry = value::object();
        entry["title"] = value::string("Backup " + std::to_string(i + 1));
        entry["product-family"] = value::string("brantor-vx");
        entry["timestamp"] = value::number(static_cast<std::uint64_t>(1726531200000 + i));
        // Assigning to the next index grows the JSON array by one element, so the entries have to
        // be added in ascending order.
        page["backups"][static_cast<std::size_t>(i)] = entry;
    }
    // Equal to the timestamp of the first entry (i = 0); the other two entries lie 1 and 2 above
    // it.
    page["next-timestamp"] = value::number(static_cast<std::uint64_t>(1726531200000));
    write("fuzz_cloud_replies", "backup-list", reply(3, page));

    value range = value::object();
    range["min-firmware"] = value::string("2.0.0");
    range["max-firmware"] = value::string("2.1.12");
    write("fuzz_cloud_replies", "firmware", reply(5, range));
}

void write_redirect_seeds()
{
    const std::string redirect = "talsenvael://loggedin";
    // Percent-encodes reserved characters: "a/b+c=d" becomes "a%2Fb%2Bc%3Dd" and "Not now" becomes
    // "Not%20now". The plus signs in the error-exists text are left raw, so both ways of writing a
    // space are covered.
    const auto form = [](const std::string& text) { return web::uri::encode_data_string(text); };
    // {code} and {state} go into the files literally; nothing in this program replaces them. The
    // other-host entry merely extends the expected host name, so a comparison by prefix alone
    // would not tell them apart.
    const std::vector<std::pair<std::string, std::string>> urls {
        { "code", redirect + "?code={code}&state={state}" },
        { "code-reserved", redirect + "?code=" + form("a/b+c=d") + "&state={state}" },
        { "code-and-token", redirect + "?state={state}&access_token=planted&code={code}" },
        { "token", redirect + "?access_token=planted&token_type=bearer&state={state}" },
        { "error",
            redirect + "?error=access_denied&error_description=" + form("Not now") + "&state={state}" },
        { "error-exists",
            redirect + "?error=invalid_request&error_description=PreSignUp+failed+UserExists&state={state}" },
        // The service quoting the state in its error texts, which once carried it into the message.
        { "error-names-state", redirect + "?error={state}&error_description=for+{state}&state={state}" },
        { "foreign-state", redirect + "?code={code}&state=" + std::string(32, 'A') },
        { "no-state", redirect + "?error=access_denied" },
        { "other-host", "talsenvael://loggedin.example.invalid?code={code}&state={state}" },
        { "fragment", redirect + "#state={state}&access_token=planted" },
    };
    for (const auto& [name, url] : urls) {
        write("fuzz_signin_redirect", name, url);
    }
}

void write_version_seeds()
{
    // The texts are stored bare, without a leading mode byte. 4294967296 is 2^32, one more than an
    // unsigned 32-bit integer can hold.
    for (const auto& [name, text] : { std::pair { "four", "2.1.12.0" }, std::pair { "three", "1.0.7" },
             std::pair { "dashes", "2-1-4" }, std::pair { "prefixed", "v1.2.3" },
             std::pair { "too-large", "4294967296.1" }, std::pair { "spaced", " 3 . 4" } }) {
        write("fuzz_version", name, text);
    }
}

/// Typed texts for a few parameters of each family: a decibel knob shown 0 to 10 (through the
/// exponential remap taper), the first parameter of the list and the first list and list-bool
/// parameters, each with numbers below, on and above the scale, words and items.
void write_parameter_entry_seeds()
{
    for (const Device family : { Device::BrantorVX, Device::DravikVX }) {
        const char familyByte = family == Device::BrantorVX ? '\x01' : '\x00';
        const std::string familyName = family == Device::BrantorVX ? "brantor" : "dravik";
        // The seeds store positions in this list, and the target looks them up in the same list.
        // If its order changes, old seeds still run but reach other parameters, so they need
        // writing again.
        const auto parameters = fuzz::visible_parameters(family);
        std::vector<std::pair<std::string, std::size_t>> picks;
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const auto& definition = *parameters[i].definition;
            const bool decibels = definition.units() == "dB" && definition.displayUnits().empty();
            // Parameter 0 is taken as "first" whatever its type. Each later kind is picked at most
            // once, at its first match, and a kind the family lacks is left out, which gives one
            // to four picks for a non-empty list.
            const bool first = picks.empty();
            const auto taken = [&](const std::string& kind) {
                return std::any_of(
                    picks.begin(), picks.end(), [&](const auto& pick) { return pick.first == kind; });
            };
            if (first)
                picks.emplace_back("first", i);
            else if (decibels && !taken("decibels"))
                picks.emplace_back("decibels", i);
            else if (definition.type() == vael::model::kParameterList && !taken("list"))
                picks.emplace_back("list", i);
            else if (definition.type() == vael::model::kParameterListBool && !taken("switch"))
                picks.emplace_back("switch", i);
        }
        for (const auto& [kind, index] : picks) {
            // Family byte, then the index with its low byte first: index 300 (0x012c) is stored as
            // 2c 01. The target's modulo leaves it unchanged, since it is below the parameter
            // count.
            const std::string head { familyByte, static_cast<char>(index & 0xff),
                static_cast<char>(index >> 8) };
            for (const auto& [name, text] :
                { std::pair { "below", "-1" }, std::pair { "far-below", "-500" },
                    std::pair { "inside", "5.5" }, std::pair { "above", "11" }, std::pair { "units", "3 dB" },
                    std::pair { "nan", "nan" }, std::pair { "inf", "-inf" }, std::pair { "large", "1e30" },
                    std::pair { "word", " on " }, std::pair { "truth", "TRUE" } }) {
                // Ten texts per pick, named for example brantor-decibels-above. Even the list and
                // switch parameters get the numeric texts, so refusals are seeded as well as
                // accepted entries.
                write("fuzz_parameter_entry", familyName + "-" + kind + "-" + name, head + text);
            }
        }
    }
}

} // namespace

// Returns 2 for wrong usage, 1 when a writer throws and 0 when all seeds are written. Seeds
// written before a failure stay in the folder.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: vael_fuzz_seeds <folder>\n";
        return 2;
    }
    // Comes before the first simulator or model starts, so their log lines do not mix with this
    // program's own error output.
    fuzz::silence_link_logging();
    out = argv[1];
    try {
        // The two calls run one after the other because each opens and resets the shared HID
        // registry through its own Capture.
        write_amplifier_seeds(sim::AmpModel::BrantorVX25, Device::BrantorVX, "brantor");
        write_amplifier_seeds(sim::AmpModel::DravikVX25, Device::DravikVX, "dravik");
        // One byte 0x00: a report of no bytes, which once made the HID stand-in copy from null.
        write("fuzz_link_receive", "empty-report", std::string(1, '\x00'));
        write_file_seeds();
        write_cloud_seeds();
        write_redirect_seeds();
        write_version_seeds();
        write_parameter_entry_seeds();
    } catch (const std::exception& e) {
        std::cerr << "vael_fuzz_seeds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
