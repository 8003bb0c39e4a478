// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

namespace qoru::vael::ui::spec {

// A page of the maker's web site, named by its path. The site itself is a setting, so a page
// becomes an address only together with it.
struct WebPage {
    // Begins with "/".
    std::string_view path;

    // The page on `site` ("https://host" or "https://host:port", without a trailing slash).
    juce::URL on(const juce::String& site) const
    {
        return juce::URL(site + juce::String::fromUTF8(path.data(), static_cast<int>(path.size())));
    }
};

inline constexpr WebPage support_page { "/VaelSupport" };
inline constexpr WebPage registration_page { "/" };
inline constexpr WebPage privacy_page { "/pages/privacy" };

} // namespace qoru::vael::ui::spec
