// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/StringUtil.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qoru::vael::interface {

/// A preset's two names: the display name the editor shows and the user types, and the amp name the
/// amplifier stores and shows on its own screen. This base describes an amplifier whose amp name is
/// one field; PresetNameVX is the two-line rule set of the VX amplifiers.
///
/// Plain value: copyable, no validation, no locking (use from one thread at a time).
class PresetName {
public:
    PresetName() = default;
    /// Takes both names as they are; nothing is converted or checked.
    PresetName(std::string displayName, std::string ampName)
        : displayName_(std::move(displayName))
        , ampName_(std::move(ampName))
    {
    }
    PresetName(const PresetName&) = default;
    PresetName& operator=(const PresetName&) = default;
    virtual ~PresetName() = default;

    virtual const std::string& displayName() const { return displayName_; }
    virtual const std::string& ampName() const { return ampName_; }

    /// The amp name without leading and trailing white space.
    virtual std::string ampNameWhitespaceTrimmed() const
    {
        return qoru::string::strip_leading_whitespace(qoru::string::strip_trailing_whitespace(ampName()));
    }

    /// How many fields (lines on the amplifier's screen) the amp name is cut into.
    virtual int numberOfFields() const { return 1; }
    /// How many characters one field holds.
    virtual int maxCharactersPerField() const { return 31; }
    /// Every character a field may hold.
    virtual std::string allowedCharactersPerField() const
    {
        return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz '_0123456789";
    }

    /// The amp name as its fields.
    virtual std::vector<std::string> ampNameByFields() const { return { ampName() }; }
    /// The fields as the editor shows them.
    virtual std::vector<std::string> displayNameByFields() const { return { displayName() }; }
    /// The amp name built from edited fields: each field followed by one space, the last included.
    virtual std::string fieldsToAmpName(const std::vector<std::string>& fields) const
    {
        std::string result;
        for (const std::string& field : fields) {
            result += field;
            result += ' ';
        }
        return result;
    }

    /// A copy of the same rule set (the dynamic type is kept), for owners that copy names.
    virtual std::unique_ptr<PresetName> clone() const { return std::make_unique<PresetName>(*this); }

private:
    std::string displayName_;
    std::string ampName_;
};

} // namespace qoru::vael::interface
