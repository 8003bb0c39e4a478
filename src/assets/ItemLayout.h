// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ISerializable.h"

namespace qoru::vael::ui {

// An arrangement of knobs in rows; -1 means unbounded.
class ItemLayout : public qoru::ISerializable {
public:
    ItemLayout(int rows, int rowMax)
        : rows_(rows)
        , rowMax_(rowMax)
    {
    }

    int rows() const { return rows_; }
    // Most knobs per row.
    int rowMax() const { return rowMax_; }
    // rows x rowMax, or -1 when either is unbounded.
    int maxCount() const { return rows_ == -1 || rowMax_ == -1 ? -1 : rows_ * rowMax_; }

    // Writes "rows" and "max".
    void serialize(nlohmann::json& out) const override;
    // Reads "rows" and "max" where present, as integers.
    void deserialize(const nlohmann::json& in) override;

private:
    int rows_;
    int rowMax_;
};

} // namespace qoru::vael::ui
