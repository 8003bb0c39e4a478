// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/NodeState.h"
#include "toolkit/components/TalsenComponent.h"
#include "toolkit/controls/DrawableComponent.h"
#include "toolkit/signal/ScopedConnection.h"
#include "toolkit/signal/Signal.h"
#include "views/signal_chain/EffectSkeuoComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace qoru::vael::model {
class NodeModel;
class SignalChainModel;
} // namespace qoru::vael::model

namespace qoru::vael::ui {

class NodeObject;
class Resources;
class SignalChain;
class ZELTExtensionManager;

// The preset being edited as a strip of pictures: one EffectSkeuoComponent per node of the
// preset's chain, in chain order (pre-effects, the amplifier, post-effects), over one drawing of
// the connecting cables. Where the pictures go is up to the concrete layout (performLayout).
//
// The strip follows SignalChain's `active` property: every emission brings the pedals up to the
// chain and focuses the amplifier when nothing is focused. A pedal that shows the same node of the
// same unit stays and follows the new report's values; every other node gets a new pedal. A click on a pedal
// focuses its node and emits nodeSelected; a right-click opens the node's menu ("Bypass", "Swap" or "Add",
// "Remove") through an asynchronous call. Because a rebuild can happen inside a pedal's own click or menu
// handler, handlers hold copies of the node's NodeState and refer to the strip only, and the pedals a rebuild
// replaces stay alive until the event that caused it has finished.
//
// A chain without an amplifier node shows no pedal. Message thread only; the references must
// outlive the strip.
class SignalChainComponent : public TalsenComponent, private juce::AsyncUpdater {
public:
    enum class Stage : int {
        pre = 0,
        amp = 1,
        post = 2,
    };

    SignalChainComponent(
        SignalChain& signalChain, const ZELTExtensionManager& zelt, const Resources& resources);
    ~SignalChainComponent() override;

    // The user chose a node: a click on a pedal or a section badge (showStage).
    Signal<void(const NodeState&)> nodeSelected;

    // Brings the pedals up to the active preset (keeping those of unchanged nodes and units); an
    // empty chain leaves no pedal and the cables as they were.
    void buildSignalChain();
    // Removes every pedal.
    void clear();
    // Starts decoding, on the picture cache's workers, the pictures of the pedals that showing
    // `preset` would add to the strip (its nodes whose unit the strip does not show already), for a
    // preset about to be loaded. Shows and sends nothing.
    void prefetchPicturesOf(const model::SignalChainModel& preset) const;
    // addEffect with the value handler sending to SignalChain::outgoingParameterHandler.
    std::shared_ptr<EffectSkeuoComponent> addEffectToSignalChain(
        const model::NodeModel& node, NodeObject& nodeObject);
    // Makes the pedal of `node` (in sidebar mode for the portrait strip) and appends it.
    std::shared_ptr<EffectSkeuoComponent> addEffect(const model::NodeModel& node, NodeObject& nodeObject);

    // Opens the node menu at a screen position, asynchronously.
    void showContextMenu(juce::Point<int> screenPosition, NodeState state);
    // Forgets every pedal's pending press, and the hover look of pedals the mouse is not over.
    void cancelPendingEffectClicks();
    // Focuses the first useful node of a section and emits nodeSelected for it; nothing when the
    // section has no pedal.
    void showStage(Stage stage);
    // The first non-empty pedal of [first, end), else the pedal at `first`; null for an empty range.
    std::shared_ptr<EffectSkeuoComponent> firstEffectInRange(std::size_t first, std::size_t end) const;

    // No amplifier and no pedal.
    bool isEmpty() const;
    virtual bool isSidebarView() const { return false; }

    // The pedals in chain order.
    const std::vector<std::shared_ptr<EffectSkeuoComponent>>& pedals() const { return effects; }
    // The cable runs of the last layout, in drawing coordinates.
    const std::vector<juce::Line<float>>& cableRuns() const { return runs; }
    const DrawableComponent& cableDrawing() const { return cables; }
    // The menu last opened (cleared before each use).
    const juce::PopupMenu& lastContextMenu() const { return contextMenu; }

    void resized() override;

protected:
    // Places the pedals and draws the cables; runs only while the chain has an amplifier.
    virtual void performLayout() = 0;

    // The state of a pedal now.
    static NodeState stateOf(const EffectSkeuoComponent& pedal);

    SignalChain& signalChain;
    const ZELTExtensionManager& zelt;
    const Resources& resources;
    DrawableComponent cables;
    std::vector<std::shared_ptr<EffectSkeuoComponent>> effects;
    std::optional<std::size_t> ampIndex;
    std::uint32_t preCount = 0;
    std::uint32_t postCount = 0;
    juce::PopupMenu contextMenu;
    // Set by performLayout.
    std::vector<juce::Line<float>> runs;

private:
    void onActiveChanged();
    void onPedalClicked(const NodeState& state);
    // Takes `pedals` off the strip and keeps them until the current event has finished.
    void retire(std::vector<std::shared_ptr<EffectSkeuoComponent>>& pedals);
    // Releases the pedals of earlier rebuilds.
    void handleAsyncUpdate() override;

    // Pedals taken out by a rebuild, kept until the current event has finished.
    std::vector<std::shared_ptr<EffectSkeuoComponent>> retired_;
    ScopedConnection activeConnection_;
};

} // namespace qoru::vael::ui
