// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ISerializable.h"
#include "model/ParameterType.h"
#include "model/SharedDefinition.h"

#include <optional>
#include <string>

namespace qoru::vael::model {

/// One control of a DSP unit: its definition (one "uiParameters" entry of a unit definition) and
/// its current value, which it converts between three views:
///  - the stored value in the unit's own terms (what the amplifier and the preset document carry),
///  - the knob position, a normalised double in [0, 1] (what the views show and move),
///  - the display value and text shown beside the knob, possibly over a second range ("remap")
///    and a third one for the minimized view ("remapMinimized").
///
/// Copies share the definition's texts, formats and list entries (immutable, see SharedDefinition)
/// and have their own value and node id, so a node's parameters cost little more than their values.
///
/// This base holds the fields every kind shares; its value operations are the neutral answers of
/// a parameter without a value (0, false, empty, setters that ignore their argument), so a setter
/// of the wrong kind is silently dropped by every subclass. Held by std::shared_ptr everywhere.
///
/// Threads: no locking. One thread changes a given object at a time; the const conversions read
/// only the definition and may be used from any thread on an object nobody changes.
class ParameterModelBase : public qoru::ISerializable {
public:
    ParameterModelBase() = default;
    /// Reads the base keys of `entry` (see deserialize).
    explicit ParameterModelBase(const nlohmann::json& entry);
    ParameterModelBase(const ParameterModelBase&) = default;
    ParameterModelBase& operator=(const ParameterModelBase&) = default;
    ~ParameterModelBase() override = default;

    const std::string& controlType() const { return m_texts->controlType; }
    const std::string& controlId() const { return m_texts->controlId; }
    const std::string& displayType() const { return m_texts->displayType; }
    const std::string& nodeId() const { return m_nodeId; }
    const std::string& units() const { return m_texts->units; }
    const std::string& displayName() const { return m_texts->displayName; }
    const std::string& displayNameMaximized() const { return m_texts->displayNameMaximized; }
    const std::string& displayNameMinimized() const { return m_texts->displayNameMinimized; }
    bool hasRemap() const { return m_hasRemap; }
    bool hasMinimizedRemap() const { return m_hasMinimizedRemap; }
    bool visible() const { return m_visible; }
    bool reserved() const { return m_reserved; }

    void nodeId(const std::string& id) { m_nodeId = id; }
    /// Used by the factory for the parameters it builds without a definition entry and when it
    /// merges definitions.
    void controlType(const std::string& type) { m_texts.edit().controlType = type; }
    void controlId(const std::string& id) { m_texts.edit().controlId = id; }
    void visible(bool isVisible) { m_visible = isVisible; }
    void reserved(bool isReserved) { m_reserved = isReserved; }

    /// out["controlId"] = the control id.
    void serialize(nlohmann::json& out) const override;
    /// Reads "controlType", "controlId", "displayType", "displayName",
    /// "paramGuiObjectNameMaximized", "paramGuiObjectNameMinimized" (required strings) and
    /// "units" (optional). Throws the JSON library's out_of_range / type_error.
    void deserialize(const nlohmann::json& entry) override;

    /// Writes the stored value under the control id: nothing here.
    virtual void serializeValue(nlohmann::json& out) const;
    /// Reads the stored value from values[control id] when present: nothing here.
    virtual void deserializeValue(const nlohmann::json& values);

    virtual const std::string& displayUnits() const;
    virtual ParameterType type() const;

    /// The knob position in [0, 1].
    virtual double normalizedValue() const;
    /// Moves the knob: positions outside [0, 1] are clamped.
    virtual void normalizedValue(double n);

    virtual float valueFloat() const;
    virtual int valueInt() const;
    virtual std::string valueString() const;
    virtual bool valueBool() const;

    /// What a knob position n would store; read only the definition, never the stored value,
    /// so one definition parameter serves every preset.
    virtual float convertNormalizedToValueFloat(double n) const;
    virtual int convertNormalizedToValueInt(double n) const;
    virtual std::string convertNormalizedToValueString(double n) const;
    virtual bool convertNormalizedToValueBool(double n) const;

    /// The knob position, inside [0, 1], at which the display shows a typed value (a value past
    /// either end of the range gives that end, a NaN the start); 0 here, for a model without such
    /// values.
    virtual double convertFloatDisplayValueToNormalized(float d) const;
    virtual double convertIntDisplayValueToNormalized(int d) const;
    virtual double convertBoolDisplayValueToNormalized(bool d) const;
    /// Empty when the text names no value.
    virtual std::optional<double> convertStringDisplayValueToNormalized(const std::string& s) const;

    virtual float displayValueFloat() const;
    virtual int displayValueInt() const;
    /// The text beside the knob, at most 15 characters.
    virtual std::string displayValueString() const;
    virtual float displayValueMinimizedFloat() const;
    virtual int displayValueMinimizedInt() const;
    virtual std::string displayValueMinimizedString() const;

    /// The number of knob positions; the knob's step is 1 / (numSteps() - 1).
    virtual int numSteps() const;

    /// Stored-value setters; each kind honours its own and ignores the others.
    virtual void value(float v);
    virtual void value(int v);
    virtual void value(const std::string& v);
    virtual void value(bool v);
    /// Without this a string literal would pick value(bool).
    void value(const char* v) { value(std::string(v)); }

protected:
    void setHasRemap() { m_hasRemap = true; }
    void setHasMinimizedRemap() { m_hasMinimizedRemap = true; }

private:
    // What the definition entry names; shared with every copy (see SharedDefinition).
    struct Texts {
        std::string controlType;
        std::string controlId = "???";
        std::string displayType = "knob";
        std::string units;
        std::string displayName = "???";
        std::string displayNameMaximized;
        std::string displayNameMinimized;
    };

    SharedDefinition<Texts> m_texts;
    std::string m_nodeId;
    bool m_hasRemap = false;
    bool m_hasMinimizedRemap = false;
    bool m_visible = true;
    bool m_reserved = false;
};

} // namespace qoru::vael::model
