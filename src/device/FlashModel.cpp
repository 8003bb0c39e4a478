// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/FlashModel.h"

#include <array>

namespace qoru {

namespace {

using vael::interface::DeviceSpecificModel;

// Maps amplifier models to their firmware-update product ids and names through one constant table.
// Lookups by model accept either value of a row and answer from that row, while lookups by product
// id compare only the update id.
struct Row {
    DeviceSpecificModel normal;
    DeviceSpecificModel update;
    std::uint16_t updateProductId;
    std::string_view name;
};

// The first matching row wins, so no model value or product id may appear in two rows. A new model
// also needs the array size raised.
constexpr std::array<Row, 4> rows { {
    { DeviceSpecificModel::BrantorVX25, DeviceSpecificModel::BrantorVX25Update, 0x33, "Brantor VX25" },
    { DeviceSpecificModel::BrantorVX40s, DeviceSpecificModel::BrantorVX40sUpdate, 0x45, "Brantor VX40s" },
    { DeviceSpecificModel::BrantorVX50, DeviceSpecificModel::BrantorVX50Update, 0x35, "Brantor VX50" },
    { DeviceSpecificModel::DravikVX25, DeviceSpecificModel::DravikVX25Update, 0x34, "Dravik VX25" },
} };

const Row* find(DeviceSpecificModel model)
{
    for (const auto& row : rows)
        if (row.normal == model || row.update == model)
            return &row;
    return nullptr;
}

} // namespace

std::optional<DeviceSpecificModel> FlashModel::normalise(DeviceSpecificModel model)
{
    if (const Row* row = find(model))
        return row->normal;
    return std::nullopt;
}

// For example, 0x45 gives BrantorVX40s, the normal value, which can be compared directly with a
// result of normalise.
std::optional<DeviceSpecificModel> FlashModel::forUpdateProductId(std::uint16_t productId)
{
    for (const auto& row : rows)
        if (row.updateProductId == productId)
            return row.normal;
    return std::nullopt;
}

std::string_view FlashModel::name(DeviceSpecificModel model)
{
    if (const Row* row = find(model))
        return row->name;
    return "unknown amplifier";
}

} // namespace qoru
