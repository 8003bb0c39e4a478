// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/OAuth2Secrets.h"

#include <cpprest/asyncrt_utils.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace qoru::connect::oauth2 {

namespace {

// Draws random text, derives the code challenge and blanks secrets in JSON. Random text is
// filtered from system random bytes, the challenge is a digest recoded for URLs, and the redaction
// walks a copy, so the caller's reply stays intact. The functions share only constants and keep
// nothing between calls.
constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

constexpr std::array<std::string_view, 6> secret_members { "access_token", "refresh_token", "id_token",
    "code", "code_verifier", "client_secret" };

// Names are compared exactly, including case. A matching member is replaced whole, even when it
// holds an object or array, so the walk goes no deeper there.
void redact(web::json::value& value)
{
    if (value.is_array()) {
        for (auto& element : value.as_array()) {
            redact(element);
        }
        return;
    }
    if (!value.is_object()) {
        return;
    }
    for (auto& member : value.as_object()) {
        if (std::find(secret_members.begin(), secret_members.end(), member.first) != secret_members.end()) {
            member.second = web::json::value::string("<redacted>");
        } else {
            redact(member.second);
        }
    }
}

} // namespace

std::string random_alphanumeric(std::size_t length)
{
    std::string text;
    text.reserve(length);
    std::array<unsigned char, 64> bytes {};
    // One pass yields at most 64 characters, fewer when bytes are rejected, so the buffer is
    // refilled until the text is full.
    while (text.size() < length) {
        if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
            throw std::runtime_error("The system's random source failed.");
        }
        for (const unsigned char byte : bytes) {
            // 248 = 4 * 62: rejecting the top bytes keeps every character equally likely.
            if (byte < 248 && text.size() < length) {
                // For example, byte 65 gives index 3, "D", and byte 247 gives index 61, "9".
                text.push_back(alphabet[byte % alphabet.size()]);
            }
        }
    }
    return text;
}

std::string pkce_s256_challenge(const std::string& verifier)
{
    std::vector<unsigned char> digest(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (EVP_Digest(verifier.data(), verifier.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 of the code verifier failed.");
    }
    // Cuts the buffer to the digest's 32 bytes; otherwise the unused tail would be encoded too.
    // The resulting 44 characters end in one "=", leaving 43 once it is erased.
    digest.resize(size);
    std::string text = utility::conversions::to_base64(digest);
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    text.erase(std::find(text.begin(), text.end(), '='), text.end());
    return text;
}

std::string redacted_json_text(const web::json::value& reply)
{
    web::json::value copy = reply;
    redact(copy);
    return copy.serialize();
}

} // namespace qoru::connect::oauth2
