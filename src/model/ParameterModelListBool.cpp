// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ParameterModelListBool.h"

#include "base/LogEscape.h"

#include <spdlog/spdlog.h>

namespace qoru::vael::model {

ParameterModelListBool::ParameterModelListBool(const std::vector<std::string>& items)
    : ParameterModelList(items)
{
}

ParameterModelListBool::ParameterModelListBool(const nlohmann::json& entry)
    : ParameterModelList(entry)
{
}

void ParameterModelListBool::serializeValue(nlohmann::json& out) const
{
    // The boolean comes from the index, so the item text is not written here, unlike in the base
    // class.
    out[controlId()] = valueBool();
}

void ParameterModelListBool::deserializeValue(const nlohmann::json& values)
{
    if (values.is_object() && values.contains(controlId())) {
        // The bool argument picks the value(bool) overload, which selects an item.
        value(values.at(controlId()).get<bool>());
    } else if (!values.empty()) {
        SPDLOG_ERROR("ParameterModelListBool::deserializeValue missing {} from preset data: {}",
            log_escape(controlId()),
            log_escape(values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
    }
}

ParameterType ParameterModelListBool::type() const
{
    return kParameterListBool;
}

bool ParameterModelListBool::valueBool() const
{
    return index() == 1;
}

bool ParameterModelListBool::convertNormalizedToValueBool(double n) const
{
    // Agrees with the index rounding for two items: 0.5 scales to 0.5, rounds up to index 1 and so
    // reads as true.
    return n >= 0.5;
}

double ParameterModelListBool::convertBoolDisplayValueToNormalized(bool b) const
{
    return b ? 1.0 : 0.0;
}

void ParameterModelListBool::value(bool b)
{
    // Going through the knob position updates index and text together. With items "ON", "OFF",
    // true gives 1 * 1.0 = 1, which selects "OFF".
    normalizedValue(b ? 1.0 : 0.0);
}

} // namespace qoru::vael::model
