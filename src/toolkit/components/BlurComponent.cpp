// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/components/BlurComponent.h"

#include "toolkit/style/Global.h"

#include <utility>

namespace qoru::vael::ui {

namespace {
constexpr int fadeMilliseconds = 200;
}

BlurComponent::BlurComponent() = default;

BlurComponent::~BlurComponent()
{
    release();
}

void BlurComponent::show(juce::Component*, std::shared_ptr<juce::Component> modal, bool show, bool dropShadow)
{
    if (show) {
        dropShadow_ = dropShadow;
        if (showing_) {
            // Another dialog while one is up: swap the content, keep the overlay as it is.
            if (modal != nullptr && modal_ != nullptr && modal != modal_) {
                release();
                repaint();
                hold(std::move(modal));
            }
            return;
        }
        showing_ = true;
        release();
        if (modal != nullptr)
            hold(std::move(modal));
        juce::Desktop::getInstance().getAnimator().fadeIn(this, fadeMilliseconds);
        return;
    }
    if (!showing_)
        return;
    showing_ = false;
    // The held dialog stays inside the fading overlay; a different one given here replaces it,
    // and the old one leaves the overlay now, or it would still be a child at the next showing.
    if (modal != nullptr && modal != modal_) {
        release();
        modal_ = std::move(modal);
    }
    juce::Desktop::getInstance().getAnimator().fadeOut(this, fadeMilliseconds);
}

void BlurComponent::centerModalComponent()
{
    if (modal_ == nullptr)
        return;
    modal_->setTopLeftPosition(
        getWidth() / 2 - modal_->getWidth() / 2, getHeight() / 2 - modal_->getHeight() / 2);
}

void BlurComponent::modalComponentExitModalState()
{
    if (modal_ != nullptr)
        modal_->exitModalState(0);
}

void BlurComponent::paint(juce::Graphics& g)
{
    g.fillAll(spec::global::modal_overlay_color);
    if (modal_ != nullptr && dropShadow_)
        juce::DropShadow(juce::Colours::black, 20, { 5, 10 }).drawForRectangle(g, modal_->getBounds());
}

void BlurComponent::resized()
{
    centerModalComponent();
}

void BlurComponent::hold(std::shared_ptr<juce::Component> modal)
{
    modal_ = std::move(modal);
    addAndMakeVisible(*modal_);
    centerModalComponent();
}

void BlurComponent::release()
{
    if (modal_ != nullptr)
        removeChildComponent(modal_.get());
    modal_.reset();
}

} // namespace qoru::vael::ui
