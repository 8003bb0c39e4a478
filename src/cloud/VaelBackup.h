// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace qoru::connect {
class Session;
} // namespace qoru::connect

namespace qoru::connect::vael {

/// The product API's backup service: save, list (paged by timestamp), fetch and delete the signed-in
/// user's backups. A backup is an opaque byte stream, sent as base64 text in a JSON body. Every request
/// carries the ID token and names the user by the current user's account id.
///
/// Each operation returns at once and calls its callback exactly once with a null pointer on success;
/// on failure the other arguments are empty (an empty vector and 0, a default item and a null stream).
/// Callbacks run on a pool thread; get() and remove() call back on the calling thread, before they
/// return, when no authorized client can be made. A callback that throws is logged and not called
/// again. No lock of its own: any thread may start requests, several may run at once. This object and
/// its Session must outlive every request started on it.
class VaelBackup {
public:
    struct Item {
        std::string title;
        std::string productFamily;
        /// The backup's identity on the service; what fetch and delete name and the list pages by.
        std::uint64_t timestamp = 0;

        bool operator==(const Item&) const = default;
    };

    using SaveCallback = std::function<void(std::exception_ptr)>;
    /// The items of one page, newest first as the service sends them, and the next timestamp to ask for
    /// (0: no further page).
    using ListCallback = std::function<void(std::exception_ptr, std::vector<Item>, std::uint64_t)>;
    /// The backup's item and its bytes, the stream at its first byte.
    using GetCallback = std::function<void(std::exception_ptr, Item, std::unique_ptr<std::istream>)>;
    using RemoveCallback = std::function<void(std::exception_ptr)>;

    /// Contacts nothing. Throws std::logic_error "Unknown environment type!" for a session of an invalid
    /// environment.
    explicit VaelBackup(Session& session);
    ~VaelBackup();
    VaelBackup(const VaelBackup&) = delete;
    VaelBackup& operator=(const VaelBackup&) = delete;

    /// Stores `data`, read from its position to its end, under the item's title and product family (the
    /// item's timestamp is not sent; the service assigns one). A null stream fails the callback with
    /// std::invalid_argument.
    void save(Item item, std::unique_ptr<std::istream> data, SaveCallback callback);
    /// One page of the user's backups of `productFamily`; `nextTimestamp` 0 asks for the first page.
    void list(std::string productFamily, std::uint64_t nextTimestamp, ListCallback callback);
    void get(std::uint64_t timestamp, GetCallback callback);
    void remove(std::uint64_t timestamp, RemoveCallback callback);

private:
    class impl;
    std::unique_ptr<impl> m_impl;
};

} // namespace qoru::connect::vael
