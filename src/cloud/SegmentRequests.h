// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloud/SegmentEvent.h"

#include <cpprest/json.h>

#include <memory>

/// The JSON bodies of the analytics service's four requests, one builder per event type. Each
/// consumes its event (not null). Property and trait values are JSON strings; an empty map gives
/// an empty object. The application and system "context" is added by `SegmentClient`.
namespace qoru::segment {

/// {"previousId": anonymousId, "userId": userId}, whatever `anonymous` holds.
web::json::value create_alias_request(std::unique_ptr<SegmentEvent> event);

/// {"userId": userId, "traits": {properties}}; never the anonymous id.
web::json::value create_identify_request(std::unique_ptr<SegmentEvent> event);

/// {"name": name, then "anonymousId" when `anonymous` is set, else "userId"}.
web::json::value create_screen_request(std::unique_ptr<SegmentEvent> event);

/// {"event": name, "anonymousId" or "userId" as for screen, "properties": {properties}}.
web::json::value create_track_request(std::unique_ptr<SegmentEvent> event);

} // namespace qoru::segment
