// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cpprest/json.h>

#include <cstddef>
#include <string>

/// Helpers for the secrets of a sign-in: unguessable random values, the proof key for code exchange
/// (RFC 7636) and the redaction of token replies before they reach an error text or a log line.
/// Stateless; any thread.
namespace qoru::connect::oauth2 {

/// `length` characters drawn uniformly from A-Z, a-z and 0-9 by the system's cryptographic random
/// source. Throws std::runtime_error when that source fails.
std::string random_alphanumeric(std::size_t length);

/// The "S256" code challenge of a code verifier: BASE64URL(SHA-256(verifier)) without padding.
std::string pkce_s256_challenge(const std::string& verifier);

/// `reply` serialised as JSON with the value of every member that can carry a secret (access,
/// refresh and ID tokens, codes, verifiers, client secrets), at any depth, replaced by "<redacted>".
std::string redacted_json_text(const web::json::value& reply);

} // namespace qoru::connect::oauth2
