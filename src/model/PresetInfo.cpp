// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PresetInfo.h"

#include "device_types/PresetNameVX.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace qoru::vael::model {

namespace {

// The result refers into the given JSON, which must outlive it. A key that is present but null
// counts as found, and the type check that follows rejects it.
const nlohmann::json& require(const nlohmann::json& info, const char* key)
{
    const auto found = info.find(key);
    if (found == info.end()) {
        throw std::runtime_error(std::string("PresetInfo::deserialize missing \"") + key + "\"");
    }
    return *found;
}

std::string readString(const nlohmann::json& info, const char* key)
{
    const nlohmann::json& value = require(info, key);
    // Checking the type first makes a wrong one a std::runtime_error that names the key, the same
    // kind of error as a missing key.
    if (!value.is_string()) {
        throw std::runtime_error(std::string("PresetInfo::deserialize \"") + key + "\" is not a string");
    }
    return value.get<std::string>();
}

// Any JSON number; fractions are cut toward zero. A number beyond the signed 64-bit range is
// refused rather than converted, which would be undefined.
std::int64_t readInteger(const nlohmann::json& value, const char* key)
{
    if (value.is_number_integer()) {
        // Unsigned numbers also count as integers in the JSON library, so they need their own
        // upper limit: 9223372036854775807 passes and 9223372036854775808 is refused. Signed
        // values fit as they are.
        if (value.is_number_unsigned()
            && value.get<std::uint64_t>()
                > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw std::runtime_error(std::string("PresetInfo::deserialize \"") + key + "\" is out of range");
        }
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        // Cutting first means the range test sees the number that will be converted: 120.9 becomes
        // 120 and -3.7 becomes -3. The negated test below also refuses NaN, for which both
        // comparisons are false.
        const double d = std::trunc(value.get<double>());
        // 2^63 is exactly representable; every double below it and at or above -2^63 fits.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) {
            throw std::runtime_error(std::string("PresetInfo::deserialize \"") + key + "\" is out of range");
        }
        return static_cast<std::int64_t>(d);
    }
    throw std::runtime_error(std::string("PresetInfo::deserialize \"") + key + "\" is not a number");
}

// Gives the name accessors something lasting to refer to while there is no name.
const std::string kEmpty;

} // namespace

// The name is held by pointer, so it is cloned to give each object its own. The members are listed
// by hand: a new field must be added here, or copies, including the one deserialize() works on,
// would lose its value.
PresetInfo::PresetInfo(const PresetInfo& other)
    : name_(other.name_ ? other.name_->clone() : nullptr)
    , productId_(other.productId_)
    , author_(other.author_)
    , timestamp_(other.timestamp_)
    , createdAt_(other.createdAt_)
    , bpm_(other.bpm_)
    , presetId_(other.presetId_)
    , sourceId_(other.sourceId_)
    , factoryDefault_(other.factoryDefault_)
{
}

PresetInfo& PresetInfo::operator=(const PresetInfo& other)
{
    if (this != &other) {
        // The copy is made before anything is overwritten, so a failing clone leaves this object
        // unchanged. The std::move matters: assigning the plain copy would call this operator
        // again without end.
        PresetInfo copy(other);
        *this = std::move(copy);
    }
    return *this;
}

const std::string& PresetInfo::displayName() const
{
    return name_ ? name_->displayName() : kEmpty;
}

const std::string& PresetInfo::ampName() const
{
    return name_ ? name_->ampName() : kEmpty;
}

const interface::PresetName& PresetInfo::presetName() const
{
    static const interface::PresetName empty;
    return name_ ? *name_ : empty;
}

void PresetInfo::serialize(nlohmann::json& document) const
{
    // Replaces the whole "info" entry, including keys it held before. "displayName" carries
    // ampName(), not displayName(), because deserializeName() rebuilds the name from the amp form.
    document["info"] = {
        { "displayName", ampName() },
        { "product_id", productId_ },
        { "author", author_ },
        { "timestamp", timestamp_ },
        { "created_at", createdAt_ },
        { "bpm", bpm_ },
        { "preset_id", presetId_ },
        { "source_id", sourceId_ },
        { "is_factory_default", factoryDefault_ },
    };
}

void PresetInfo::deserialize(const nlohmann::json& document)
{
    if (!document.is_object()) {
        throw std::runtime_error("PresetInfo::deserialize the document is not an object");
    }
    const nlohmann::json& info = require(document, "info");
    if (!info.is_object()) {
        throw std::runtime_error("PresetInfo::deserialize \"info\" is not an object");
    }
    // Read into a copy and take it over only when everything read, so a bad header changes nothing.
    PresetInfo read(*this);
    const std::string displayName = readString(info, "displayName");
    read.productId_ = readString(info, "product_id");
    // The product id must be read by now, since it decides whether the name can be parsed.
    read.deserializeName(displayName, read.productId_);
    read.author_ = readString(info, "author");
    read.timestamp_ = readInteger(require(info, "timestamp"), "timestamp");
    read.createdAt_ = readInteger(require(info, "created_at"), "created_at");
    // The only optional key. When it is absent the previous tempo stays, because the copy being
    // filled started from this object.
    if (info.contains("bpm")) {
        read.bpm_ = readInteger(info.at("bpm"), "bpm");
    }
    read.presetId_ = readString(info, "preset_id");
    read.sourceId_ = readString(info, "source_id");
    const nlohmann::json& factory = require(info, "is_factory_default");
    if (!factory.is_boolean()) {
        throw std::runtime_error("PresetInfo::deserialize \"is_factory_default\" is not a boolean");
    }
    read.factoryDefault_ = factory.get<bool>();
    *this = std::move(read);
}

void PresetInfo::deserializeName(const std::string& displayName, const std::string& productId)
{
    // Tested before the name is touched. An unsupported product id makes deserialize() fail as a
    // whole, and as the call is made on its working copy, the original keeps its name and the
    // other fields.
    if (productId != "brantor-vx" && productId != "dravik-vx") {
        throw std::runtime_error("No support for non VX preset names!");
    }
    name_ = interface::PresetNameVX::fromAmpName(displayName, true);
}

} // namespace qoru::vael::model
