// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/signal_chain/SignalChainComponent.h"

#include "app/NodeObject.h"
#include "app/SignalChain.h"
#include "assets/LazyImage.h"
#include "assets/SkeuoLayout.h"
#include "assets/ZELTExtensionManager.h"
#include "model/NodeModel.h"
#include "model/SignalChainModel.h"
#include "toolkit/style/SignalChain.h"

#include <algorithm>
#include <string>
#include <utility>

namespace qoru::vael::ui {

namespace {

constexpr int bypassItem = 1;
constexpr int swapItem = 2;
constexpr int removeItem = 3;
constexpr char swap_text[] = "Swap";

} // namespace

SignalChainComponent::SignalChainComponent(
    SignalChain& signalChain_, const ZELTExtensionManager& zelt_, const Resources& resources_)
    : signalChain(signalChain_)
    , zelt(zelt_)
    , resources(resources_)
{
    addAndMakeVisible(cables);
    cables.setInterceptsMouseClicks(false, false);
    activeConnection_ = signalChain.active.connect([this](const SignalChain::Active&) { onActiveChanged(); });
}

SignalChainComponent::~SignalChainComponent()
{
    activeConnection_ = {};
    cancelPendingUpdate();
    clear();
    retired_.clear();
}

NodeState SignalChainComponent::stateOf(const EffectSkeuoComponent& pedal)
{
    return NodeState { pedal.getNodeID(), pedal.getTalsenID(), pedal.isEmpty(), pedal.isAmp() };
}

void SignalChainComponent::onActiveChanged()
{
    buildSignalChain();
    // Copies: focusing another node rebuilds the strip again before setFocusedNode returns.
    const std::string focused = signalChain.active.value().focusedNodeId;
    std::string target;
    if (focused.empty()) {
        if (ampIndex)
            target = effects[*ampIndex]->getNodeID();
    } else {
        for (const auto& pedal : effects)
            if (pedal->getNodeID() == focused) {
                target = pedal->getNodeID();
                break;
            }
    }
    if (!target.empty())
        signalChain.setFocusedNode(target);
}

void SignalChainComponent::buildSignalChain()
{
    auto& active = signalChain.active.value();
    const auto& chain = active.model.nodeModelChainer();
    if (chain.size() == 0) {
        clear();
        return;
    }
    // The tree's cells are shared by every copy of the active preset.
    NodeTree tree = active.nodeTree;
    std::vector<std::shared_ptr<EffectSkeuoComponent>> previous;
    previous.swap(effects);
    const std::vector<std::shared_ptr<EffectSkeuoComponent>> before = previous;
    ampIndex.reset();
    try {
        for (const auto& node : chain) {
            NodeObject& nodeObject = tree.node(node.nodeId());
            // A pedal of the same node and unit stays, only following the new cells: a report that
            // changes a value or a bypass, or only the focus, rebuilds nothing.
            const auto unit = EffectSkeuoComponent::unitOf(node, isSidebarView());
            const auto kept = std::find_if(previous.begin(), previous.end(),
                [&](const auto& pedal) { return pedal != nullptr && pedal->shows(unit, false); });
            if (kept != previous.end()) {
                (*kept)->referTo(node, nodeObject);
                effects.push_back(std::move(*kept));
                if (node.isAmpNode())
                    ampIndex = effects.size() - 1;
                continue;
            }
            const auto pedal = addEffectToSignalChain(node, nodeObject);
            if (pedal == nullptr)
                continue;
            // The node's state does not change while the pedal exists: a pedal is kept only for the
            // same node and unit.
            const NodeState state = stateOf(*pedal);
            pedal->clicked().onClick.connect([this, state] { onPedalClicked(state); });
            pedal->rightClicked().connect([this, state](juce::Point<int> position) {
                juce::MessageManager::callAsync(
                    [strip = juce::Component::SafePointer<SignalChainComponent>(this), position, state] {
                        if (strip != nullptr)
                            strip->showContextMenu(position, state);
                    });
            });
        }
    } catch (...) {
        retire(previous);
        resized();
        throw;
    }
    retire(previous);
    // The same pedals in the same places: nothing to lay out again.
    if (effects != before)
        resized();
}

void SignalChainComponent::prefetchPicturesOf(const model::SignalChainModel& preset) const
{
    for (const auto& node : preset.nodeModelChainer()) {
        const auto unit = EffectSkeuoComponent::unitOf(node, isSidebarView());
        const bool shown = std::any_of(
            effects.begin(), effects.end(), [&](const auto& pedal) { return pedal->shows(unit, false); });
        if (shown)
            continue;
        // The picture the strip paints of the unit; its parts (knobs, lights, switches) are few and
        // shared by many units.
        if (const SkeuoLayout* layout = zelt.modelFor(node.talsenId()))
            LazyImage::prefetch(
                layout->signalChainImage.isValid() ? layout->signalChainImage : layout->detailImage);
    }
}

void SignalChainComponent::retire(std::vector<std::shared_ptr<EffectSkeuoComponent>>& pedals)
{
    for (auto& pedal : pedals) {
        if (pedal == nullptr)
            continue;
        removeChildComponent(pedal.get());
        retired_.push_back(std::move(pedal));
    }
    pedals.clear();
    if (!retired_.empty())
        triggerAsyncUpdate();
}

void SignalChainComponent::clear()
{
    retire(effects);
    ampIndex.reset();
    preCount = 0;
    postCount = 0;
}

void SignalChainComponent::handleAsyncUpdate()
{
    retired_.clear();
}

std::shared_ptr<EffectSkeuoComponent> SignalChainComponent::addEffectToSignalChain(
    const model::NodeModel& node, NodeObject& nodeObject)
{
    auto pedal = addEffect(node, nodeObject);
    pedal->setValueHandler(
        [this](const std::string& talsenId, const std::string& nodeId, const std::string& controlId,
            double value) { signalChain.outgoingParameterHandler(talsenId, nodeId, controlId, value); });
    return pedal;
}

std::shared_ptr<EffectSkeuoComponent> SignalChainComponent::addEffect(
    const model::NodeModel& node, NodeObject& nodeObject)
{
    auto pedal
        = std::make_shared<EffectSkeuoComponent>(zelt, resources, node, false, isSidebarView(), nodeObject);
    effects.push_back(pedal);
    if (node.isAmpNode())
        ampIndex = effects.size() - 1;
    return pedal;
}

void SignalChainComponent::resized()
{
    cables.setBounds(getLocalBounds());
    for (const auto& pedal : effects)
        removeChildComponent(pedal.get());
    preCount = 0;
    postCount = 0;
    if (!ampIndex)
        return;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (i < *ampIndex)
            ++preCount;
        else if (i > *ampIndex)
            ++postCount;
    }
    // Laid out while off the strip, then put on it: every move of a showing component (each pedal
    // and each of its knobs) asks the X server about the window, so laying them out on the strip
    // cost a round trip for every one of their dozens of parts.
    performLayout();
    for (const auto& pedal : effects)
        addAndMakeVisible(*pedal);
}

