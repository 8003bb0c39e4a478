// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>

namespace qoru::segment {

/// Which analytics request an event becomes.
enum class SegmentEventType { alias = 0, identify = 1, screen = 2, track = 3 };

/// One analytics event, passed by `std::unique_ptr`: the holder of the pointer owns it, and each
/// request builder consumes the event it is given. A plain record; the constructor copies every
/// argument (note that `properties` comes second).
struct SegmentEvent {
    SegmentEvent(std::string name, std::map<std::string, std::string> properties, std::string userId,
        std::string anonymousId, bool anonymous, bool includeSystemContext, SegmentEventType type)
        : name(std::move(name))
        , userId(std::move(userId))
        , anonymousId(std::move(anonymousId))
        , anonymous(anonymous)
        , includeSystemContext(includeSystemContext)
        , properties(std::move(properties))
        , type(type)
    {
    }

    /// track: the event name; screen: the screen name; alias and identify: empty.
    std::string name;
    /// The user id; for alias the new id.
    std::string userId;
    /// The anonymous id; for alias the previous id.
    std::string anonymousId;
    /// track and screen: identify the sender by `anonymousId` instead of `userId`.
    bool anonymous;
    /// Add the operating system's name and version to the request's context.
    bool includeSystemContext;
    /// track: the event's properties; identify: the traits; alias and screen: empty.
    std::map<std::string, std::string> properties;
    SegmentEventType type;
};

} // namespace qoru::segment
