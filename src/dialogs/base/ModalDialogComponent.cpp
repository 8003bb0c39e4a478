// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/base/ModalDialogComponent.h"

#include "toolkit/style/Connection.h"
#include "toolkit/style/Global.h"

#include <algorithm>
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
// The subtitle may grow down to this far above the dialog's bottom edge (or its button).
constexpr int subtitleBottomMargin = 24;
// A subtitle that does not fit even so is set smaller, down to this size.
constexpr float smallestSubtitleHeight = 11.0f;

// The height the editor needs to show all its text at its current width, without scrolling,
// while its text is set from the top (the text height then holds no centring offset): the lines
// and the indent above them, the same indent below, and the border.
int needed_height(const juce::TextEditor& editor)
{
    return editor.getTextHeight() + editor.getTopIndent() + editor.getBorder().getTopAndBottom();
}

// Gives the subtitle box room for its whole text within `room` (the box's place and width, down
// to the lowest bottom edge it may have): the box keeps its height where the text fits and grows
// downwards where it does not; as a last resort the text is set evenly smaller. Then the lines are
// drawn in as far as they go without another line, so they come out of even length and no word
// is left alone on the last one.
void fit_subtitle(juce::TextEditor& editor, juce::Rectangle<int> room)
{
    const auto justification = editor.getJustificationType();
    editor.setJustification(juce::Justification::centredTop);
    auto font = editor.getFont();
    editor.setBounds(room);
    while (needed_height(editor) > room.getHeight() && font.getHeight() > smallestSubtitleHeight) {
        font = font.withHeight(std::max(smallestSubtitleHeight, font.getHeight() - 0.5f));
        editor.applyFontToAllText(font);
    }
    const int height = needed_height(editor);
    const auto border = editor.getBorder();
    const auto inset = [&](int side) {
        editor.setBorder(
            { border.getTop(), border.getLeft() + side, border.getBottom(), border.getRight() + side });
    };
    int least = 0;
    int most = room.getWidth() / 4;
    while (least < most) {
        const int side = (least + most + 1) / 2;
        inset(side);
        if (needed_height(editor) > height)
            most = side - 1;
        else
            least = side;
    }
    inset(least);
    editor.setJustification(justification);
    editor.setBounds(room.withHeight(std::max(height, subtitleBounds.getHeight())));
}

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
    subtitleEditor.setScrollbarsShown(false);
    subtitleEditor.setBounds(subtitleBounds);
    if (subtitle.has_value()) {
        subtitleEditor.setText(from_utf8(*subtitle), true);
        addAndMakeVisible(subtitleEditor);
    }
    resized();
    if (subtitle.has_value()) {
        const int bottom = cancelText.has_value() ? cancelButton.getY() : getHeight();
        fit_subtitle(subtitleEditor,
            subtitleBounds.withBottom(std::max(subtitleBounds.getBottom(), bottom - subtitleBottomMargin)));
    }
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
