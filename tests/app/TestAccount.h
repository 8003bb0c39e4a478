// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An account model's surroundings for tests against the local cloud services: an in-memory
// keychain, no warning box, and a browser that follows the local sign-in page's redirect.
#include "app/BrowserLauncher.h"
#include "app/TalsenConnect.h"
#include "cloud/ClientConfig.h"
#include "platform/MemoryKeychainBackend.h"

#include <cpprest/http_client.h>

#include <memory>
#include <string>

namespace qoru::vael::ui::testing {

// Asks the local sign-in page for its redirect, as a browser would, and keeps it for the test to
// hand to TalsenConnect::authenticate.
class RedirectingBrowser final : public BrowserLauncher {
public:
    bool open(const std::string& url) override
    {
        web::http::client::http_client client(url, connect::make_client_config());
        const auto reply = client.request(web::http::methods::GET).get();
        const auto location = reply.headers().find("Location");
        redirect = location == reply.headers().end() ? std::string() : location->second;
        return true;
    }
    std::string redirect;
};

// The headless surroundings; `browser` is set to the redirecting browser they own.
inline TalsenConnect::Desktop headless_desktop(RedirectingBrowser*& browser)
{
    TalsenConnect::Desktop desktop;
    desktop.keychain = std::make_shared<keychain::MemoryKeychainBackend>();
    auto redirecting = std::make_unique<RedirectingBrowser>();
    browser = redirecting.get();
    desktop.browser = std::move(redirecting);
    desktop.warningBox = [](const std::string&, const std::string&) {};
    return desktop;
}

} // namespace qoru::vael::ui::testing
