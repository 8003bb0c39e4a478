// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/signal_chain/EffectSkeuoComponent.h"

#include "app/NodeObject.h"
#include "assets/Banner.h"
#include "assets/LazyImage.h"
#include "assets/SkeuoLayout.h"
#include "assets/ZELTExtensionManager.h"
#include "base/LogEscape.h"
#include "base/StringUtil.h"
#include "model/NodeModel.h"
#include "model/ParameterModelBase.h"
#include "model/ZELTCache.h"
#include "toolkit/components/ShownPictures.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Info.h"
#include "toolkit/style/Knob.h"
#include "toolkit/style/SignalChain.h"
#include "views/bars/BarHelpers.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qoru::vael::ui {

namespace {

// Shows one unit of the signal chain as a picture with knobs, bypass button, light and name, or as
// a placeholder pedal for an empty slot. setup() drops the old knobs, records the unit, finds its
// layout, builds new knobs and ties their values to the node object's cells; referTo() only
// exchanges those cells for the same unit. resized() derives one scale and one offset from the
// detail picture, and the children are placed by them. Knob changes leave through the value
// handler.
constexpr const char* placeholder_amp = "ZELT_PlaceholderAmp";
constexpr const char* placeholder_effect = "ZELT_PlaceholderEffect";

juce::String to_juce(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

// The help texts of a pedal in the strip, by node id; false for an id without texts.
bool set_category_help_texts(juce::Component& component, const std::string& nodeId)
{
    struct Texts {
        const char* id;
        const char* title;
        const char* message;
    };
    static constexpr Texts texts[] = {
        { "stomp", spec::info::stomp_title, spec::info::stomp_info },
        { "mod", spec::info::mod_title, spec::info::mod_info },
        { "delay", spec::info::delay_title, spec::info::delay_info },
        { "reverb", spec::info::reverb_title, spec::info::reverb_info },
        { "eq", spec::info::eq_title, spec::info::eq_info },
    };
    for (const auto& entry : texts)
        if (nodeId == entry.id) {
            set_help_texts(component, entry.title, entry.message);
            return true;
        }
    // Nothing was set, so the component keeps the help texts it had.
    return false;
}

// The printing of a name banner: the maker's banner font, smaller where a long name would not fit
// the banner's width (the label would cut it short).
juce::Font banner_font(bool isTalsen, const juce::String& name, juce::Rectangle<int> banner)
{
    juce::Font font = spec::knob::pedal_silkscreen_font(isTalsen);
    // 12 of the banner's width stay free: a banner of 112 leaves 100, and a name 125 wide at
    // height 20 is set at height 16.
    const float room = static_cast<float>(banner.getWidth()) - 12.0f;
    const float width = font.getStringWidthFloat(name);
    // A banner of 12 or less has no room, and scaling by it would give a zero or negative font
    // height; the font then stays as it is.
    if (width > room && room > 0.0f)
        font = font.withHeight(font.getHeight() * room / width);
    return font;
}

// A knob's title font: the maker's, smaller for a title that would not fit the knob's width even
// squeezed as far as a label squeezes text (to 0.7) before it cuts it short ("MODULATION").
juce::Font knob_title_font(SizeClass size, bool isTalsen, bool isAmp, const std::string& title)
{
    constexpr float squeeze = 0.7f;
    juce::Font font = spec::knob::pedal_title_font(size, isTalsen, isAmp);
    // The width a title may have before squeezing: a knob of 70 points takes a title of 100, since
    // 100 squeezed to 0.7 is 70. A title of 125 gets a font of 0.8 times the height.
    const float room = spec::knob::knob_size_in_points(size) / squeeze;
    const float width = font.getStringWidthFloat(to_juce(title));
    if (width > room)
        font = font.withHeight(font.getHeight() * room / width);
    return font;
}

// The far edge rounded up, the near edge down.
juce::Rectangle<int> outwards(juce::Rectangle<float> area)
{
    return area.getSmallestIntegerContainer();
}

} // namespace

EffectSkeuoComponent::EffectSkeuoComponent(const ZELTExtensionManager& zelt, const Resources& resources)
    : zelt_(zelt)
    , emptyPedal_(resources)
{
    // The order of adding is the order of painting: the light lies over the knobs and the bypass
    // overlay over everything. Children added with addChildComponent start hidden.
    addAndMakeVisible(background_);
    addAndMakeVisible(emptyPedal_);
    addAndMakeVisible(knobLayout_);
    addAndMakeVisible(bypassButton_);
    addChildComponent(silkscreen_);
    addAndMakeVisible(silkscreenLabel_);
    addAndMakeVisible(indicator_);
    addChildComponent(bypassOverlay_);

    // The picture itself lets presses through, but children of it could still take them. setup()
    // changes this for the sidebar.
    background_.setInterceptsMouseClicks(false, true);
    emptyPedal_.setInterceptsMouseClicks(true, true);
    silkscreen_.setInterceptsMouseClicks(false, false);
    silkscreenLabel_.setInterceptsMouseClicks(false, false);
    indicator_.setInterceptsMouseClicks(false, false);
    bypassOverlay_.setInterceptsMouseClicks(false, false);
    knobLayout_.setInterceptsMouseClicks(false, true);
    background_.setImagePlacement(juce::RectanglePlacement::centred);
    bypassOverlay_.background.set(spec::signal_chain::bypass_pedal::overlay_color);

    // With true the gesture also hears the mouse events of all nested children, so a press on a
    // knob or the placeholder reaches it too.
    addMouseListener(&contextMenuGesture_, true);

    connections_.emplace_back(indicator_.state.connect([this](const bool&) { followBypass(); }));
    // Brings the overlay in line with the present state without waiting for a change.
    followBypass();
    // A click ends the hover look of an empty slot even while the pointer is still over it.
    connections_.emplace_back(clicked().onClick.connect([this] {
        if (isEmpty() && emptyPedal_.hovered.value())
            emptyPedal_.hovered.set(false);
    }));
}

// The delegated constructor has finished before setup() runs, so the children and connections
// exist by then, and the destructor still runs if setup() throws.
EffectSkeuoComponent::EffectSkeuoComponent(const ZELTExtensionManager& zelt, const Resources& resources,
    const model::NodeModel& node, bool detail, bool sidebar, NodeObject& nodeObject)
    : EffectSkeuoComponent(zelt, resources)
{
    setup(node, detail, sidebar, nodeObject);
}

EffectSkeuoComponent::~EffectSkeuoComponent()
{
    // The gesture is a member and is destroyed before the Component base, which would otherwise
    // keep a pointer to it.
    removeMouseListener(&contextMenuGesture_);
    knobLabelConnections_.clear();
    knobLayout_.clear();
}

// Can be called again for another node or mode. Pointers from getAllKnobs() and the connections
// made by setKnobValueLabel() end here, so the owner must ask for the knobs and attach its label
// again afterwards.
void EffectSkeuoComponent::setup(
    const model::NodeModel& node, bool detail, bool sidebar, NodeObject& nodeObject)
{
    // The label connections and the knob layout work with raw knob pointers, so both let go before
    // knobs_ gives up its ownership.
    knobLabelConnections_.clear();
    knobLayout_.clear();
    knobs_.clear();
    knobIndexById_.clear();
    // Until the new layout is set, resized() returns early and does not place children by the old
    // one.
    layout_ = nullptr;
    // Set before anything is built: the choice of picture and whether the knobs take presses
    // depend on it.
    detail_ = detail;
    bypassButton_.setInterceptsMouseClicks(detail_, false);

    // Must come before setupFromNode(), as the placeholder text, the knob fonts and the visibility
    // of the parts are read from unit_.
    unit_ = unitOf(node, sidebar);

    if (sidebar) {
        // In the sidebar the background takes the pointer, which its tooltip needs, and the knobs
        // take nothing. The other branch undoes this when the component is set up again.
        background_.setTooltip(to_juce(unit_.tooltip));
        background_.setInterceptsMouseClicks(true, false);
        knobLayout_.setInterceptsMouseClicks(false, false);
    } else {
        background_.setTooltip({});
        background_.setInterceptsMouseClicks(false, true);
        knobLayout_.setInterceptsMouseClicks(false, true);
    }

    // Only effects in a strip get these texts.
    if (!node.isAmpNode() && !detail_)
        set_category_help_texts(*this, node.nodeId());

    setupFromNode(node, nodeObject);
}

// Describes what the view is built from. Knob values and the bypass state are left out, so two
// reports of a node that differ only in those give equal contents and need no rebuild.
EffectSkeuoComponent::Unit EffectSkeuoComponent::unitOf(const model::NodeModel& node, bool sidebar)
{
    Unit unit { node.nodeId(), node.talsenId(), node.displayName(), {}, node.isAmpNode(), node.hasBypass(),
        sidebar, {} };
    if (sidebar) {
        const auto& info = node.infoModel();
        unit.tooltip = qoru::string::to_title_case(info.subcategory()) + ": "
            + qoru::string::to_title_case(info.displayName());
    }
    const auto& parameters = node.parameters();
    for (std::size_t i = 0; i < parameters.visibleCount(); ++i)
        if (const auto parameter = parameters.visibleForIndex(i).lock())
            unit.knobs.emplace_back(
                parameter->controlId(), parameter->displayNameMaximized(), parameter->numSteps());
    return unit;
}

// Needs a setup() for the same unit before it, since the cells are looked up by the ids of the
// knobs already built. Copies of a juce::Value share its source, so the collected values still
// lead to the node object's cells.
void EffectSkeuoComponent::referTo(const model::NodeModel& node, NodeObject& nodeObject)
{
    // Every cell first: a node object without one of them changes nothing.
    std::vector<juce::Value> values;
    values.reserve(knobs_.size());
    for (const auto& knob : knobs_)
        values.push_back(nodeObject.parameter(knob->getControlID()).value);
    // The empty value is a filler: without a bypass it is not used below.
    const juce::Value bypass = node.hasBypass() ? nodeObject.bypassValue() : juce::Value();
    // Each moves its knob (and the indicator its light) where the new cell's value differs.
    for (std::size_t i = 0; i < knobs_.size(); ++i)
        knobs_[i]->getValueObject().referTo(values[i]);
    if (node.hasBypass())
        indicator_.getStateValue().referTo(bypass);
}

void EffectSkeuoComponent::setupFromNode(const model::NodeModel& node, NodeObject& nodeObject)
{
    const SkeuoLayout* layout = zelt_.modelFor(node.talsenId());
    if (layout == nullptr) {
        // An empty slot has no pictures of its own by design: only its placeholder pedal shows.
        if (node.talsenId() != model::kZELTPassthruTalsenID)
            SPDLOG_WARN("No assets for \"{}\" found!", qoru::log_escape(node.talsenId()));
        // The placeholder's layout can be null too. Then no knob is built and resized() places
        // nothing.
        layout = zelt_.modelFor(node.isAmpNode() ? placeholder_amp : placeholder_effect);
    }
    buildComponent(node, layout, nodeObject);
}

void EffectSkeuoComponent::buildComponent(
    const model::NodeModel& node, const SkeuoLayout* layout, NodeObject& nodeObject)
{
    // Comes first because the banner and addKnob() read layout_, and addKnob() builds nothing
    // while it is null.
    setDeviceLayout(layout);

    if (layout_ != nullptr && layout_->banner.type == Banner::type_name) {
        const juce::String name = to_juce(qoru::string::to_upper_case(unit_.displayName));
        const auto banner = layout_->banner.bounds().toNearestInt();
        silkscreenLabel_.setText(name, juce::dontSendNotification);
        silkscreenLabel_.setIntrinsicSize(banner_font(layout_->isTalsen, name, banner), banner);
    } else {
        // Removes the name left by the unit shown before.
        silkscreenLabel_.setText({}, juce::dontSendNotification);
    }

    setComponentID(to_juce(node.nodeId()));

    const auto& parameters = node.parameters();
    for (std::size_t i = 0; i < parameters.visibleCount(); ++i) {
        const auto parameter = parameters.visibleForIndex(i).lock();
        if (parameter == nullptr)
            continue;
        // A negative step count would become a huge number as an unsigned value, so it is raised
        // to 0 first.
        Knob* knob = addKnob(parameter->displayNameMaximized(), parameter->controlId(),
            static_cast<float>(parameter->normalizedValue()),
            static_cast<std::uint64_t>(std::max(0, parameter->numSteps())));
        // From here the knob and the node object's cell share one value source, which replaces the
        // starting value given above.
        if (knob != nullptr)
            knob->getValueObject().referTo(nodeObject.parameter(parameter->controlId()).value);
    }
    // The knobs are new and have no callback yet; a handler set before this setup() is given to
    // them here.
    applyValueHandlerToKnobs();

    // The fresh value in the other branch has a source of its own, so the light also stops
    // following the last node's cell.
    if (node.hasBypass())
        indicator_.getStateValue().referTo(nodeObject.bypassValue());
    else
        // A node without a bypass never shows the last node's state.
        indicator_.getStateValue().referTo(juce::Value(juce::var(false)));

    // Outside the detail view the knobs only display: presses fall through to what lies under
    // them.
    for (const auto& knob : knobs_)
        knob->setInterceptsMouseClicks(detail_, detail_);
    bypassButton_.setInterceptsMouseClicks(detail_, false);
    // JUCE calls resized() only when the size changes. A new unit in a box of the same size would
    // otherwise leave its knobs without bounds.
    resized();
}

// Expects unit_ and detail_ to be set already. A null layout is stored, but the pictures of the
// last one are not replaced.
void EffectSkeuoComponent::setDeviceLayout(const SkeuoLayout* layout)
{
    layout_ = layout;
    if (layout_ == nullptr)
        return;
    emptyPedal_.text.set(qoru::string::to_upper_case(unit_.nodeId));
    // The strip falls back to the detail picture when the layout has no strip picture of its own.
    const juce::Image& picture
        = detail_ || !layout_->signalChainImage.isValid() ? layout_->detailImage : layout_->signalChainImage;
    background_.setImage(picture, juce::RectanglePlacement::centred);
    refreshVisibleComponents();
    // A bypassed node (state true) shows its light off.
    indicator_.imageOn.set(layout_->indicatorOffImage);
    indicator_.imageOff.set(layout_->indicatorOnImage);
    // The first flag leaves the button's size alone, as resized() sets it; the next two scale the
    // picture to that size and keep its proportions. Normal and hovered share one picture and
    // differ by overlay colour; pressed has its own.
    bypassButton_.setImages(false, true, true, layout_->stompOffImage, 1.0f,
        spec::global::bypass_button_normal_overlay_color, layout_->stompOffImage, 1.0f,
        spec::global::bypass_button_highlighted_overlay_color, layout_->stompOnImage, 1.0f,
        spec::global::bypass_button_down_overlay_color);
}

// Three cases: an empty slot shows only its placeholder, an effect shows button and light, and an
// amp shows neither here. resized() turns the amp's light on in the detail view, and layoutKnobs()
// decides about the knobs.
void EffectSkeuoComponent::refreshVisibleComponents()
{
    const bool empty = isEmpty();
    const bool effect = !empty && !unit_.isAmp;
    background_.setVisible(!empty);
    emptyPedal_.setVisible(empty);
    bypassButton_.setVisible(effect);
    silkscreen_.setVisible(false);
    silkscreenLabel_.setVisible(effect && layout_ != nullptr && layout_->banner.type == Banner::type_name);
    indicator_.setVisible(effect);
}

// Returns null while there is no layout, which callers must check. The returned pointer stays
// owned by knobs_.
Knob* EffectSkeuoComponent::addKnob(
    const std::string& title, const std::string& controlId, float normalisedValue, std::uint64_t numSteps)
{
    if (layout_ == nullptr)
        return nullptr;
    const auto& layer = layout_->knobs;
    auto knob = std::make_shared<Knob>(title, knob_title_font(layer.size, layout_->isTalsen, unit_.isAmp, title),
        layer.labelColor, layer.labelPosition, layer.labelInset, controlId, layout_->knobSequence, numSteps);
    if (layout_->legendImage.isValid())
        knob->setLegendImage(layout_->legendImage);
    knobs_.push_back(knob);
    // The layout gets a plain pointer; knobs_ keeps the knob alive, which is why setup() empties
    // the layout first.
    knobLayout_.add(knob.get());
    // Silent, because a starting value is not a change made by the user.
    knob->setValue(normalisedValue, juce::dontSendNotification);
    // The index stays right because knobs_ only grows until setup() clears both. With a repeated
    // control id the first knob keeps the entry.
    knobIndexById_.emplace(controlId, knobs_.size() - 1);
    return knob.get();
}

// The pointers are borrowed and good until the next setup() or the end of this component.
std::map<std::string, Knob*> EffectSkeuoComponent::getAllKnobs() const
{
    std::map<std::string, Knob*> all;
    for (const auto& [id, index] : knobIndexById_)
        all.emplace(id, knobs_[index].get());
    return all;
}

// May be called before or after setup(): the handler is kept for knobs still to come and given to
// those already there.
void EffectSkeuoComponent::setValueHandler(ValueHandler handler)
{
    valueHandler_ = std::move(handler);
    applyValueHandlerToKnobs();
}

void EffectSkeuoComponent::applyValueHandlerToKnobs()
{
    for (const auto& knob : knobs_) {
        Knob* raw = knob.get();
        // The ids are copied, so each knob reports the unit it was built for. The knob is captured
        // as a plain pointer, since a shared one stored in its own callback would keep it alive
        // for good. valueHandler_ is read at the time of the change.
        raw->onValueChange = [this, raw, talsenId = unit_.talsenId, nodeId = unit_.nodeId,
                                 controlId = raw->getControlID()] {
            if (valueHandler_)
                valueHandler_(talsenId, nodeId, controlId, raw->getValue());
            else
                SPDLOG_ERROR("EffectSkeuoComponent {:p} has no value handler for knob {} {}",
                    static_cast<const void*>(this), qoru::log_escape(nodeId), qoru::log_escape(controlId));
        };
    }
}

// Serves the knobs that exist now, so it has to be called again after each setup(). The label is
// captured by reference and must outlive these connections.
void EffectSkeuoComponent::setKnobValueLabel(TooltipLabel& label)
{
    // A second call replaces the first; otherwise each knob would drive the label twice.
    knobLabelConnections_.clear();
    for (const auto& knob : knobs_) {
        Knob* raw = knob.get();
        // The value goes on the side away from the title, so that it does not cover it: a title on
        // top puts the value below, any other position puts it above.
        const auto side
            = raw->getTitlePosition() == Knob::Position::top ? Knob::Position::bottom : Knob::Position::top;
        knobLabelConnections_.emplace_back(raw->showValue.connect([&label, raw, side](bool show) {
            if (show)
                label.displayFor(raw, side);
            else if (label.getComponent() == raw && !label.isBeingEdited())
                // Only the knob shown hides the bubble; a value being typed stays until its entry ends.
                label.setVisible(false);
        }));
        knobLabelConnections_.emplace_back(raw->doubleClicked.connect([&label] { label.showEditor(); }));
    }
}

bool EffectSkeuoComponent::isEmpty() const
{
    return unit_.talsenId == model::kZELTPassthruTalsenID;
}

// Measured on the detail picture even when the strip picture is shown, so both modes use the same
// coordinates for the layout's positions. Zero before the first layout.
juce::Point<float> EffectSkeuoComponent::getIntrinsicSize() const
{
    if (layout_ == nullptr)
        return {};
    return { static_cast<float>(layout_->detailImage.getWidth()),
        static_cast<float>(layout_->detailImage.getHeight()) };
}

juce::Point<float> EffectSkeuoComponent::getScaledSize() const
{
    return getIntrinsicSize() * scale_;
}

alignment::Horizontal EffectSkeuoComponent::getDetailAlignment() const
{
    // Centred until a layout is known.
    return layout_ != nullptr ? layout_->detailAlignment : alignment::Horizontal::centre;
}

void EffectSkeuoComponent::clearHoverState()
{
    if (isEmpty() && emptyPedal_.hovered.value())
        emptyPedal_.hovered.set(false);
}

juce::Rectangle<int> EffectSkeuoComponent::scaledArea(juce::Rectangle<float> bounds) const
{
    // Layout positions count two picture pixels per unit, hence the 2. With scale 0.5 and offset
    // (10, 0), an area at (20, 30) of 40 x 10 lands at (30, 30) with the same size.
    return outwards(bounds * (2.0f * scale_) + offset_);
}

void EffectSkeuoComponent::resized()
{
    // Without a layout or a size the last scale and offset stay in force. The check on the picture
    // below also prevents a division by zero.
    if (layout_ == nullptr || getWidth() < 1 || getHeight() < 1)
        return;
    const juce::Point<float> intrinsic = getIntrinsicSize();
    if (intrinsic.x <= 0.0f || intrinsic.y <= 0.0f)
        return;
    // The smaller ratio lets the whole picture fit: 1000 x 500 in a box of 300 x 300 gives
    // min(0.6, 0.3) = 0.3, so the picture is 300 x 150 and its offset is (0, 75).
    scale_ = std::min(
        static_cast<float>(getHeight()) / intrinsic.y, static_cast<float>(getWidth()) / intrinsic.x);
    // A box of another shape than the picture (the strips' fixed boxes) shows the picture centred
    // in it; every layout position is measured from the picture's corner.
    offset_ = { std::floor((static_cast<float>(getWidth()) - intrinsic.x * scale_) / 2.0f),
        std::floor((static_cast<float>(getHeight()) - intrinsic.y * scale_) / 2.0f) };

    background_.setBounds(getLocalBounds());
    emptyPedal_.setBounds(getLocalBounds());
    // Only the picture is dimmed, not the free bands beside it.
    bypassOverlay_.setBounds(outwards({ offset_.x, offset_.y, intrinsic.x * scale_, intrinsic.y * scale_ }));

    // Depends on scale_ and offset_, so it must follow their calculation.
    layoutKnobs();

    const auto& off = layout_->indicatorOffImage;
    // Only the position is doubled; the size comes from the image, which is already in pixels. The
    // off picture gives the size for both states, so the bounds do not change with a bypass.
    indicator_.setBounds(outwards({ offset_.x + std::floor(2.0f * layout_->indicator.x * scale_),
        offset_.y + std::floor(2.0f * layout_->indicator.y * scale_),
        static_cast<float>(off.getWidth()) * scale_, static_cast<float>(off.getHeight()) * scale_ }));

    if (unit_.isAmp) {
        // refreshVisibleComponents() hid the light for amps; the detail view brings it back.
        // Button and banner belong to effects, so the amp is done here.
        indicator_.setVisible(detail_);
        prefetchPictures();
        return;
    }
    const auto& stomp = layout_->stompOffImage;
    bypassButton_.setBounds(outwards({ offset_.x + std::floor(2.0f * layout_->stomp.x * scale_),
        offset_.y + std::floor(2.0f * layout_->stomp.y * scale_),
        static_cast<float>(stomp.getWidth()) * scale_, static_cast<float>(stomp.getHeight()) * scale_ }));
    layoutSilkscreen();
    prefetchPictures();
}

void EffectSkeuoComponent::parentHierarchyChanged()
{
    TalsenComponent::parentHierarchyChanged();
    // A strip lays its pedals out before it puts them on.
    prefetchPictures();
}

// Runs from both resized() and parentHierarchyChanged(), because either the size or the window can
// come last.
void EffectSkeuoComponent::prefetchPictures() const
{
    // Only what is about to be painted: the strips and views that are hidden decode nothing.
    if (layout_ == nullptr || !shows_in_a_window(*this))
        return;
    // Side by side on the picture cache's workers while the rest of the window is laid out; the
    // paint that follows finds them decoded, or waits for them.
    background_.prefetch();
    // An amp in a strip hides its light, so those pictures are not needed. Otherwise both states
    // are fetched, as a bypass switches between them.
    if (!unit_.isAmp || detail_) {
        for (const juce::Image* picture : { &layout_->indicatorOffImage, &layout_->indicatorOnImage })
            LazyImage::prefetch(*picture);
    }
    if (!unit_.isAmp && !isEmpty()) {
        for (const juce::Image* picture : { &layout_->stompOffImage, &layout_->stompOnImage })
            LazyImage::prefetch(*picture);
    }
    // layoutKnobs() has decided by now whether the knobs show in this mode.
    if (knobLayout_.isVisible())
        for (const auto& knob : knobs_)
            knob->prefetchPictures();
}

// Works out the cell size, the grid and the area for the knobs, all in this component's pixels.
// resized() calls it only with a layout and a fresh scale.
void EffectSkeuoComponent::layoutKnobs()
{
    const auto& layer = layout_->knobs;
    const float s = scale_;
    knobLayout_.setVisible(layer.showInSignalChain || detail_);

    const juce::Rectangle<int> area = spec::knob::layout_bounds(layout_->isTalsen);
    const int k = static_cast<int>(std::round(spec::knob::knob_size_in_points(layer.size) * 2.0f * s));
    const int l = static_cast<int>(std::ceil(2.0f * spec::knob::knob_label_height_in_points(layer.size) * s));
    // A cell is the knob with its title, which overlaps the knob by the inset: a knob of 60, an
    // inset of 4 and a title of 14 make 70.
    const int c = k - layer.labelInset + l;
    const float p = 2.0f * layer.spacing * s;

    // A position of (0, 0) counts as not given, and the knobs then start at the standard area's
    // corner.
    const juce::Point<float> origin = offset_
        + (layer.x != 0.0f || layer.y != 0.0f ? juce::Point<float>(2.0f * layer.x * s, 2.0f * layer.y * s)
                                              : juce::Point<float>(2.0f * static_cast<float>(area.getX()) * s,
                                                  2.0f * static_cast<float>(area.getY()) * s));

    const int n = static_cast<int>(knobs_.size());
    // In a row layout -1 leaves a number open. Both open means a single row with every knob; with
    // one open, it follows from the other, rounded up: 5 knobs at 3 per row need 2 rows, and 5
    // knobs in 2 rows need 3 per row.
    const auto itemLayout = layout_->layoutForKnobCount(n);
    int rows = itemLayout != nullptr ? itemLayout->rows() : 1;
    int max = itemLayout != nullptr ? itemLayout->rowMax() : -1;
    if (rows == -1 && max == -1) {
        rows = 1;
        max = n;
    } else if (rows == -1) {
        rows = max > 0 ? (n + max - 1) / max : 1;
    } else if (max == -1) {
        max = rows > 0 ? (n + rows - 1) / rows : n;
    }
    // Without knobs the result can be 0, and the block height below divides by it.
    max = std::max(max, 1);

    float width = 2.0f * static_cast<float>(area.getWidth()) * s;
    float height = 2.0f * static_cast<float>(area.getHeight()) * s;
    if (unit_.isAmp) {
        // An amp's row is as wide as its knobs and gaps: 6 knobs of 50 with gaps of 10 take 350.
        width = static_cast<float>(max * k) + static_cast<float>(max - 1) * p;
        if (rows == 1)
            height = static_cast<float>(c);
    }
    // The knob area clips its knobs, so it grows about its centre to rows that need more room than
    // it gives (two rows of medium knobs with their titles, a row's whole gaps): the knobs keep
    // their places and nothing of them is cut.
    const int widest = std::min(n, max);
    // Gaps are rounded up to whole pixels: 2 knobs of 60 with a gap of 9.5 need 130.
    const float blockWidth
        = static_cast<float>(widest * k) + static_cast<float>(std::max(0, widest - 1)) * std::ceil(p);
    // Counts the rows actually filled: 5 knobs at 3 per row with cells 70 high need 140.
    const float blockHeight = static_cast<float>(((n + max - 1) / max) * c);
    auto bounds = juce::Rectangle<float>(origin.x, origin.y, width, height);
    // Only ever grows: an area already large enough keeps its size and place.
    bounds = bounds.withSizeKeepingCentre(std::max(width, blockWidth), std::max(height, blockHeight));
    knobLayout_.setKnobLayoutBounds(outwards(bounds), rows, max, { k, c }, p);
}

void EffectSkeuoComponent::layoutSilkscreen()
{
    // Called after scale_ and offset_ are set, which scaledArea() uses.
    if (unit_.isAmp || layout_ == nullptr)
        return;
    if (layout_->banner.type == Banner::type_name)
        silkscreenLabel_.setBounds(scaledArea(layout_->banner.bounds()));
}

// Outside the detail view a bypassed pedal is dimmed by the overlay. The detail view leaves this
// out and shows the state by its light.
void EffectSkeuoComponent::followBypass()
{
    if (detail_)
        return;
    bypassOverlay_.setVisible(indicator_.state.value());
    // Keeps the overlay above its siblings; false means that it does not take the keyboard focus.
    if (bypassOverlay_.isVisible())
        bypassOverlay_.toFront(false);
}

} // namespace qoru::vael::ui
