// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds any text to the typed entry of every visible parameter of both families, as a user types it
// into a knob's value editor. Input layout: one byte whose low bit picks the family (Brantor VX or
// Dravik VX), two bytes (low byte first) picking one of the family's visible parameters (modulo
// their count), then the text. The entry is refused or gives a place on the knob's travel; that
// place converts to a value the parameter can hold (a finite number inside its range, one of its
// items), and a parameter set there shows a label and a place on the travel again.
#include "FuzzSupport.h"
#include "VisibleParameters.h"
#include "device/VaelDeviceBase.h"
#include "model/ParameterModel.h"
#include "model/ParameterModelFactory.h"
#include "model/ParameterModelList.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using qoru::vael::interface::Device;
using qoru::vael::interface::VaelDeviceBase;
namespace model = qoru::vael::model;

[[noreturn]] void fault(const qoru::fuzz::VisibleParameter& p, const char* what)
{
    std::fprintf(stderr, "%s %s\n", p.talsenId.c_str(), p.definition->controlId().c_str());
    qoru::fuzz::fault("parameter entry", what);
}

template <typename T> bool inside(const model::ParameterModelBase& definition, T value)
{
    const auto& numeric = dynamic_cast<const model::ParameterModel<T>&>(definition);
    return value >= numeric.minValue() && value <= numeric.maxValue();
}

void expect_holdable(const qoru::fuzz::VisibleParameter& p, double position)
{
    const model::ParameterModelBase& definition = *p.definition;
    switch (definition.type()) {
    case model::kParameterContinuous: {
        const float value = definition.convertNormalizedToValueFloat(position);
        if (!std::isfinite(value) || !inside(definition, value))
            fault(p, "a typed entry converts to a value outside the range");
        break;
    }
    case model::kParameterDiscrete:
        if (!inside(definition, definition.convertNormalizedToValueInt(position)))
            fault(p, "a typed entry converts to a value outside the range");
        break;
    case model::kParameterList: {
        const auto& items = dynamic_cast<const model::ParameterModelList&>(definition).values();
        if (std::find(items.begin(), items.end(), definition.convertNormalizedToValueString(position))
            == items.end())
            fault(p, "a typed entry converts to no item of the list");
        break;
    }
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qoru::fuzz::silence_logging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) {
        return 0;
    }
    static const std::vector<qoru::fuzz::VisibleParameter> brantor
        = qoru::fuzz::visible_parameters(Device::BrantorVX);
    static const std::vector<qoru::fuzz::VisibleParameter> dravik
        = qoru::fuzz::visible_parameters(Device::DravikVX);
    const auto& parameters = (data[0] & 1) != 0 ? brantor : dravik;
    const std::size_t pick = static_cast<std::size_t>(data[1]) | (static_cast<std::size_t>(data[2]) << 8);
    const qoru::fuzz::VisibleParameter& p = parameters.at(pick % parameters.size());
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);

    const auto position = VaelDeviceBase::typedEntryToNormalized(*p.definition, text);
    if (!position) {
        return 0;
    }
    if (!(*position >= 0.0 && *position <= 1.0)) {
        fault(p, "a typed entry gives a place off the knob's travel");
    }
    expect_holdable(p, *position);

    // What the knob and its label then show.
    const auto shown = model::ParameterModelFactory().makeCopy(p.definition);
    shown->normalizedValue(*position);
    const double back = shown->normalizedValue();
    if (!(back >= 0.0 && back <= 1.0)) {
        fault(p, "a parameter set from a typed entry shows off the knob's travel");
    }
    (void)shown->displayValueString();
    return 0;
}
