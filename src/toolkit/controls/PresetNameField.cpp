// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/PresetNameField.h"

#include "base/StringUtil.h"
#include "toolkit/font/Font.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/PresetName.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace qoru::vael::ui {

namespace {

std::string trimmed(const std::string& text)
{
    return qoru::string::strip_leading_whitespace(qoru::string::strip_trailing_whitespace(text));
}

juce::String from_utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

} // namespace

PresetNameField::PresetNameField(std::shared_ptr<interface::PresetName> name)
    : name_(name != nullptr ? std::move(name) : std::make_shared<interface::PresetName>())
{
    const std::vector<std::string> lines = name_->displayNameByFields();
    const int maximum = name_->maxCharactersPerField();
    const juce::String allowed = from_utf8(name_->allowedCharactersPerField());
    line1_.setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(maximum, allowed), true);
    twoLines_ = lines.size() == 2;
    if (twoLines_)
        line2_.setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(maximum, allowed), true);

    setUpEditor(line1_, lines.empty() ? std::string() : trimmed(lines[0]));
    if (twoLines_)
        setUpEditor(line2_, trimmed(lines[1]));
    line1_.addListener(this);
    line2_.addListener(this);
    updateSaveable();

    setUpLabel(header_, from_utf8(spec::preset_name::section_header_title));
    header_.setFont(Font::heavyFont(14.0f));
    header_.setColour(juce::Label::textColourId, spec::global::dialog_title_text_color);
    setUpLabel(line1Label_, from_utf8(spec::preset_name::line1_label));
    if (twoLines_)
        setUpLabel(line2Label_, from_utf8(spec::preset_name::line2_label));
    setUpLabel(footnote_, juce::String(maximum) + from_utf8(spec::preset_name::footnote_info));
}

PresetNameField::~PresetNameField()
{
    line2_.removeListener(this);
    line1_.removeListener(this);
}

void PresetNameField::setUpEditor(juce::TextEditor& editor, const std::string& text)
{
    editor.setSelectAllWhenFocused(true);
    editor.setEscapeAndReturnKeysConsumed(false);
    editor.setFont(Font::defaultFont(14.0f));
    // Top-left: the framework centres a left-justified line vertically below the top indent, which
    // would put the text 5 points low in the 44-point editor.
    editor.setJustification(juce::Justification::topLeft);
    editor.setIndents(11, 11);
    // Set before the field listens and without a change message: a full first line must not move
    // the focus when the dialog opens.
    editor.setText(from_utf8(text), false);
    editor.moveCaretToEnd();
    addAndMakeVisible(editor);
}

void PresetNameField::setUpLabel(juce::Label& label, const juce::String& text)
{
    label.setFont(Font::defaultFont(11.0f));
    label.setJustificationType(juce::Justification::left);
    label.setColour(juce::Label::textColourId, spec::preset_name::sublabel_text_color);
    label.setText(text, juce::dontSendNotification);
    label.setBorderSize({});
    addAndMakeVisible(label);
}

std::string PresetNameField::textForAmp() const
{
    return name_->fieldsToAmpName({ line1_.getText().toStdString(), line2_.getText().toStdString() });
}

void PresetNameField::updateSaveable()
{
    saveable.set(line1_.getTotalNumChars() > 0 || line2_.getTotalNumChars() > 0);
}

void PresetNameField::resized()
{
    const int width = getWidth();
    header_.setBounds(0, 0, width, 14);
    const int lineWidth = line2_.isVisible() ? (width - 20) / 2 : width;
    line1_.setBounds(0, 44, lineWidth, 44);
    line1Label_.setBounds(0, 29, lineWidth, 11);
    // At least as tall as its font: the descenders of "per" are part of the text.
    footnote_.setBounds(0, line1_.getBottom() + 2, width,
        std::max(11, static_cast<int>(std::ceil(footnote_.getFont().getHeight()))));
    if (line2_.isVisible()) {
        line2_.setBounds(lineWidth + 20, 44, lineWidth, 44);
        line2Label_.setBounds(lineWidth + 20, 29, lineWidth, 11);
    }
}

void PresetNameField::textEditorTextChanged(juce::TextEditor& editor)
{
    updateSaveable();
    // Only a showing editor can take the focus (in one-line mode line 2 never shows).
    if (editor.getName() == line1_field_id && editor.getTotalNumChars() == name_->maxCharactersPerField()) {
        if (line2_.isShowing())
            jumpTo(line2_);
    } else if (editor.getName() == line2_field_id && editor.getTotalNumChars() == 0) {
        if (line1_.isShowing())
            jumpTo(line1_);
    }
}

void PresetNameField::jumpTo(juce::TextEditor& editor)
{
    // The typing goes on in the other line: it keeps its text, with the caret at its end and
    // nothing selected, so the next key neither replaces nor wipes it. Focused in any other way
    // (the dialog opening, a click, Tab) a line still selects all its text.
    editor.setSelectAllWhenFocused(false);
    editor.grabKeyboardFocus();
    editor.setSelectAllWhenFocused(true);
    editor.moveCaretToEnd();
}

} // namespace qoru::vael::ui
