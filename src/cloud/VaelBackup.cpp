// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/VaelBackup.h"

#include "cloud/BackupReply.h"
#include "cloud/Base64.h"
#include "cloud/CallbackGuard.h"
#include "cloud/Environment.h"
#include "cloud/ReplyStatus.h"
#include "cloud/Session.h"
#include "cloud/SessionImpl.h"
#include "cloud/WholeReply.h"

#include <cpprest/http_client.h>
#include <cpprest/json.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace qoru::connect::vael {

namespace {

using web::json::value;

// Saves, lists, fetches and deletes the current user's backups over HTTP. Each operation gets a
// client from the session's AuthState, sends one request, checks the reply's status, reads the
// body where one is expected, and ends by handing the result or the error to the callback. Save
// and list name the user in a JSON body, while get and remove put the user id and timestamp in the
// path. The chains use the impl and the session's impl without owning them, so both must outlive
// every operation in progress.
const char* const fetch_without_user_text = "Must be authenticated before you can get a backup!";

// The endpoints of the backup service; fixed once built.
struct Endpoints {
    std::string baseUri;
    std::string deletePath;
    std::string fetchPath;
    std::string listPath;
    std::string savePath;
};

// The user id as one path segment: percent-encoded, so that "/", "?", "#" or a dot segment in it
// cannot change which resource the request names.
std::string path_segment(const std::string& text)
{
    std::string encoded = web::uri::encode_data_string(text);
    // Percent-encoding leaves dots as they are, so a text made up only of dots is rewritten by
    // hand: ".." becomes "%2E%2E", while "a.b" is left unchanged.
    if (!encoded.empty() && std::all_of(encoded.begin(), encoded.end(), [](char c) { return c == '.'; })) {
        std::string dots;
        for (std::size_t i = 0; i < encoded.size(); ++i) {
            dots += "%2E";
        }
        encoded = dots;
    }
    return encoded;
}

// `path`, then the user id (none when empty) and the timestamp, each after exactly one "/".
std::string backup_path(std::string path, const std::string& userId, std::uint64_t timestamp)
{
    // For example, "/vael-backup/backup" with user "a/b" and timestamp 17 gives
    // "/vael-backup/backup/a%2Fb/17". The number's text is never empty, so only the user id can be
    // skipped, which gives "/vael-backup/backup/17".
    for (const std::string& segment : { path_segment(userId), std::to_string(timestamp) }) {
        if (segment.empty()) {
            continue;
        }
        if (path.empty() || path.back() != '/') {
            path += '/';
        }
        path += segment;
    }
    return path;
}

} // namespace

// Save and list do all their work inside tasks, so even a missing user is reported through the
// chain. Get and remove ask for their client on the calling thread and therefore need a separate
// catch for a failure at the start.
class VaelBackup::impl {
public:
    impl(EnvironmentType environmentType, Session::impl& session)
        : m_endpoints(make_env(environmentType))
        , m_session(session)
    {
    }

    static Endpoints make_env(EnvironmentType environmentType)
    {
        // The values are matched to the fields by position: base, delete, fetch, list, save. All
        // are strings, so a swapped pair would still compile. Delete and fetch share one path and
        // are told apart by the HTTP method.
        return Endpoints { base_uri(environmentType), "/vael-backup/backup", "/vael-backup/backup",
            "/vael-backup/list", "/vael-backup/save" };
    }

    // Throws when nobody is signed in. list() calls it inside a task, which turns the exception
    // into the callback's error.
    value createListBody(const std::string& productFamily, std::uint64_t nextTimestamp) const
    {
        const auto user = m_session.currentUser();
        if (!user) {
            throw std::runtime_error("Must be authenticated before you can get the list of backups!");
        }
        value body = value::object();
        body["user-id"] = value::string(user->username);
        body["product-family"] = value::string(productFamily);
        body["next-timestamp"] = value::number(nextTimestamp);
        return body;
    }

