// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/StringUtil.h"
#include "device_types/PresetName.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qoru::vael::interface {

/// The preset names of the VX amplifiers: an amp name of 16 characters shown as two lines of 8,
/// upper-case on the amplifier, title-case in the editor.
class PresetNameVX : public PresetName {
public:
    PresetNameVX() = default;
    PresetNameVX(std::string displayName, std::string ampName)
        : PresetName(std::move(displayName), std::move(ampName))
    {
    }
    /// Takes both names of any rule set; the copy follows the VX rules.
    PresetNameVX(const PresetName& other)
        : PresetName(other.displayName(), other.ampName())
    {
    }
    PresetNameVX(const PresetNameVX&) = default;
    PresetNameVX& operator=(const PresetNameVX&) = default;
    ~PresetNameVX() override = default;

    int numberOfFields() const override { return 2; }
    int maxCharactersPerField() const override { return kAmpNameLength / numberOfFields(); }
    std::string allowedCharactersPerField() const override
    {
        return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz 0123456789";
    }

    std::vector<std::string> ampNameByFields() const override { return nameByFields(ampName()); }

    /// The amp name's fields in title case (cut from the amp name, not from the display name).
    std::vector<std::string> displayNameByFields() const override
    {
        std::vector<std::string> fields = nameByFields(ampName());
        for (std::string& field : fields) {
            field = qoru::string::to_title_case(field);
        }
        return fields;
    }

    /// Each field trimmed and padded with spaces to 8 characters, then joined: two fields give 16
    /// characters. A trimmed field longer than 8 characters is cut to 8, so the name keeps its
    /// length (the editor field never lets more through).
    std::string fieldsToAmpName(const std::vector<std::string>& fields) const override
    {
        const auto width = static_cast<std::size_t>(maxCharactersPerField());
        std::string result;
        for (const std::string& field : fields) {
            std::string trimmed
                = qoru::string::strip_leading_whitespace(qoru::string::strip_trailing_whitespace(field));
            trimmed.resize(std::min(trimmed.size(), width));
            result
                += qoru::string::add_trailing_whitespace(trimmed, static_cast<int>(width - trimmed.size()));
        }
        return result;
    }

    std::unique_ptr<PresetName> clone() const override { return std::make_unique<PresetNameVX>(*this); }

    /// The name cut into numberOfFields() consecutive pieces of maxCharactersPerField() characters;
    /// a piece at the end of a shorter name is shorter, a piece wholly beyond its end is empty, and
    /// characters past the 16th are dropped. Always numberOfFields() pieces.
    std::vector<std::string> nameByFields(const std::string& name) const
    {
        const auto width = static_cast<std::size_t>(maxCharactersPerField());
        std::vector<std::string> fields;
        for (int i = 0; i < numberOfFields(); ++i) {
            const std::size_t start = static_cast<std::size_t>(i) * width;
            fields.push_back(start < name.size() ? name.substr(start, width) : std::string());
        }
        return fields;
    }

    /// A name whose amp name is `ampName` unchanged and whose display name is its words in title
    /// case ("VH", "ZZ" and "OD" exempt), one space apart. Words are split at every ASCII white
    /// space and punctuation character. With `split` set, a 16-character amp name is split between
    /// its two halves first, so they never run together into one word.
    static std::unique_ptr<PresetNameVX> fromAmpName(std::string ampName, bool split)
    {
        std::string work = ampName;
        if (split && work.size() == static_cast<std::size_t>(kAmpNameLength)) {
            work.insert(work.begin() + kAmpNameLength / 2, '\n');
        }
        std::string display;
        for (const std::string& word : words(work)) {
            if (!display.empty()) {
                display += ' ';
            }
            display += is_title_case_exempt(word) ? word : qoru::string::to_title_case(word);
        }
        return std::make_unique<PresetNameVX>(std::move(display), std::move(ampName));
    }

    /// A name whose display name is `displayName` unchanged and whose amp name is it without
    /// non-ASCII bytes, upper-cased, cut or padded with spaces to 16 characters.
    static std::unique_ptr<PresetNameVX> fromDisplayName(std::string displayName)
    {
        std::string amp = qoru::string::to_upper_case(qoru::string::strip_non_ascii(displayName));
        amp.resize(static_cast<std::size_t>(kAmpNameLength), ' ');
        return std::make_unique<PresetNameVX>(std::move(displayName), std::move(amp));
    }

    /// Length of a VX amp name.
    static constexpr int kAmpNameLength = 16;

private:
    // The POSIX locale's white space and punctuation; bytes of 0x80 and above are neither, so the
    // bytes of a UTF-8 character stay inside their word.
    static bool isSeparator(char c)
    {
        const auto b = static_cast<unsigned char>(c);
        const bool space = b == ' ' || (b >= '\t' && b <= '\r');
        const bool punct = (b >= '!' && b <= '/') || (b >= ':' && b <= '@') || (b >= '[' && b <= '`')
            || (b >= '{' && b <= '~');
        return space || punct;
    }

    static std::vector<std::string> words(const std::string& text)
    {
        std::vector<std::string> result;
        std::string current;
        for (const char c : text) {
            if (isSeparator(c)) {
                if (!current.empty()) {
                    result.push_back(std::move(current));
                    current.clear();
                }
            } else {
                current += c;
            }
        }
        if (!current.empty()) {
            result.push_back(std::move(current));
        }
        return result;
    }

    static bool is_title_case_exempt(const std::string& word)
    {
        static const std::unordered_map<std::string, bool> whitelist { { "VH", true }, { "ZZ", true },
            { "OD", true } };
        return whitelist.find(word) != whitelist.end();
    }
};

} // namespace qoru::vael::interface
