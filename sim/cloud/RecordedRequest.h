// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>

namespace qoru::sim {

/// One request as a simulated service received it. `path` and `query` are the raw (still
/// percent-encoded) text of the request line; header names keep the case the client sent.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::string query;
    std::map<std::string, std::string> headers;
    std::string body;

    /// The value of a header, its name compared without regard to case; empty when absent.
    std::string header(const std::string& name) const;
};

} // namespace qoru::sim
