// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/ZELTExtensionManager.h"

#include "assets/LayoutJson.h"
#include "assets/Resources.h"
#include "device_types/Conversions.h"

#include <spdlog/spdlog.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace qoru::vael::ui {

namespace {

// Builds the layouts of each device family from one JSON file and answers lookups by family and
// module id. Construction runs in a fixed order: knob loaders, named knob arrangements, defaults,
// base family, then overrides, since each step reads what earlier ones stored. A module starts as
// a copy of the defaults, takes its own JSON on top, gets its arrangements by name and last its
// pictures and knob sequence. Lookups afterwards only read the maps and hand out plain pointers
// into them.
constexpr std::array knob_styles { "barrel", "british_gold", "british_silver", "chickenhead",
    "chickenhead_ivory", "fluted", "pointer", "radio_angle_ivory", "radio_top_dark", "radio_top_ivory",
    "skirted", "skirted_front", "thrift" };
constexpr std::array size_classes { SizeClass::small, SizeClass::medium, SizeClass::large };
// Knob frame sets are probed and loaded at this density, and legends are asked for at it.
constexpr int layout_pixel_density = 2;

std::string_view layout_file_of(const Resources& resources)
{
    const auto [bytes, size] = resources.getImageDataForKey("ZELT_extender_json");
    if (bytes == nullptr || size <= 0)
        throw std::runtime_error(
            "ZELTExtensionManager: the resources hold no module layout file ZELT_extender.json");
    // The view points into the table's own bytes; no text is copied.
    return { bytes, static_cast<std::size_t>(size) };
}

// Null, {} and [] count as empty. An empty string, 0 or false does not, so deserializeModel throws
// for those instead of skipping them.
bool is_empty_value(const nlohmann::json& value)
{
    return value.is_null() || ((value.is_object() || value.is_array()) && value.empty());
}

// Fills `image` from the first key that names a picture; false when none does.
bool image_for_first_key(
    const Resources& resources, std::initializer_list<std::string> keys, juce::Image& image)
{
    // A key that misses leaves the image untouched, so when all miss the layout keeps the image it
    // had.
    for (const auto& key : keys)
        if (resources.getSharedImageForKey(key, image))
            return true;
    return false;
}

} // namespace

ZELTExtensionManager::ZELTExtensionManager(const Resources& resources, FamilySource currentFamily)
    : ZELTExtensionManager(resources, std::move(currentFamily), layout_file_of(resources))
{
}

ZELTExtensionManager::ZELTExtensionManager(
    const Resources& resources, FamilySource currentFamily, std::string_view layoutFile)
    : resources_(resources)
    , currentFamily_(std::move(currentFamily))
{
    // Comes first because materializeModel points each module at a loader, and an empty loader map
    // would give it null.
    setupKnobLoaders();

    const auto file = nlohmann::json::parse(layoutFile);
    // The arrangements must be known before any model is read: resolveKnobLayouts logs and drops a
    // name it cannot find.
    if (exists(file, "defaultKnobLayouts"))
        populateKnobLayoutTemplates(file["defaultKnobLayouts"]);

    // Stays null when the key is absent or its value empty; modules then start from a fresh
    // SkeuoLayout.
    std::shared_ptr<SkeuoLayout> defaults;
    if (exists(file, "defaults"))
        defaults = deserializeModel(file["defaults"], nullptr);

    if (exists(file, "modules")) {
        // An exception here leaves the constructor, unlike one in an override below, which costs
        // only that override.
        auto [family, layouts] = deserializeFamily(file["modules"], defaults.get());
        baseFamily_ = family;
        families_[family] = std::move(layouts);
    } else {
        SPDLOG_ERROR("no modules key found in modules file!");
    }

    if (exists(file, "modules_override")) {
        for (const auto& entry : file["modules_override"]) {
            try {
                // Override modules are overlaid on the defaults, not on the base family's module
                // of the same id, so fields they omit do not come from the base module.
                auto [family, layouts] = deserializeFamily(entry, defaults.get());
                LayoutMap merged;
                // The merge works on a copy, so it does not change the base family's map while
                // adding to it.
                if (const auto base = families_.find(baseFamily_); base != families_.end())
                    merged = base->second;
                merge_map(merged, layouts);
                families_[family] = std::move(merged);
            } catch (const std::exception& e) {
                SPDLOG_ERROR("failed to deserialize modules_override family {}", e.what());
            }
        }
    }
}

const SkeuoLayout* ZELTExtensionManager::modelFor(const std::string& id) const
{
    // Without a family source the family is Unrecognized, which the overload below turns into the
    // base family.
    return modelFor(currentFamily_ ? currentFamily_() : Device::Unrecognized, id);
}

