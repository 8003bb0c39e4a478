// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/PresetName.h"
#include "toolkit/components/TalsenComponent.h"
#include "toolkit/property/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace qoru::vael::ui {

// The preset name editor of the rename and save-as dialogs: one text editor per line of the
// name's display split (one or two), each taking at most maxCharactersPerField() of the
// allowedCharactersPerField() of the name's rules, with a header, line labels and a footnote
// ("8 letters maximum per line"). Filling line 1 moves the focus to line 2; emptying line 2 moves
// it back, each time with the caret at the end of the line it moves to and nothing selected (a
// line focused any other way selects its text). `saveable` says whether any line holds text;
// textForAmp() gives the amplifier's form.
//
// Layout for a width W: header (0, 0, W, 14); line labels at y 29, editors (44 high) at y 44,
// side by side 20 apart in two-line mode; the footnote at y 90. Editor names "line1_field" and
// "line2_field". Message thread only.
class PresetNameField : public TalsenComponent, private juce::TextEditor::Listener {
public:
    static constexpr char line1_field_id[] = "line1_field";
    static constexpr char line2_field_id[] = "line2_field";

    // The name being edited supplies the rules; a null name edits an empty name of the one-line
    // rules.
    explicit PresetNameField(std::shared_ptr<interface::PresetName> name);
    ~PresetNameField() override;

    // True while line 1 or line 2 holds at least one character.
    Property<bool> saveable;

    // The name's fieldsToAmpName of exactly two texts: line 1 and line 2 (empty in one-line mode).
    std::string textForAmp() const;
    void updateSaveable();

    juce::TextEditor& line1() { return line1_; }
    juce::TextEditor& line2() { return line2_; }
    bool isTwoLine() const { return twoLines_; }

    void resized() override;

private:
    void textEditorTextChanged(juce::TextEditor& editor) override;
    // Moves the typing to `editor` (see the class comment).
    void jumpTo(juce::TextEditor& editor);
    void setUpEditor(juce::TextEditor& editor, const std::string& text);
    void setUpLabel(juce::Label& label, const juce::String& text);

    juce::TextEditor line1_ { line1_field_id };
    juce::TextEditor line2_ { line2_field_id };
    juce::Label header_;
    juce::Label line1Label_;
    juce::Label line2Label_;
    juce::Label footnote_;
    std::shared_ptr<interface::PresetName> name_;
    bool twoLines_ = false;
};

} // namespace qoru::vael::ui
