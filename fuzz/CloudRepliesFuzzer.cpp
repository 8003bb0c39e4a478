// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of the cloud services' replies, in process, on arbitrary text. Input layout: one byte
// whose value modulo 7 picks the reader, then the reply body (raw bytes for the base64 round trip):
//   0 token reply: a refusal's text quotes the reply with every secret redacted (as this target
//     redacts it), and no secret survives into any error text (the reply is read again with its
//     secrets marked); an accepted reply gives its own access token and a bearer type;
//   1 user info, 2 token validation, 3 backup list, 5 firmware catalogue: never throw (validation only
//     its one text) and take exactly the fields the reply holds in the right type;
//   4 fetched backup: its data decodes, and re-encoded decodes to the same bytes, or is refused with
//     one of the reader's texts;
//   6 base64: what the encoder writes decodes to the same bytes.
#include "FuzzSupport.h"
#include "cloud/AccountJson.h"
#include "cloud/BackupReply.h"
#include "cloud/Base64.h"
#include "cloud/FirmwareReply.h"
#include "cloud/OAuth2Exception.h"
#include "cloud/OAuth2TokenReply.h"

#include <cpprest/asyncrt_utils.h>
#include <cpprest/json.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using web::json::value;

[[noreturn]] void fault(const char* what)
{
    qoru::fuzz::fault("cloud replies", what);
}

// The members whose values are secrets, wherever they stand in a reply.
constexpr std::array<std::string_view, 6> secret_names { "access_token", "refresh_token", "id_token", "code",
    "code_verifier", "client_secret" };

bool is_secret_name(const std::string& name)
{
    for (const auto secret : secret_names) {
        if (name == secret) {
            return true;
        }
    }
    return false;
}

// This target's own redaction of `node`: the value of every secret member replaced by "<redacted>".
value redacted(const value& node)
{
    if (node.is_array()) {
        value copy = value::array();
        std::size_t index = 0;
        for (const auto& element : node.as_array()) {
            copy[index++] = redacted(element);
        }
        return copy;
    }
    if (!node.is_object()) {
        return node;
    }
    value copy = node;
    for (auto& member : copy.as_object()) {
        if (is_secret_name(member.first)) {
            member.second = value::string("<redacted>");
        } else {
            member.second = redacted(member.second);
        }
    }
    return copy;
}

// `node` with every text inside a secret member replaced by a marker no reply holds, so any marker
// found in an error text is a secret that got through.
constexpr std::string_view marker = "\x01secret\x01";

value marked(const value& node, bool secret = false)
{
    if (node.is_string()) {
        return secret ? value::string(std::string(marker)) : node;
    }
    if (node.is_array()) {
        value copy = value::array();
        std::size_t index = 0;
        for (const auto& element : node.as_array()) {
            copy[index++] = marked(element, secret);
        }
        return copy;
    }
    if (!node.is_object()) {
        return node;
    }
    value copy = node;
    for (auto& member : copy.as_object()) {
        member.second = marked(member.second, secret || is_secret_name(member.first));
    }
    return copy;
}

void token_reply(const value& reply)
{
    const std::string clean = redacted(reply).serialize();
    try {
        const auto token = qoru::connect::oauth2::parse_token_reply(reply, "requested-scope");
        if (!reply.has_string_field("access_token")
            || token.access_token != reply.at("access_token").as_string()) {
            fault("an accepted token reply gives another access token");
        }
        if (!utility::details::str_iequal(token.token_type, "bearer")) {
            fault("a token of another type than bearer was accepted");
        }
    } catch (const qoru::connect::oauth2::oauth2_exception& refused) {
        const std::string text = refused.what();
        if (text != "response json contains no 'access_token': " + clean
            && text != "only 'token_type=bearer' access tokens are currently supported: " + clean
            && text != "response json has an 'expires_in' out of range.") {
            fault("a refusal's text is not the reply with its secrets redacted");
        }
    } catch (const std::exception&) {
        // The stream's or the JSON library's text; the marked run below checks it.
    }
    // The same reply with its secrets marked: no error text may show a marker.
    try {
        qoru::connect::oauth2::parse_token_reply(marked(reply), "requested-scope");
    } catch (const std::exception& failure) {
        if (std::string_view(failure.what()).find(marker) != std::string_view::npos) {
            fault("a secret survived into an error text");
        }
    }
}

