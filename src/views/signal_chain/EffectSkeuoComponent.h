// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/Alignment.h"
#include "toolkit/components/EmptyPedal.h"
#include "toolkit/components/TalsenComponent.h"
#include "toolkit/controls/ImageToggle.h"
#include "toolkit/controls/Knob.h"
#include "toolkit/controls/PictureComponent.h"
#include "toolkit/controls/ScaleableLabel.h"
#include "toolkit/controls/TooltipLabel.h"
#include "toolkit/layout/KnobLayout.h"
#include "toolkit/mouse/ContextMenuGesture.h"
#include "toolkit/signal/ScopedConnection.h"
#include "toolkit/signal/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace qoru::vael::model {
class NodeModel;
}

namespace qoru::vael::ui {

class NodeObject;
class Resources;
class SkeuoLayout;
class ZELTExtensionManager;

// One node of the preset drawn as a picture of the unit: the amplifier or one pedal, from the
// unit's module layout. Its knobs are image strips placed in rows inside the layout's knob area,
// with the indicator light, the footswitch, the printed name, a placeholder pedal for an empty
// slot and a dimming cover over a bypassed pedal.
//
// Two modes. In the signal-chain strip (detail false) knobs and footswitch take no clicks: a click
// on the component selects the node and a right-click asks for its menu (rightClicked). In the
// detail view (detail true) knobs turn and the footswitch takes clicks.
//
// Module coordinates are points of the unit's picture at 1x while the pictures are drawn at
// density 2: a layout value v is placed at 2 * v * getScale(), the scale fitting the detail
// picture into the component.
//
// Knob values and the indicator are referred to the node tree's cells (NodeObject), so changes
// that come from the amplifier move them; a knob the user turns calls the value handler. The node
// object must outlive the component or the next setup. Message thread only.
class EffectSkeuoComponent : public TalsenComponent {
public:
    // (DSP unit id, node id, control id, normalised value).
    using ValueHandler
        = std::function<void(const std::string&, const std::string&, const std::string&, double)>;

    // Builds the children; shows nothing until setup. Both references must outlive the component.
    EffectSkeuoComponent(const ZELTExtensionManager& zelt, const Resources& resources);
    EffectSkeuoComponent(const ZELTExtensionManager& zelt, const Resources& resources,
        const model::NodeModel& node, bool detail, bool sidebar, NodeObject& nodeObject);
    ~EffectSkeuoComponent() override;

    // Rebuilds the component for `node`: layout, knobs, texts, the mode. A unit without a module
    // layout is drawn with the family's placeholder amplifier or effect (logged at warning level).
    // Throws std::runtime_error when the node object lacks a visible parameter or, for a node with
    // a bypass, the "bypass" entry (NodeObject's own errors).
    void setup(const model::NodeModel& node, bool detail, bool sidebar, NodeObject& nodeObject);
    // What setup(node, ..., sidebar, ...) builds but for the values: the node, its unit, its texts
    // and its knobs. Built once per node, it is compared with every component that may show it.
    struct Unit {
        std::string nodeId;
        std::string talsenId;
        std::string displayName;
        std::string tooltip;
        bool isAmp = false;
        bool hasBypass = false;
        bool sidebar = false;
        // (control id, title, steps) of every knob, in order.
        std::vector<std::tuple<std::string, std::string, int>> knobs;
        bool operator==(const Unit&) const = default;
    };
    static Unit unitOf(const model::NodeModel& node, bool sidebar);
    // Whether the component already shows `unit` in the mode `detail`: setup would build nothing
    // new but the values.
    bool shows(const Unit& unit, bool detail) const { return detail == detail_ && unit == unit_; }
    // For a component that shows the node's unit: refers the knobs and the indicator to the cells
    // of `nodeObject` (a later tree of the same node), which then move them; nothing is rebuilt.
    // Throws as setup does for a node object that lacks a parameter of a knob.
    void referTo(const model::NodeModel& node, NodeObject& nodeObject);

