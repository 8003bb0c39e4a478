// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ParameterModelList.h"

namespace qoru::vael::model {

/// A two-state switch over two items whose value travels as a bool: item index 1 is true.
/// The bypass parameter is one, with items "ON" (index 0, not bypassed) and "OFF".
class ParameterModelListBool : public ParameterModelList {
public:
    using ParameterModelList::value;

    ParameterModelListBool() = default;
    explicit ParameterModelListBool(const std::vector<std::string>& items);
    explicit ParameterModelListBool(const nlohmann::json& entry);
    ParameterModelListBool(const ParameterModelListBool&) = default;
    ParameterModelListBool& operator=(const ParameterModelListBool&) = default;

    /// values[control id] = valueBool() as a JSON boolean.
    void serializeValue(nlohmann::json& out) const override;
    /// value(bool) of values[control id] when present; when absent from a non-empty object, logs
    /// the missing id and the values and changes nothing. A non-boolean throws type_error.
    void deserializeValue(const nlohmann::json& values) override;

    ParameterType type() const override;
    bool valueBool() const override;
    bool convertNormalizedToValueBool(double n) const override;
    /// 1 for true and 0 for false: the knob positions that convertNormalizedToValueBool reads back.
    double convertBoolDisplayValueToNormalized(bool b) const override;
    /// false selects index 0, true the last item.
    void value(bool b) override;
};

} // namespace qoru::vael::model