std::string text_field(const value& reply, const char* key)
{
    return reply.is_object() && reply.has_string_field(key) ? reply.at(key).as_string() : std::string();
}

void user_info(const value& reply)
{
    const auto info = qoru::connect::json::deserialize_userinfo(reply);
    if (info.email != text_field(reply, "email") || info.sub != text_field(reply, "sub")
        || info.username != text_field(reply, "username") || info.givenName != text_field(reply, "given_name")
        || info.familyName != text_field(reply, "family_name")
        || info.countryCode != text_field(reply, "custom:country_code")) {
        fault("the profile holds other texts than the reply");
    }
}

void validation(const value& reply)
{
    const bool present
        = reply.is_object() && reply.has_object_field("data") && reply.at("data").has_string_field("id");
    try {
        const std::string id = qoru::connect::json::deserialize_validate_token(reply);
        if (!present || id != reply.at("data").at("id").as_string()) {
            fault("the account id is not the reply's data.id");
        }
    } catch (const std::runtime_error& refused) {
        if (present
            || std::string(refused.what()) != "/data/id field could not be located in validation response") {
            fault("a validation reply was refused wrongly");
        }
    }
}

void backup_list(const value& reply)
{
    const auto page = qoru::connect::vael::read_backup_page(reply);
    const bool listed = reply.is_object() && reply.has_array_field("backups");
    const std::size_t expected = listed ? reply.at("backups").as_array().size() : 0;
    if (page.items.size() != expected) {
        fault("the page holds another number of items than the reply");
    }
    for (std::size_t i = 0; i < expected; ++i) {
        const auto& element = reply.at("backups").as_array().at(i);
        if (page.items[i] != qoru::connect::vael::read_backup_item(element)
            || page.items[i].title != text_field(element, "title")) {
            fault("a listed item differs from the reply's");
        }
    }
}

void backup_fetch(const value& reply)
{
    const auto item = qoru::connect::vael::read_backup_item(reply);
    if (item.title != text_field(reply, "title")
        || item.productFamily != text_field(reply, "product-family")) {
        fault("the fetched item holds other texts than the reply");
    }
    std::string bytes;
    try {
        bytes = qoru::connect::vael::read_backup_data(reply);
    } catch (const std::exception& refused) {
        const std::string text = refused.what();
        if (text != "No data present on fetched backup!"
            && text != "attempt to decode a value not in base64 char set") {
            fault("a fetched backup was refused with an unexpected text");
        }
        return;
    }
    std::istringstream plain(bytes);
    std::ostringstream encoded;
    qoru::connect::base64_encode(plain, encoded);
    std::istringstream text(encoded.str());
    std::ostringstream decoded;
    qoru::connect::base64_decode(text, decoded);
    if (decoded.str() != bytes) {
        fault("the fetched bytes do not survive encoding and decoding");
    }
}

void firmware(const value& reply)
{
    const auto range = qoru::connect::vael::read_firmware_range(reply);
    if (range.minimum != text_field(reply, "min-firmware")
        || range.maximum != text_field(reply, "max-firmware")) {
        fault("the range holds other texts than the reply");
    }
}

void base64_round_trip(const std::string& bytes)
{
    std::istringstream plain(bytes);
    std::ostringstream encoded;
    qoru::connect::base64_encode(plain, encoded);
    const std::string text = encoded.str();
    if (text.size() != (bytes.size() + 2) / 3 * 4) {
        fault("the base64 text has the wrong length");
    }
    std::istringstream back(text);
    std::ostringstream decoded;
    try {
        qoru::connect::base64_decode(back, decoded);
    } catch (const std::exception&) {
        fault("the decoder refused what the encoder wrote");
    }
    if (decoded.str() != bytes) {
        fault("base64 does not give back the bytes it encoded");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qoru::fuzz::silence_logging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const int reader = data[0] % 7;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    if (reader == 6) {
        base64_round_trip(body);
        return 0;
    }
    std::error_code error;
    const value reply = value::parse(body, error);
    if (error) {
        return 0;
    }
    switch (reader) {
    case 0:
        token_reply(reply);
        break;
    case 1:
        user_info(reply);
        break;
    case 2:
        validation(reply);
        break;
    case 3:
        backup_list(reply);
        break;
    case 4:
        backup_fetch(reply);
        break;
    default:
        firmware(reply);
        break;
    }
    return 0;
}
