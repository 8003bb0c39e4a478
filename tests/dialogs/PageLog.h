// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A browser for the dialog suites: records every page it is asked to open, in a list the test
// keeps (so it outlives whoever owns the launcher).
#include "app/BrowserLauncher.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qoru::vael::ui::testing {

class PageLog final : public BrowserLauncher {
public:
    explicit PageLog(std::shared_ptr<std::vector<std::string>> pages)
        : pages_(std::move(pages))
    {
    }
    bool open(const std::string& url) override
    {
        pages_->push_back(url);
        return true;
    }

private:
    std::shared_ptr<std::vector<std::string>> pages_;
};

} // namespace qoru::vael::ui::testing