    void save(Item item, std::unique_ptr<std::istream> data, SaveCallback callback)
    {
        // The stream pointer is wrapped in a shared_ptr because a task's function must be copyable
        // and a unique_ptr is not.
        auto stream = std::make_shared<std::unique_ptr<std::istream>>(std::move(data));
        // Reading and encoding happen on the pool, so the caller is not held up by a large backup.
        // A null stream fails this task and so reaches the callback instead of being thrown at the
        // caller.
        pplx::create_task([stream] {
            if (!*stream) {
                throw std::invalid_argument("VaelBackup::save: no backup data");
            }
            std::ostringstream text;
            base64_encode(**stream, text);
            return text.str();
        })
            .then([this, item = std::move(item)](pplx::task<std::string> encoded) {
                // The user check comes first, so a failed read shows only when signed in.
                const auto user = m_session.currentUser();
                if (!user) {
                    throw std::runtime_error("Must be authenticated before you can save a backup!");
                }
                value body = value::object();
                body["user-id"] = value::string(user->username);
                body["title"] = value::string(item.title);
                body["product-family"] = value::string(item.productFamily);
                // This step takes the task, not its value, so it runs even after a failed read;
                // get() rethrows that failure here, and the request is then never sent.
                body["data"] = value::string(encoded.get());
                return body;
            })
            .then([this](value body) {
                return request(web::http::methods::POST, m_endpoints.savePath, std::move(body))
                    .then([](web::http::http_response reply) {
                        // A save succeeds with 204 and no body is read, whereas list and get
                        // expect 200 and then parse JSON.
                        expect_status(reply, web::http::status_codes::NoContent);
                    });
            })
            .then([callback = std::move(callback)](pplx::task<void> finished) mutable {
                invoke_guarded("backup save", callback, failure_of(finished));
            });
    }

    void list(std::string productFamily, std::uint64_t nextTimestamp, ListCallback callback)
    {
        using Page = std::pair<std::vector<Item>, std::uint64_t>;
        pplx::create_task([this, productFamily = std::move(productFamily), nextTimestamp] {
            return createListBody(productFamily, nextTimestamp);
        })
            .then([this](value body) {
                return request(web::http::methods::POST, m_endpoints.listPath, std::move(body))
                    .then([](web::http::http_response reply) {
                        expect_status(reply, web::http::status_codes::OK);
                        return reply.extract_json();
                    });
            })
            .then([](value reply) {
                BackupPage read = read_backup_page(reply);
                // A task carries a single value, so the items and the next timestamp travel
                // together as a pair and are split again for the callback.
                return Page { std::move(read.items), read.nextTimestamp };
            })
            .then([callback = std::move(callback)](pplx::task<Page> finished) mutable {
                Page page;
                std::exception_ptr error;
                // Only get() is inside the try block. The callback is called after it, so the
                // chain's error and anything the callback does stay apart.
                try {
                    page = finished.get();
                } catch (...) {
                    error = std::current_exception();
                }
                if (error) {
                    invoke_guarded("backup list", callback, error, std::vector<Item> {}, std::uint64_t { 0 });
                } else {
                    invoke_guarded("backup list", callback, nullptr, std::move(page.first), page.second);
                }
            });
    }

    void get(std::uint64_t timestamp, GetCallback callback)
    {
        // Carries the decoded bytes as a string because a task's result must be copyable, which a
        // unique_ptr to a stream is not. The stream is built in the last step.
        struct Fetched {
            Item item;
            std::string bytes;
        };
        const auto failed = [](GetCallback& target, std::exception_ptr error) {
            invoke_guarded(
                "backup fetch", target, std::move(error), Item {}, std::unique_ptr<std::istream>());
        };
        pplx::task<web::http::http_response> sent;
        try {
            // A throw here comes before any request exists. The callback has not been moved yet,
            // so it can be called directly, on the calling thread and before get() returns.
            sent = userRequest(web::http::methods::GET, m_endpoints.fetchPath, timestamp);
        } catch (...) {
            failed(callback, std::current_exception());
            // `sent` is still an empty task at this point, and attaching a continuation to one
            // would throw.
            return;
        }
        sent.then([](web::http::http_response reply) {
                expect_status(reply, web::http::status_codes::OK);
                return reply.extract_json();
            })
            .then([](value reply) {
                // The data is read before the item, so if both would fail, the data's error is the
                // one reported.
                std::string bytes = read_backup_data(reply);
                return Fetched { read_backup_item(reply), std::move(bytes) };
            })
            .then([callback = std::move(callback), failed](pplx::task<Fetched> finished) mutable {
                std::unique_ptr<std::istream> stream;
                Item item;
                try {
                    Fetched fetched = finished.get();
                    item = std::move(fetched.item);
                    // Stays inside the try block so that a failed allocation is reported like any
                    // other fetch error.
                    stream = std::make_unique<std::istringstream>(std::move(fetched.bytes));
                } catch (...) {
                    failed(callback, std::current_exception());
                    return;
                }
                invoke_guarded("backup fetch", callback, nullptr, std::move(item), std::move(stream));
            });
    }

