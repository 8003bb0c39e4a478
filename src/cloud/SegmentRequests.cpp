// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/SegmentRequests.h"

namespace qoru::segment {

namespace {

// Turns an event into the JSON body for its type. The builders take ownership, copy the strings
// they need into the body, and the event is destroyed when they return. Screen and track share the
// choice of sender, while track and identify share the conversion of the string map.
web::json::value string_object(const std::map<std::string, std::string>& values)
{
    auto object = web::json::value::object();
    for (const auto& [key, value] : values) {
        object[key] = web::json::value::string(value);
    }
    return object;
}

// Writes one id, never both: with anonymous set, a filled userId is left out of the body.
void add_sender(web::json::value& body, const SegmentEvent& event)
{
    if (event.anonymous) {
        body["anonymousId"] = web::json::value::string(event.anonymousId);
    } else {
        body["userId"] = web::json::value::string(event.userId);
    }
}

} // namespace

web::json::value create_alias_request(std::unique_ptr<SegmentEvent> event)
{
    auto body = web::json::value::object();
    body["previousId"] = web::json::value::string(event->anonymousId);
    body["userId"] = web::json::value::string(event->userId);
    return body;
}

// Does not go through add_sender, so the event's anonymous flag has no effect here.
web::json::value create_identify_request(std::unique_ptr<SegmentEvent> event)
{
    auto body = web::json::value::object();
    body["userId"] = web::json::value::string(event->userId);
    body["traits"] = string_object(event->properties);
    return body;
}

web::json::value create_screen_request(std::unique_ptr<SegmentEvent> event)
{
    auto body = web::json::value::object();
    body["name"] = web::json::value::string(event->name);
    add_sender(body, *event);
    return body;
}

web::json::value create_track_request(std::unique_ptr<SegmentEvent> event)
{
    auto body = web::json::value::object();
    body["event"] = web::json::value::string(event->name);
    add_sender(body, *event);
    body["properties"] = string_object(event->properties);
    return body;
}

} // namespace qoru::segment
