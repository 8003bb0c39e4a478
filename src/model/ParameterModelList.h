// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ParameterModelBase.h"

#include <string>
#include <vector>

namespace qoru::vael::model {

/// A selector: the stored value is one item of a fixed list of texts, the knob position is the
/// item's index scaled to [0, 1] (index / (item count - 1)), and the display may show a second
/// list of texts ("remap", entry i shows item i) and a third in the minimized view.
///
/// A definition's lists are checked when read: at least one item, and each display list exactly
/// as long as the items (std::invalid_argument otherwise), so no lookup can leave the lists.
class ParameterModelList : public ParameterModelBase {
public:
    using ParameterModelBase::value;

    /// One item, "empty".
    ParameterModelList();
    explicit ParameterModelList(const std::vector<std::string>& items);
    explicit ParameterModelList(const nlohmann::json& entry);
    ParameterModelList(const ParameterModelList&) = default;
    ParameterModelList& operator=(const ParameterModelList&) = default;

    /// The base keys, then "listItems" (optional array of strings; "false", "true" when absent),
    /// "remap" → "listItems" and "remapMinimized" → "listItems" (required inside each). Leaves the
    /// value and the index alone.
    void deserialize(const nlohmann::json& entry) override;

    /// values[control id] = the item text.
    void serializeValue(nlohmann::json& out) const override;
    /// value(text) of values[control id] when present; when absent from a non-empty object, logs
    /// the missing id and changes nothing. A non-string value throws the JSON library's type_error.
    void deserializeValue(const nlohmann::json& values) override;

    ParameterType type() const override;

    double normalizedValue() const override;
    /// Selects the item convertNormalizedToValueInt(n).
    void normalizedValue(double n) override;

    float valueFloat() const override;
    int valueInt() const override;
    std::string valueString() const override;
    bool valueBool() const override;

    /// (item count - 1) * clamp01(n), in float.
    float convertNormalizedToValueFloat(double n) const override;
    /// That float taken to the nearest index, halves away from zero.
    int convertNormalizedToValueInt(double n) const override;
    std::string convertNormalizedToValueString(double n) const override;
    bool convertNormalizedToValueBool(double n) const override;

    /// The position of the display item that equals the text, white space around and case
    /// ignored; empty without a remap or when no display item matches (items are never compared).
    std::optional<double> convertStringDisplayValueToNormalized(const std::string& s) const override;

    float displayValueFloat() const override;
    int displayValueInt() const override;
    std::string displayValueString() const override;
    float displayValueMinimizedFloat() const override;
    int displayValueMinimizedInt() const override;
    std::string displayValueMinimizedString() const override;

    int numSteps() const override;

    /// The value becomes `s` exactly as given; the index its position among the items, 0 when it
    /// is not one (the text is kept and written as it is).
    void value(const std::string& s) override;
    void value(bool b) override;

    virtual std::string value() const;
    virtual std::string displayValue() const;
    /// With a remap, selects the first display item equal to d (index 0 when none is); otherwise
    /// value(d).
    virtual void displayValue(std::string d);
    virtual std::string displayValueMinimized() const;
    virtual void displayValueMinimized(std::string d);

    const std::vector<std::string>& values() const { return m_entries->items; }
    const std::vector<std::string>& displayValues() const { return m_entries->displayItems; }
    const std::vector<std::string>& displayValuesMinimized() const
    {
        return m_entries->minimizedDisplayItems;
    }

    int index() const { return m_index; }
    /// Selects item i; an i outside the items is limited to them.
    void index(int i);
    /// The position of the first entry equal to s, 0 when none is.
    int indexInList(const std::vector<std::string>& list, const std::string& s) const;

private:
    static const std::string& itemAt(const std::vector<std::string>& list, int i);

    // The entries and their display forms; shared with every copy (see SharedDefinition).
    struct Entries {
        std::vector<std::string> items { "empty" };
        std::vector<std::string> displayItems;
        std::vector<std::string> minimizedDisplayItems;
    };

    std::string m_value;
    int m_index = 0;
    SharedDefinition<Entries> m_entries;
};

} // namespace qoru::vael::model