// Null for an unknown id, and also for a recognized family that has no layouts: only Unrecognized
// falls back to the base family. The layout stays owned by the manager.
const SkeuoLayout* ZELTExtensionManager::modelFor(Device family, const std::string& id) const
{
    // Before any amplifier has a family the views draw the base family's modules.
    if (family == Device::Unrecognized)
        family = baseFamily_;
    const auto layouts = families_.find(family);
    if (layouts == families_.end())
        return nullptr;
    const auto layout = layouts->second.find(id);
    return layout == layouts->second.end() ? nullptr : layout->second.get();
}

const KnobSequenceLoader* ZELTExtensionManager::knobSequenceLoader(
    std::string_view style, SizeClass size) const
{
    if (knobLoaders_.empty())
        return nullptr;
    const auto found = knobLoaders_.find(style);
    if (found != knobLoaders_.end())
        return loaderOfSize(found->first, found->second, size);

    SPDLOG_WARN("no KnobSequenceLoader for \"{}\" found!", style);
    // Prefer a style drawn at the size asked for, so the module keeps its proportions.
    for (const auto& [substitute, sizes] : knobLoaders_)
        if (sizes.contains(size))
            return loaderOfSize(substitute, sizes, size);
    // No style has this size, so the first one serves and loaderOfSize picks another of its sizes.
    // The emptiness test at the top makes begin() valid.
    const auto& [substitute, sizes] = *knobLoaders_.begin();
    return loaderOfSize(substitute, sizes, size);
}

// Needs at least one size, and at least one density in each, as it dereferences begin() of both;
// setupKnobLoaders removes empty maps to keep this true.
const KnobSequenceLoader* ZELTExtensionManager::loaderOfSize(const std::string& style,
    const std::map<SizeClass, std::map<int, KnobSequenceLoader>>& sizes, SizeClass size) const
{
    auto found = sizes.find(size);
    if (found == sizes.end()) {
        SPDLOG_WARN("no KnobSequenceLoader for \"{}\" {} found!", style, static_cast<int>(size));
        // Medium sits between the others, so it is the least wrong stand-in for either.
        found = sizes.find(SizeClass::medium);
        // A style held at small and large but asked for medium ends here with small, the first in
        // the map's order.
        if (found == sizes.end())
            found = sizes.begin();
    }
    return &found->second.begin()->second;
}

void ZELTExtensionManager::setupKnobLoaders()
{
    for (const char* style : knob_styles) {
        for (const SizeClass size : size_classes) {
            // Most styles are drawn at one size only: probing the others is no fault to log.
            if (!resources_.knob().contains(style, size, layout_pixel_density))
                continue;
            // This creates the style and size entries before a loader exists, so a failed load
            // leaves empty maps for the clean-up below.
            auto& densities = knobLoaders_[style][size];
            if (densities.contains(layout_pixel_density))
                continue;
            try {
                densities.emplace(
                    layout_pixel_density, KnobSequenceLoader(resources_, style, size, layout_pixel_density));
            } catch (const std::runtime_error& e) {
                // Only this frame set is lost; the other sizes and styles still load.
                SPDLOG_ERROR("{}", e.what());
            }
            // The erase destroys the map that densities refers to, so nothing after it in this
            // pass may use densities.
            if (densities.empty())
                knobLoaders_[style].erase(size);
        }
        // Uses find, since operator[] would add an empty entry for a style that has no frame set.
        if (const auto found = knobLoaders_.find(style); found != knobLoaders_.end() && found->second.empty())
            knobLoaders_.erase(found);
    }
    // Every layout needs a knob sequence; without any the views would have nothing to turn.
    if (knobLoaders_.empty())
        throw std::runtime_error("ZELTExtensionManager: the resources hold no usable knob frame set");
}

void ZELTExtensionManager::populateKnobLayoutTemplates(const nlohmann::json& templates)
{
    knobLayouts_.clear();
    for (const auto& [name, value] : templates.items()) {
        auto layout = std::make_shared<ItemLayout>(-1, -1);
        layout->deserialize(value);
        // Modules that name this arrangement share the one object, so changing it later would
        // change it for all of them.
        knobLayouts_[name] = std::move(layout);
    }
}