    // Follows the same pattern as get(): a failure at the start is reported on the calling thread,
    // a later one from the chain's last step. Success is 204, with nothing to read.
    void remove(std::uint64_t timestamp, RemoveCallback callback)
    {
        pplx::task<web::http::http_response> sent;
        try {
            sent = userRequest(web::http::methods::DEL, m_endpoints.deletePath, timestamp);
        } catch (...) {
            invoke_guarded("backup delete", callback, std::current_exception());
            return;
        }
        sent.then([](web::http::http_response reply) {
                expect_status(reply, web::http::status_codes::NoContent);
            })
            .then([callback = std::move(callback)](pplx::task<void> finished) mutable {
                invoke_guarded("backup delete", callback, failure_of(finished));
            });
    }

private:
    // A fetch or delete of the current user's backup at `timestamp`. The client is asked for on the
    // calling thread, so a missing token throws here; a missing user fails the task.
    pplx::task<web::http::http_response> userRequest(
        web::http::method method, const std::string& path, std::uint64_t timestamp)
    {
        return m_session.authState()
            .makeClient(m_endpoints.baseUri, true)
            .then([this, method, path, timestamp](AuthorizedClient authorized) {
                // The path is built only once the client is ready, so it names whoever is the
                // current user at that moment. The null value means the request has no body.
                return send(std::move(authorized), method, userPath(path, timestamp), value());
            });
    }

    // The fetch or delete path of the current user's backup; throws without a current user.
    std::string userPath(const std::string& path, std::uint64_t timestamp) const
    {
        const auto user = m_session.currentUser();
        if (!user) {
            throw std::runtime_error(fetch_without_user_text);
        }
        return backup_path(path, user->username, timestamp);
    }

    // Sends one request with an ID-token client; `body` null sends none.
    pplx::task<web::http::http_response> request(web::http::method method, std::string path, value body)
    {
        // Path and body are moved into the continuation because the request is sent only after the
        // client arrives, when this function has already returned.
        return m_session.authState()
            .makeClient(m_endpoints.baseUri, true)
            .then([this, method, path = std::move(path), body = std::move(body)](
                      AuthorizedClient client) { return send(std::move(client), method, path, body); });
    }

    static pplx::task<web::http::http_response> send(
        AuthorizedClient client, web::http::method method, const std::string& path, const value& body)
    {
        auto http = std::make_shared<web::http::client::http_client>(client.baseUri, client.config);
        web::http::http_request message(method);
        // The path is relative; the HTTP client resolves it against the base URI it was created
        // with.
        message.set_request_uri(path);
        // Null is the marker for "no body", as get and remove pass it. Setting a JSON value also
        // sets the content type to application/json.
        if (!body.is_null()) {
            message.set_body(body);
        }
        // The continuation passes the reply on unchanged; it is there to hold `http` until the
        // whole reply has arrived.
        return whole_reply(http->request(message)).then([http](web::http::http_response reply) {
            return reply;
        });
    }

    const Endpoints m_endpoints;
    // Not owned: it belongs to the Session given to the constructor.
    Session::impl& m_session;
};

// Reaches the session's private impl as its friend and keeps a reference to it, so the session
// must outlive this object. The environment is read once, here, and fixes the endpoints.
VaelBackup::VaelBackup(Session& session)
    : m_impl(std::make_unique<impl>(session.environment(), *session.m_impl))
{
}

VaelBackup::~VaelBackup() = default;

void VaelBackup::save(Item item, std::unique_ptr<std::istream> data, SaveCallback callback)
{
    // Ownership of the stream passes to the chain, so the caller cannot use it afterwards.
    m_impl->save(std::move(item), std::move(data), std::move(callback));
}

void VaelBackup::list(std::string productFamily, std::uint64_t nextTimestamp, ListCallback callback)
{
    m_impl->list(std::move(productFamily), nextTimestamp, std::move(callback));
}

void VaelBackup::get(std::uint64_t timestamp, GetCallback callback)
{
    m_impl->get(timestamp, std::move(callback));
}

void VaelBackup::remove(std::uint64_t timestamp, RemoveCallback callback)
{
    m_impl->remove(timestamp, std::move(callback));
}

} // namespace qoru::connect::vael