void SignalChainComponent::onPedalClicked(const NodeState& state)
{
    // May rebuild the strip, destroying the pedal whose click this is: only the copy is used.
    signalChain.setFocusedNode(state.nodeId);
    nodeSelected(state);
}

void SignalChainComponent::showContextMenu(juce::Point<int> screenPosition, NodeState state)
{
    namespace menu = spec::signal_chain::context_menu;
    contextMenu.clear();
    const bool effect = !state.isPassthru && !state.isAmpNode;
    if (effect)
        contextMenu.addItem(bypassItem, menu::bypass);
    contextMenu.addItem(swapItem, state.isPassthru ? menu::add : swap_text);
    if (effect)
        contextMenu.addItem(removeItem, menu::remove);

    const auto options = juce::PopupMenu::Options()
                             .withTargetScreenArea({ screenPosition.x, screenPosition.y, 1, 1 })
                             .withPreferredPopupDirection(juce::PopupMenu::Options::PopupDirection::downwards)
                             .withItemThatMustBeVisible(0)
                             .withStandardItemHeight(24);
    contextMenu.showMenuAsync(options,
        [strip = juce::Component::SafePointer<SignalChainComponent>(this), nodeId = state.nodeId](
            int result) {
            if (strip == nullptr)
                return;
            // Before acting: an action may rebuild the strip.
            strip->cancelPendingEffectClicks();
            switch (result) {
            case bypassItem:
                strip->signalChain.bypassNode(nodeId);
                break;
            case swapItem:
                strip->signalChain.swapNode(nodeId);
                break;
            case removeItem:
                strip->signalChain.removeNode(nodeId);
                break;
            default:
                break;
            }
        });
}

void SignalChainComponent::cancelPendingEffectClicks()
{
    const auto mouse = juce::Desktop::getMousePosition();
    for (const auto& pedal : effects) {
        pedal->clicked().cancel();
        if (!pedal->getLocalBounds().contains(pedal->getLocalPoint(nullptr, mouse)))
            pedal->clearHoverState();
    }
}

void SignalChainComponent::showStage(Stage stage)
{
    std::shared_ptr<EffectSkeuoComponent> pedal;
    switch (stage) {
    case Stage::pre:
        pedal = firstEffectInRange(0, preCount);
        break;
    case Stage::amp:
        if (ampIndex)
            pedal = effects[*ampIndex];
        break;
    case Stage::post:
        if (ampIndex)
            pedal = firstEffectInRange(*ampIndex + 1, effects.size());
        break;
    }
    if (pedal == nullptr)
        return;
    const NodeState state = stateOf(*pedal);
    signalChain.setFocusedNode(state.nodeId);
    nodeSelected(state);
}

std::shared_ptr<EffectSkeuoComponent> SignalChainComponent::firstEffectInRange(
    std::size_t first, std::size_t end) const
{
    // An empty range holds no pedal (a section without pedals focuses nothing, not its neighbour).
    if (first >= effects.size() || end <= first)
        return nullptr;
    for (std::size_t i = first; i < end && i < effects.size(); ++i)
        if (!effects[i]->isEmpty())
            return effects[i];
    return effects[first];
}

bool SignalChainComponent::isEmpty() const
{
    return effects.empty();
}

} // namespace qoru::vael::ui
