// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/LoopbackRelay.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace qoru::sim {

namespace {

using boost::asio::ip::tcp;
using ErrorCode = boost::system::error_code;

} // namespace

struct LoopbackRelay::Impl {
    class Connection;

    // Every member below `io` but the counter is used on the relay's thread only (the constructor
    // and the destructor run while that thread is not running or has ended).
    boost::asio::io_context io { 1 };
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work { io.get_executor() };
    tcp::acceptor acceptor { io };
    boost::asio::steady_timer retry { io };
    tcp::endpoint target;
    std::uint16_t port = 0;
    bool entranceClosed = false;
    std::set<std::shared_ptr<Connection>> connections;

    // Connections to the target being made, and those made, for closeEntrance() on another thread.
    std::mutex mutex;
    std::condition_variable connected;
    std::size_t connecting = 0;
    std::size_t handedOn = 0;

    std::thread thread;

    void accept();

    void connectEnded(bool made)
    {
        {
            std::lock_guard lock(mutex);
            --connecting;
            handedOn += made ? 1 : 0;
        }
        connected.notify_all();
    }

    // Runs `step` on the relay's thread and returns once it has run. Never call it on that thread.
    template <typename Step>
    void onRelayThread(Step step)
    {
        std::promise<void> ran;
        std::future<void> done = ran.get_future();
        boost::asio::post(io, [&] {
            step();
            ran.set_value();
        });
        done.wait();
    }
};

// One client's connection and the relay's connection to the target for it. Reading one side and
// writing the other alternate, so each socket has at most one read and one write outstanding.
class LoopbackRelay::Impl::Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Impl& relay, tcp::socket client)
        : relay_(relay)
        , client_(std::move(client))
        , target_(relay.io)
    {
    }

    void start()
    {
        target_.async_connect(relay_.target, [self = shared_from_this()](const ErrorCode& error) {
            self->relay_.connectEnded(!error);
            if (error) {
                self->clientReadEnded_ = true;
                self->endTarget();
                return;
            }
            self->readClient();
            self->readTarget();
        });
    }

    void close()
    {
        ErrorCode ignored;
        client_.close(ignored);
        target_.close(ignored);
    }

private:
    void readClient()
    {
        client_.async_read_some(boost::asio::buffer(upstream_),
            [self = shared_from_this()](const ErrorCode& error, std::size_t size) {
                if (error) {
                    self->clientReadEnded_ = true;
                    self->closeUpstream();
                    self->release();
                    return;
                }
                if (self->upstreamClosed_) {
                    self->readClient();
                    return;
                }
                boost::asio::async_write(self->target_, boost::asio::buffer(self->upstream_.data(), size),
                    [self](const ErrorCode& written, std::size_t) {
                        if (written) {
                            self->closeUpstream();
                        }
                        self->readClient();
                    });
            });
    }

    void readTarget()
    {
        target_.async_read_some(boost::asio::buffer(downstream_),
            [self = shared_from_this()](const ErrorCode& error, std::size_t size) {
                if (error) {
                    self->endTarget();
                    return;
                }
                if (self->clientWriteEnded_) {
                    self->readTarget();
                    return;
                }
                boost::asio::async_write(self->client_, boost::asio::buffer(self->downstream_.data(), size),
                    [self](const ErrorCode& written, std::size_t) {
                        if (written) {
                            // The client is gone: the target hears so and ends the connection.
                            self->clientWriteEnded_ = true;
                            self->closeUpstream();
                        }
                        self->readTarget();
                    });
            });
    }

    // The target hears that nothing more comes, unless the entrance has closed: from then on only the
    // target ends its connections, so none breaks under it while it closes them itself.
    void closeUpstream()
    {
        if (upstreamClosed_) {
            return;
        }
        upstreamClosed_ = true;
        if (!targetEnded_ && !relay_.entranceClosed) {
            ErrorCode ignored;
            target_.shutdown(tcp::socket::shutdown_send, ignored);
        }
    }

    // The target ended the connection (or was never reached): everything it sent has been written
    // to the client, which now hears the end too.
    void endTarget()
    {
        if (targetEnded_) {
            return;
        }
        targetEnded_ = true;
        ErrorCode ignored;
        target_.close(ignored);
        if (!clientWriteEnded_) {
            clientWriteEnded_ = true;
            client_.shutdown(tcp::socket::shutdown_send, ignored);
        }
        release();
    }

    // Once the target has ended and the client sends nothing more, the connection is over.
    void release()
    {
        if (released_ || !targetEnded_ || !clientReadEnded_) {
            return;
        }
        released_ = true;
        ErrorCode ignored;
        client_.close(ignored);
        relay_.connections.erase(shared_from_this());
    }

    Impl& relay_;
    tcp::socket client_;
    tcp::socket target_;
    std::array<char, 16384> upstream_ {};
    std::array<char, 16384> downstream_ {};
    bool upstreamClosed_ = false;
    bool clientReadEnded_ = false;
    bool clientWriteEnded_ = false;
    bool targetEnded_ = false;
    bool released_ = false;
};

void LoopbackRelay::Impl::accept()
{
    acceptor.async_accept([this](const ErrorCode& error, tcp::socket socket) {
        // A connection the system accepted before the entrance closed, taken after: refused.
        if (entranceClosed) {
            ErrorCode ignored;
            socket.close(ignored);
            return;
        }
        if (error) {
            // Out of descriptors, or a client that gave up before it was taken: try again shortly.
            retry.expires_after(std::chrono::milliseconds(10));
            retry.async_wait([this](const ErrorCode& cancelled) {
                if (!cancelled && !entranceClosed) {
                    accept();
                }
            });
            return;
        }
        auto connection = std::make_shared<Connection>(*this, std::move(socket));
        connections.insert(connection);
        {
            std::lock_guard lock(mutex);
            ++connecting;
        }
        connection->start();
        accept();
    });
}

LoopbackRelay::LoopbackRelay(std::uint16_t targetPort)
    : impl_(std::make_unique<Impl>())
{
    const auto loopback = boost::asio::ip::address_v4::loopback();
    impl_->target = tcp::endpoint(loopback, targetPort);
    const tcp::endpoint entrance(loopback, 0);
    impl_->acceptor.open(entrance.protocol());
    impl_->acceptor.bind(entrance);
    impl_->acceptor.listen();
    impl_->port = impl_->acceptor.local_endpoint().port();
    impl_->accept();
    impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
}

LoopbackRelay::~LoopbackRelay()
{
    // With every socket closed, each outstanding operation ends at once, and the thread's run ends
    // once their handlers have run: nothing of the relay runs after the join.
    boost::asio::post(impl_->io, [impl = impl_.get()] {
        impl->entranceClosed = true;
        ErrorCode ignored;
        impl->acceptor.close(ignored);
        impl->retry.cancel();
        for (const auto& connection : impl->connections) {
            connection->close();
        }
        impl->work.reset();
    });
    impl_->thread.join();
}

std::uint16_t LoopbackRelay::port() const
{
    return impl_->port;
}

std::optional<std::size_t> LoopbackRelay::closeEntrance(std::chrono::milliseconds limit)
{
    impl_->onRelayThread([impl = impl_.get()] {
        impl->entranceClosed = true;
        ErrorCode ignored;
        impl->acceptor.close(ignored);
        impl->retry.cancel();
    });
    std::unique_lock lock(impl_->mutex);
    if (!impl_->connected.wait_for(lock, limit, [&] { return impl_->connecting == 0; })) {
        return std::nullopt;
    }
    return impl_->handedOn;
}

} // namespace qoru::sim
