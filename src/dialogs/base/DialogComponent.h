// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/Resources.h"
#include "dialogs/base/WebLinkButton.h"
#include "toolkit/controls/AttributedLabel.h"
#include "toolkit/controls/DrawableButton.h"
#include "toolkit/controls/DrawableComponent.h"
#include "toolkit/mouse/RawMouseEvents.h"
#include "toolkit/signal/ScopedConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <string>

namespace qoru::vael::ui {

// The base of every in-window dialog: a framework alert window taken off the desktop, 412 x 261
// at start, that DialogComponentManager shows centred over the dimmed window. It supplies the
// parts dialogs share, each shown only once its add operation has run: the header band with its
// title, the close X, an icon, a picture, a title, a message, a link, and a cancel-side and a
// confirm button in one row near the bottom. The alert window's own text and buttons are never
// used.
//
// Results: a dialog ends its modal state with one int, 101 for the confirm button (also Return
// while it is enabled), 100 for the cancel side (Cancel, No, Dismiss, Help, most close Xs), 102
// for a second choice (the unsaved-changes "No", the X of the update and device dialogs) and 0
// when it is closed without a button (by the manager, replaced, or timed out).
//
// The Escape key presses no button: it ends the dialog with escapeResult() when that has a value
// and is ignored otherwise. A help button (addHelpButton) is never what Escape means: Escape on a
// dialog whose cancel side asks for help closes it through its X, or with 0 without one, so it
// cannot send the user to the browser.
//
// ClearsOn flags name the outside events that close the dialog; the manager acts on all but
// AnyInput (DialogComponentManager::clearModal), which the dialog handles itself: with it set any
// press on the dialog or one of its parts, any key, and any attempt to click outside it end the
// dialog with 100.
//
// Only the main window itself (component id "MainWindow") keeps receiving input while a dialog is
// modal. Message thread only.
class DialogComponent : public juce::AlertWindow {
public:
    enum ClearsOn : int {
        None = 0,
        PresetClean = 1, // the edited preset's dirty flag became false
        PresetDirty = 2, // it became true
        PresetSelected = 4, // the amplifier reported another selected preset
        AnyInput = 8, // any press or key on the dialog, any click outside it: closes with 100
        DeviceChoiceGone = 16, // the choice among several amplifiers is no longer needed
        FocusMoved = 32, // a newly received chain moved the focused node
    };

    enum Action : int {
        Cancel = 100,
        Confirm = 101,
        Alternate = 102,
    };

    // Every caller passes empty strings, no icon and no component.
    DialogComponent(const juce::String& title = {}, const juce::String& message = {},
        juce::MessageBoxIconType iconType = juce::MessageBoxIconType::NoIcon,
        juce::Component* associatedComponent = nullptr);
    ~DialogComponent() override;

    // The ClearsOn bits of this dialog; 0 at construction.
    int clearsOn() const noexcept { return clearsOnFlags; }
    void clearsOn(int flags) noexcept { clearsOnFlags = flags; }

    // The header band (the look and feel draws it 70 high, with corners of radius 14 when
    // `rounded`) and its title, centred at (0, 20, width, 20).
    void addHeaderTitle(const std::string& text, bool rounded);
    // The close X, 44 x 44 at (width - right - 44, top), its icon 15 x 15; a click ends the dialog
    // with `action`. Uses the resources only here.
    void addHeaderXButton(const Resources& resources, Action action, int top, int right);
    // A square icon of `size`, centred horizontally at `y`.
    void addIcon(std::unique_ptr<juce::Drawable> drawable, int y, int size);
    // A picture of w x h, centred horizontally at `y`.
    void addImage(const juce::Image& picture, int y, int w, int h);
    // A large centred title in the brand face at `fontSize`, never squeezed: (0, y, width, twice
    // the font height).
    void addTitle(const std::string& text, int y, int fontSize);
    // A centred, word-wrapped message at (20, y, width - 40, height) in the default face at
    // `fontSize`, or smaller where that keeps its authored lines whole (down to 3/4) or keeps it
    // inside its box (down to 60 %).
    void addMessage(const std::string& text, int y, int fontSize, int height);
    void addMessage(juce::AttributedString text, int y, int height);
    // A centred underlined link, as wide as its text + 10; a click opens `url` in the browser and
    // leaves the dialog open.
    void addLink(const std::string& text, const juce::URL& url, int y, int fontSize);
    // The cancel-side button: it never takes the keyboard focus and ends the dialog with `action`.
    // With action 100 it is what Escape means.
    void addCancelButton(const std::string& text, Action action);
    // The cancel-side button of a dialog whose second choice is help ("Help"): result 100, on which
    // the flows open the support page. Escape never means it (see the class comment).
    void addHelpButton(const std::string& text);
    // The confirm button: result 101, also on Return while it is enabled. With `cancellable`
    // false, Escape confirms too (the new preset's amplifier chooser, which cannot be cancelled).
    void addConfirmButton(const std::string& text, bool cancellable);
    // The distance of the button row above the bottom edge (25 at start); lays the row out again.
    void buttonBottomMargin(int margin);

    // What the Escape key ends the dialog with, if anything: 101 when the confirm button cannot be
    // cancelled; 100 when an X or a cancel button has action 100; when the cancel side asks for
    // help, the X's action, or 0 without an X; otherwise nothing.
    std::optional<int> escapeResult() const;

    // Nothing: a press never drags the dialog. Presses on the dialog and its parts are heard by a
    // listener of their own (AnyInput).
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    // AnyInput: any key ends the dialog with 100 and is passed on. Otherwise Escape ends it with
    // escapeResult() and Return with 101 while the confirm button is showing and enabled; both are
    // then consumed. Every other key is passed on.
    bool keyPressed(const juce::KeyPress& key) override;
    // The button row: both buttons 135 x 44 at y = height - bottom margin - 44; a pair centred
    // with a 46-point gap (cancel at width / 2 - 158, confirm at width / 2 + 23), a lone button at
    // width / 2 - 67. The header title at (0, 20, width, 20).
    void resized() override;
    // Keeps the dialog's size: the alert window would lay itself out afresh for its (unused) text.
    void lookAndFeelChanged() override;
    bool canModalEventBeSentToComponent(const juce::Component* targetComponent) override;
    // AnyInput: ends the dialog with 100. Otherwise nothing (no sound, nothing brought forward).
    void inputAttemptWhenModal() override;

    int clearsOnFlags = None;
    juce::Label headerTitle;
    DrawableButton headerXButton;
    DrawableComponent icon;
    juce::Label title;
    AttributedLabel message;
    WebLinkButton link;
    juce::TextButton confirmButton;
    juce::TextButton cancelButton;
    juce::ImageComponent image;
    int bottomMargin = 25;

private:
    void finish(int result);
    void anyInput();

    std::optional<int> xAction_;
    std::optional<int> cancelAction_;
    bool cancelAsksForHelp_ = false;
    std::optional<bool> confirmCancellable_;
    // Presses on the dialog and on every part of it.
    RawMouseEvents presses_;
    ScopedConnection pressed_;
};

} // namespace qoru::vael::ui