// Answers null for an empty value, throws for a non-object, and otherwise overlays the value on a
// copy of base, which itself stays unchanged.
std::shared_ptr<SkeuoLayout> ZELTExtensionManager::deserializeModel(
    const nlohmann::json& value, const SkeuoLayout* base) const
{
    if (is_empty_value(value))
        return nullptr;
    if (!value.is_object())
        throw std::runtime_error("ZELTExtensionManager::deserializeModel module layout must be an object");
    auto layout = std::make_shared<SkeuoLayout>();
    if (base != nullptr)
        *layout = *base;
    layout->deserialize(value);
    resolveKnobLayouts(value, *layout);
    return layout;
}

// Throws when the family is missing or unknown. A module that throws ends the whole family, while
// an empty one or one without a knob type is just left out, so modelFor finds no entry made here
// for it.
std::pair<ZELTExtensionManager::Device, ZELTExtensionManager::LayoutMap>
ZELTExtensionManager::deserializeFamily(const nlohmann::json& value, const SkeuoLayout* base) const
{
    if (!exists(value, "family"))
        throw std::runtime_error(
            "ZELTExtensionManager::deserializeFamily family key must be specified in modules object");
    const Device family = interface::conversions::family_from_string(value["family"].get<std::string>());
    if (family == Device::Unrecognized)
        throw std::runtime_error("ZELTExtensionManager::deserializeFamily unknown family");

    LayoutMap layouts;
    for (const auto& [id, module] : value.items()) {
        // The family name sits among the module ids; read as a module, its string would make
        // deserializeModel throw.
        if (id == "family")
            continue;
        auto layout = deserializeModel(module, base);
        // A module without a knob style is drawn as a placeholder by the views.
        if (!layout || layout->knobs.type.empty())
            continue;
        // Runs only for modules that are kept, so skipped ones and the defaults look up no
        // pictures.
        materializeModel(*layout);
        layouts[id] = std::move(layout);
    }
    return { family, std::move(layouts) };
}

void ZELTExtensionManager::resolveKnobLayouts(const nlohmann::json& value, SkeuoLayout& layout) const
{
    // An absent or null list keeps the arrangements copied from the defaults; an empty list goes
    // on and clears them.
    if (!exists(value, "knobs") || !exists(value["knobs"], "layouts") || value["knobs"]["layouts"].is_null())
        return;
    // Empties this layout's own list of pointers; the defaults keep theirs.
    layout.itemLayouts.clear();
    // The order of names carries over to itemLayouts, where layoutForKnobCount takes the first
    // that fits.
    for (const auto& name : value["knobs"]["layouts"].get<std::vector<std::string>>()) {
        const auto found = knobLayouts_.find(name);
        if (found == knobLayouts_.end())
            SPDLOG_ERROR("unknown knob layout \"{}\" referenced!", name);
        else
            layout.itemLayouts.push_back(found->second);
    }
}

void ZELTExtensionManager::materializeModel(SkeuoLayout& layout) const
{
    // A module without a legend asks for none; a legend it names but the table lacks is logged.
    if (!layout.knobs.legend.empty())
        if (const int* legend
            = resources_.legend().asset(layout.knobs.legend, layout.knobs.size, layout_pixel_density))
            resources_.getSharedImage(*legend, layout.legendImage);
    resources_.getSharedImageForKey(layout.banner.type, layout.bannerImage);

    const std::string& background = layout.background;
    // For the background "x" this tries amp_x_detail, then x_detail.
    image_for_first_key(
        resources_, { "amp_" + background + "_detail", background + "_detail" }, layout.detailImage);
    const std::string& thumbnail = layout.thumbnail.empty() ? background : layout.thumbnail;
    image_for_first_key(
        resources_, { "amp_" + thumbnail + "_thumbnail", thumbnail + "_thumbnail" }, layout.thumbnailImage);
    // The fallback copies detailImage, so the detail lookup above has to come first.
    if (!image_for_first_key(resources_,
            { "amp_" + background + "_signal_chain", background + "_signal_chain" }, layout.signalChainImage))
        layout.signalChainImage = layout.detailImage;

    resources_.getSharedImageForKey("indicator_" + layout.indicator.type + "_off", layout.indicatorOffImage);
    resources_.getSharedImageForKey("indicator_" + layout.indicator.type + "_on", layout.indicatorOnImage);
    resources_.getSharedImageForKey("stomp_" + layout.stomp.type + "_off", layout.stompOffImage);
    resources_.getSharedImageForKey("stomp_" + layout.stomp.type + "_on", layout.stompOnImage);

    // Points into knobLoaders_, so the loaders must stay in place as long as the layouts are used.
    layout.knobSequence = knobSequenceLoader(layout.knobs.type, layout.knobs.size);
}

} // namespace qoru::vael::ui
