// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ParameterModelFactory.h"

#include "model/ParameterMath.h"
#include "model/ParameterModelContinuous.h"
#include "model/ParameterModelDiscrete.h"
#include "model/ParameterModelListBool.h"

#include <algorithm>
#include <stdexcept>

namespace qoru::vael::model {

namespace {

// Builds a unit's parameter list from its JSON definition, and copies or merges such lists. create
// puts the reserved parameters first, then sends each UI entry through makeShared, which picks the
// class, and makeSharedType, which reads the entry and gives it a starting value. makeCopy finds
// the concrete class again from type(). updateVisibleParams calls create for the new definition
// and keeps the old parameters it lacks. Failures are thrown, so a caller never receives a partly
// built list.
template <typename D> D readDefault(const nlohmann::json& value)
{
    if constexpr (std::is_same_v<D, float> || std::is_same_v<D, int>) {
        return math::jsonNumberAs<D>(value);
    } else {
        return value.get<D>();
    }
}

} // namespace

ParameterModelFactory::Parameters ParameterModelFactory::create(const nlohmann::json& definition) const
{
    const nlohmann::json& defaults = definition.at("defaultDspUnitParameters");
    (void)
        defaults.get_ref<const nlohmann::json::object_t&>(); // the JSON library's type_error unless an object
    const nlohmann::json& ui = definition.at("ui");
    // get_ref throws the JSON library's type_error when "uiParameters" is not an array.
    const auto& entries = ui.at("uiParameters").get_ref<const nlohmann::json::array_t&>();

    Parameters result;
    // Reserved parameters take the front: with both flags set, bypass is at index 0, tapTimeBPM at
    // 1 and the first UI entry at 2.
    createReserved(result, ui);
    for (const nlohmann::json& entry : entries) {
        result.push_back(makeShared(defaults, entry));
    }
    return result;
}

void ParameterModelFactory::createReserved(Parameters& list, const nlohmann::json& ui) const
{
    if (ui.contains("hasBypass") && ui.at("hasBypass").get<bool>()) {
        auto bypass = std::make_shared<ParameterModelListBool>(std::vector<std::string> { "ON", "OFF" });
        bypass->controlType("listBool");
        bypass->controlId("bypass");
        bypass->value(false);
        bypass->visible(false);
        bypass->reserved(true);
        list.push_back(std::move(bypass));
    }
    if (ui.contains("hasTap") && ui.at("hasTap").get<bool>()) {
        // 1001 ticks give a knob step of 1 / 1000. The starting 120 is fixed here, not looked up
        // among the definition's defaults.
        auto tap = std::make_shared<ParameterModelContinuous>(30.0f, 2000.0f, 1001, "t50");
        tap->controlType("continuous");
        tap->controlId("tapTimeBPM");
        tap->format("%4.1f");
        tap->value(120.0f);
        tap->visible(false);
        tap->reserved(true);
        list.push_back(std::move(tap));
    }
}

ParameterModelFactory::Parameter ParameterModelFactory::makeShared(
    const nlohmann::json& defaults, const nlohmann::json& entry) const
{
    const std::string controlType = entry.at("controlType").get<std::string>();
    if (controlType == "continuous") {
        return makeSharedType<ParameterModelContinuous, float>(defaults, entry, 0.0f);
    }
    if (controlType == "list") {
        return makeSharedType<ParameterModelList, std::string>(defaults, entry, std::string());
    }
    if (controlType == "listBool") {
        return makeSharedType<ParameterModelListBool, bool>(defaults, entry, false);
    }
    if (controlType == "discrete") {
        return makeSharedType<ParameterModelDiscrete, int>(defaults, entry, 0);
    }
    // The match is exact, so one unknown or differently cased type ends the whole create.
    throw std::runtime_error("ParameterModelFactory::makeShared failed to create parameter");
}

template <typename T, typename D>
ParameterModelFactory::Parameter ParameterModelFactory::makeSharedType(
    const nlohmann::json& defaults, const nlohmann::json& entry, D fallback) const
{
    auto parameter = std::make_shared<T>();
    // Must come before setDefaults, which looks up the default under the control id read here.
    parameter->deserialize(entry);
    setDefaults<T, D>(*parameter, defaults, fallback);
    return parameter;
}

template <typename T, typename D>
void ParameterModelFactory::setDefaults(T& parameter, const nlohmann::json& defaults, D fallback) const
{
    const bool has = defaults.is_object() && defaults.contains(parameter.controlId());
    // D also selects the value overload; one of another kind would be dropped silently by the base
    // class and the default lost.
    parameter.value(has ? readDefault<D>(defaults.at(parameter.controlId())) : fallback);
}

ParameterModelFactory::Parameter ParameterModelFactory::makeCopy(const Parameter& parameter) const
{
    if (!parameter) {
        throw std::invalid_argument("ParameterModelFactory::makeCopy of an empty parameter");
    }
    switch (parameter->type()) {
    case kParameterContinuous:
        return makeCopyType<ParameterModelContinuous>(*parameter);
    case kParameterDiscrete:
        return makeCopyType<ParameterModelDiscrete>(*parameter);
    case kParameterList:
        return makeCopyType<ParameterModelList>(*parameter);
    case kParameterListBool:
        return makeCopyType<ParameterModelListBool>(*parameter);
    case kParameterNone:
        break;
    }
    throw std::runtime_error("ParameterModelFactory::makeCopy failed to find type");
}

template <typename T>
ParameterModelFactory::Parameter ParameterModelFactory::makeCopyType(
    const ParameterModelBase& parameter) const
{
    // type() names the concrete class, so this cast cannot go wrong for our own classes; the
    // dynamic_cast guards against a foreign subclass that reports a borrowed type.
    const auto* typed = dynamic_cast<const T*>(&parameter);
    if (typed == nullptr) {
        throw std::runtime_error("ParameterModelFactory::makeCopy failed to find type");
    }
    // Copies as exactly T, so a class derived from T needs its own type() and its own case in
    // makeCopy to keep its added fields.
    return std::make_shared<T>(*typed);
}

ParameterModelFactory::Parameters ParameterModelFactory::makeCopy(const Parameters& list) const
{
    Parameters copies;
    copies.reserve(list.size());
    for (const Parameter& parameter : list) {
        copies.push_back(makeCopy(parameter));
    }
    return copies;
}

void ParameterModelFactory::updateVisibleParams(Parameters& list, const nlohmann::json& definition) const
{
    // Built first, so a bad definition throws before the list or a visible flag changes.
    Parameters result = create(definition);
    // Limits the search to the new parameters, so two old ones sharing an id absent from the
    // definition are both kept.
    const std::size_t freshCount = result.size();
    for (const Parameter& parameter : list) {
        // The object is shared, so its other holders see it hidden too.
        parameter->visible(false);
        const bool known
            = std::any_of(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(freshCount),
                [&](const Parameter& fresh) { return fresh->controlId() == parameter->controlId(); });
        if (!known) {
            result.push_back(parameter);
        }
    }
    // With old bass and mid and a definition of bass and gain, the result is new bass, gain, then
    // hidden mid. The old bass leaves the list with its value; the new one starts at the
    // definition's default.
    list = std::move(result);
}

} // namespace qoru::vael::model
