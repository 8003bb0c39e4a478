// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloud/Environment.h"

#include <cpprest/json.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace qoru::connect::vael {

/// "desktop": the platform this editor reports to the firmware catalogue.
std::string platfrom_as_string();

/// The catalogue request body: "product-family", "platform", "app-name" ("vael") and "app-version".
web::json::value create_firmware(const std::string& productFamily, const std::string& appVersion);

/// The product API's firmware catalogue: which firmware versions the service supports for a product
/// family and a version of this application. Needs no sign-in. Holds no mutable state; a query started
/// goes on when this object goes.
class VaelFirmware {
public:
    /// (error, minimum firmware, maximum firmware): null and the two versions ("" for one the reply
    /// lacks or gives as no string), or the error and two empty texts.
    using Callback = std::function<void(std::exception_ptr, std::string, std::string)>;

    /// Throws std::logic_error "Unknown environment type!" for an invalid type.
    explicit VaelFirmware(EnvironmentType environmentType);
    ~VaelFirmware();
    VaelFirmware(const VaelFirmware&) = delete;
    VaelFirmware& operator=(const VaelFirmware&) = delete;

    /// Posts the query and returns at once; `callback` is called exactly once on a thread of the HTTP
    /// library's pool. A status other than 200 fails with "Request did not succeed. <code> <reason>",
    /// a reply not declared or formed as JSON with the HTTP library's error. A callback that throws is
    /// logged and not called again.
    void firmware(std::string productFamily, std::string appVersion, Callback callback);

    struct impl;

private:
    std::unique_ptr<impl> m_impl;
};

} // namespace qoru::connect::vael