    // Replaces the value handler and hands it to the current knobs; it stays over later setups.
    void setValueHandler(ValueHandler handler);
    // Shows `label` at a knob while the knob reports its value and opens the label's editor on a
    // double-click of the knob. The label must outlive the knobs (the next setup).
    void setKnobValueLabel(TooltipLabel& label);

    const std::string& getNodeID() const { return unit_.nodeId; }
    const std::string& getTalsenID() const { return unit_.talsenId; }
    const std::string& getDisplayName() const { return unit_.displayName; }
    // The node holds the pass-through unit: an empty slot.
    bool isEmpty() const;
    bool isAmp() const { return unit_.isAmp; }

    // The detail picture's size in pixels; (0, 0) without a layout.
    juce::Point<float> getIntrinsicSize() const;
    juce::Point<float> getScaledSize() const;
    // Component pixels per pixel of the detail picture.
    float getScale() const { return scale_; }
    alignment::Horizontal getDetailAlignment() const;

    juce::ImageButton& getBypassButton() { return bypassButton_; }
    // A right-button or ctrl press anywhere on the component: the screen position.
    SignalSource<void(juce::Point<int>)>& rightClicked() { return contextMenuGesture_.onContextMenu; }
    // Ends the placeholder's hover look of an empty slot (after a menu took the mouse away).
    void clearHoverState();

    // The knobs by control id.
    std::map<std::string, Knob*> getAllKnobs() const;

    // The parts, for the owners' wiring and for tests.
    const juce::ImageComponent& getBackground() const { return background_; }
    const EmptyPedal& getEmptyPedal() const { return emptyPedal_; }
    EmptyPedal& getEmptyPedal() { return emptyPedal_; }
    const ImageToggle& getIndicator() const { return indicator_; }
    const ScaleableLabel& getSilkscreenLabel() const { return silkscreenLabel_; }
    const KnobLayout& getKnobLayout() const { return knobLayout_; }
    const TalsenComponent& getBypassOverlay() const { return bypassOverlay_; }

    void resized() override;
    void parentHierarchyChanged() override;

private:
    void setupFromNode(const model::NodeModel& node, NodeObject& nodeObject);
    void buildComponent(const model::NodeModel& node, const SkeuoLayout* layout, NodeObject& nodeObject);
    void setDeviceLayout(const SkeuoLayout* layout);
    void refreshVisibleComponents();
    Knob* addKnob(const std::string& title, const std::string& controlId, float normalisedValue,
        std::uint64_t numSteps);
    void applyValueHandlerToKnobs();
    void layoutKnobs();
    void layoutSilkscreen();
    void followBypass();
    // Starts decoding the pictures the component is about to paint, when it shows.
    void prefetchPictures() const;
    // The layout rectangle `bounds` (points of the 1x picture) in component pixels, rounded outwards.
    juce::Rectangle<int> scaledArea(juce::Rectangle<float> bounds) const;

    const ZELTExtensionManager& zelt_;
    ValueHandler valueHandler_;
    PictureComponent background_;
    EmptyPedal emptyPedal_;
    juce::ImageButton bypassButton_;
    ImageToggle indicator_;
    PictureComponent silkscreen_;
    ScaleableLabel silkscreenLabel_;
    KnobLayout knobLayout_;
    std::vector<std::shared_ptr<Knob>> knobs_;
    std::map<std::string, std::size_t> knobIndexById_;
    TalsenComponent bypassOverlay_;
    ContextMenuGesture contextMenuGesture_;
    const SkeuoLayout* layout_ = nullptr;
    float scale_ = 1.0f;
    // Where the picture's corner sits in the component.
    juce::Point<float> offset_;
    bool detail_ = false;
    // What the last setup built.
    Unit unit_;
    // The knobs' connections to the value label; they end with the knobs.
    std::vector<ScopedConnection> knobLabelConnections_;
    std::vector<ScopedConnection> connections_;
};

} // namespace qoru::vael::ui
