// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/base/ModalDialogComponent.h"

#include "toolkit/spec/Connection.h"
#include "toolkit/spec/Global.h"

#include <utility>

namespace qoru::vael::ui {

namespace {

constexpr int narrowWidth = 240;
constexpr int plainHeight = 240;
constexpr int buttonHeight = 300;
constexpr int subtitleSize = 408;
constexpr int ringSize = 69;
constexpr int ringHalf = 34;
constexpr int ringY = 61;
constexpr int textY = 150;
constexpr int textHeight = 30;
const juce::Rectangle<int> subtitleBounds { 64, 256, 280, 72 };

juce::String from_utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

} // namespace

ModalDialogComponent::ModalDialogComponent(const std::string& text,
    std::unique_ptr<juce::Drawable> iconDrawable, std::optional<std::string> cancelText,
    std::optional<std::string> subtitle)
{
    if (cancelText.has_value())
        addCancelButton(*cancelText, Cancel);

    const bool hasIcon = iconDrawable != nullptr;
    if (hasIcon)
        statusIcon.drawable(std::move(iconDrawable));
    statusIcon.setVisible(hasIcon);
    progressRing.setVisible(!hasIcon);

    // With a subtitle the dialog keeps its large size even when it has a button as well, so the
    // subtitle box fits; the button then sits below the box.
    if (subtitle.has_value())
        setSize(subtitleSize, subtitleSize);
    else if (cancelText.has_value())
        setSize(narrowWidth, buttonHeight);
    else
        setSize(narrowWidth, plainHeight);

    const juce::Rectangle<int> ring(getWidth() / 2 - ringHalf, ringY, ringSize, ringSize);
    progressRing.setBounds(ring);
    addChildComponent(progressRing);
    progressRing.repaint();
    statusIcon.setBounds(ring);
    addChildComponent(statusIcon);
    statusIcon.repaint();

    messageLabel.setFont(spec::connection::sync_message_font());
    messageLabel.setJustificationType(juce::Justification::centred);
    messageLabel.setColour(juce::Label::textColourId, spec::global::dialog_title_text_color);
    messageLabel.setBounds(0, textY, getWidth(), textHeight);
    messageLabel.setText(from_utf8(text), juce::sendNotification);
    addAndMakeVisible(messageLabel);

    subtitleEditor.setFont(spec::connection::subtitle_font());
    subtitleEditor.setMultiLine(true, true);
    subtitleEditor.setReadOnly(true);
    subtitleEditor.setCaretVisible(false);
    subtitleEditor.setEnabled(false);
    subtitleEditor.setMouseCursor(juce::MouseCursor::NormalCursor);
    subtitleEditor.setColour(juce::TextEditor::backgroundColourId, spec::global::transparent_color);
    subtitleEditor.setColour(juce::TextEditor::highlightColourId, spec::global::transparent_color);
    subtitleEditor.setColour(juce::TextEditor::outlineColourId, spec::global::transparent_color);
    subtitleEditor.setColour(juce::TextEditor::textColourId, spec::global::dialog_message_text_color);
    subtitleEditor.setColour(
        juce::TextEditor::highlightedTextColourId, spec::global::dialog_message_text_color);
    subtitleEditor.setJustification(juce::Justification::centred);
    subtitleEditor.setBounds(subtitleBounds);
    if (subtitle.has_value()) {
        subtitleEditor.setText(from_utf8(*subtitle), true);
        addAndMakeVisible(subtitleEditor);
    }
    resized();
}

ModalDialogComponent::~ModalDialogComponent()
{
    liveness_.end();
}

void ModalDialogComponent::message(std::string text)
{
    poster_.post(
        [this, text = std::move(text)] { messageLabel.setText(from_utf8(text), juce::sendNotification); });
}

} // namespace qoru::vael::ui
