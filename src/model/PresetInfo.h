// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/PresetName.h"
#include "model/ISerializable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qoru::vael::model {

/// A preset's header: its name, product id, author, times, tempo and ids. Read from and written to
/// the "info" object of a preset document: {"displayName" (the amplifier's 16-character form),
/// "product_id" ("brantor-vx" or "dravik-vx"), "author", "timestamp", "created_at" (seconds since
/// 1970), "bpm" (optional when reading), "preset_id", "source_id", "is_factory_default"}.
///
/// A new info has no name, empty strings, zeros and false. Copies own their own name object; a copy
/// or an assignment from an info without a name has no name either. Plain value, no locking.
class PresetInfo : public qoru::ISerializable {
public:
    PresetInfo() = default;
    PresetInfo(const PresetInfo& other);
    PresetInfo& operator=(const PresetInfo& other);
    PresetInfo(PresetInfo&&) noexcept = default;
    PresetInfo& operator=(PresetInfo&&) noexcept = default;
    ~PresetInfo() override = default;

    /// The name's display form; empty without a name.
    const std::string& displayName() const;
    /// The name's amplifier form; empty without a name.
    const std::string& ampName() const;
    /// The name, or a shared empty name when there is none.
    const interface::PresetName& presetName() const;
    bool hasName() const { return name_ != nullptr; }

    const std::string& productId() const { return productId_; }
    const std::string& author() const { return author_; }
    const std::string& presetId() const { return presetId_; }
    const std::string& sourceId() const { return sourceId_; }
    std::int64_t timestamp() const { return timestamp_; }
    std::int64_t createdAt() const { return createdAt_; }
    std::int64_t bpm() const { return bpm_; }
    bool isFactoryDefault() const { return factoryDefault_; }

    /// Sets "info" on the whole document `document`; "bpm" is always written.
    void serialize(nlohmann::json& document) const override;
    /// Reads document["info"]. Every key but "bpm" is required; a missing key, a value of the wrong
    /// type, a number that does not fit a signed 64-bit integer or a product id of no VX family
    /// throws (std::runtime_error naming the key, or "No support for non VX preset names!"), and
    /// the info is then unchanged. Without "bpm" the tempo keeps its value.
    void deserialize(const nlohmann::json& document) override;

    /// Builds the name from the amplifier form `displayName` for `productId`: a VX name for
    /// "brantor-vx" and "dravik-vx"; any other product id throws std::runtime_error
    /// "No support for non VX preset names!" and keeps the old name.
    void deserializeName(const std::string& displayName, const std::string& productId);

protected:
    std::unique_ptr<interface::PresetName> name_;
    std::string productId_;
    std::string author_;
    std::int64_t timestamp_ = 0;
    std::int64_t createdAt_ = 0;
    std::int64_t bpm_ = 0;
    std::string presetId_;
    std::string sourceId_;
    bool factoryDefault_ = false;
};

} // namespace qoru::vael::model
