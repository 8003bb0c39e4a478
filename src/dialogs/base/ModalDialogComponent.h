// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Liveness.h"
#include "dialogs/base/DialogComponent.h"
#include "toolkit/controls/CircularProgress.h"
#include "toolkit/controls/DrawableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <string>

namespace qoru::vael::ui {

// The busy dialog: a progress ring (or an icon in its place) above one line of text, an optional
// read-only subtitle under it and an optional cancel-side button (result 100, also on Escape).
// It has no ClearsOn flags: the root component or the firmware update closes it through the
// manager (result 0), or the user with the button.
//
// Sizes: 240 x 240 with the text alone, 240 x 300 with a button, 408 x 408 with a subtitle (and
// then also with a button, which sits below the subtitle).
//
// Threads: message() and progress() may be called from any thread while the dialog exists; a
// text posted by message() that arrives after the dialog has gone is dropped. Everything else,
// construction and destruction included, happens on the message thread: whoever shares the
// dialog with a worker lets the worker drop its reference first.
class ModalDialogComponent : public DialogComponent {
public:
    ModalDialogComponent(const std::string& text, std::unique_ptr<juce::Drawable> iconDrawable,
        std::optional<std::string> cancelText = std::nullopt,
        std::optional<std::string> subtitle = std::nullopt);
    ~ModalDialogComponent() override;

    // Replaces the text line: the text is copied and set on the message thread.
    void message(std::string text);
    // The ring's fraction done: in [0, 1] a ring with its percentage, any other value (the start
    // value -1) the wait animation.
    void progress(double fraction) { progressRing.progress(fraction); }

    CircularProgress progressRing;
    juce::Label messageLabel;
    juce::TextEditor subtitleEditor;
    DrawableComponent statusIcon;

private:
    Liveness liveness_;
    const Liveness::Poster poster_ = liveness_.poster();
};

} // namespace qoru::vael::ui
