// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <utility>

namespace qoru::sim {

/// What a simulated service answers: the status, the reason phrase (empty for the standard one), the
/// content type (empty for none: the reply then has no Content-Type header), the body and how long to
/// wait before answering, plus any further headers. The delay runs on a timer, not on a blocked thread.
struct ScriptedReply {
    int status = 200;
    std::string reason;
    std::string contentType = "application/json";
    std::string body;
    std::map<std::string, std::string> headers;
    std::chrono::milliseconds delay { 0 };

    static ScriptedReply json(int status, std::string body)
    {
        ScriptedReply reply;
        reply.status = status;
        reply.body = std::move(body);
        return reply;
    }

    static ScriptedReply empty(int status)
    {
        ScriptedReply reply;
        reply.status = status;
        reply.contentType.clear();
        return reply;
    }
};

} // namespace qoru::sim
