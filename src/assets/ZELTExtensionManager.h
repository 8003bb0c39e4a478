// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/ItemLayout.h"
#include "assets/KnobSequenceLoader.h"
#include "assets/SizeClass.h"
#include "assets/SkeuoLayout.h"
#include "device_types/Device.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace qoru::vael::ui {

class Resources;

// Every (id, layout) of `source` replaces or adds its entry in `target`; ids only in `target` stay.
template <typename Map> void merge_map(Map& target, const Map& source)
{
    for (const auto& [id, layout] : source)
        target[id] = layout;
}

// The module layouts of every amplifier family, read once from the layout file "ZELT_extender.json":
// for each family a map from module id (a DSP unit id) to a finished SkeuoLayout whose pictures
// are set and whose knob frame sequence is resolved. The pictures are the registry's shared ones:
// their pixels are decoded when a module is drawn (and kept within the registry's picture cache),
// not while the manager is built.
//
// Built on the message thread and only read afterwards; `modelFor` follows the current family,
// which the owner supplies as a callback (the application's device state) so this layer needs
// nothing above it. The registry must outlive the manager; every layout, arrangement and knob
// loader lives exactly as long as the manager.
class ZELTExtensionManager {
public:
    using Device = qoru::vael::interface::Device;
    // Answers the family of the connected (or last connected) amplifier; Unrecognized for none.
    using FamilySource = std::function<Device()>;
    using LayoutMap = std::map<std::string, std::shared_ptr<SkeuoLayout>>;

    // Reads the layout file from the registry (plain key "ZELT_extender_json").
    ZELTExtensionManager(const Resources& resources, FamilySource currentFamily);
    // Reads the given layout file text; the registry supplies the pictures and knob frames.
    //
    // Throws std::runtime_error when the registry holds no layout file or no usable knob frame
    // set, when "modules" lacks a known "family" (the texts of deserializeFamily) or a module
    // layout is neither an object nor empty; the JSON library's errors for a syntax error or a
    // wrong value type in "modules" or "defaults". Errors inside one "modules_override" entry
    // are logged and that entry is skipped.
    ZELTExtensionManager(const Resources& resources, FamilySource currentFamily, std::string_view layoutFile);

    ZELTExtensionManager(const ZELTExtensionManager&) = delete;
    ZELTExtensionManager& operator=(const ZELTExtensionManager&) = delete;

    // The layout of module `id` for the current family (the base family when the source answers
    // no family); null when that family or the id has no layout. Valid as long as the manager.
    const SkeuoLayout* modelFor(const std::string& id) const;
    // The same for an explicit family.
    const SkeuoLayout* modelFor(Device family, const std::string& id) const;

    // The loader of a knob style and size class. An unknown style logs a warning and answers a
    // loader of another style, a missing size class one of another size class of the style.
    const KnobSequenceLoader* knobSequenceLoader(std::string_view style, SizeClass size) const;

    // The family of the file's "modules" block; Unrecognized when the file has none.
    Device baseFamily() const { return baseFamily_; }

private:
    using LoaderMap
        = std::map<std::string, std::map<SizeClass, std::map<int, KnobSequenceLoader>>, std::less<>>;

    void setupKnobLoaders();
    void populateKnobLayoutTemplates(const nlohmann::json& templates);
    std::shared_ptr<SkeuoLayout> deserializeModel(const nlohmann::json& value, const SkeuoLayout* base) const;
    std::pair<Device, LayoutMap> deserializeFamily(
        const nlohmann::json& value, const SkeuoLayout* base) const;
    void resolveKnobLayouts(const nlohmann::json& value, SkeuoLayout& layout) const;
    void materializeModel(SkeuoLayout& layout) const;
    const KnobSequenceLoader* loaderOfSize(const std::string& style,
        const std::map<SizeClass, std::map<int, KnobSequenceLoader>>& sizes, SizeClass size) const;

    const Resources& resources_;
    FamilySource currentFamily_;
    Device baseFamily_ = Device::Unrecognized;
    std::map<Device, LayoutMap> families_;
    std::map<std::string, std::shared_ptr<ItemLayout>> knobLayouts_;
    LoaderMap knobLoaders_;
};

} // namespace qoru::vael::ui
