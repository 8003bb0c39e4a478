// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_events/juce_events.h>

namespace qoru::vael::ui {

// Runs the editor process from main(): the single-instance claim first, before the framework starts
// (a later launch, such as the desktop starting the editor with the sign-in redirect, hands its
// arguments to the running editor over the instance socket and ends with 0 before it opens any
// window), then the framework's application made by `createApplication`, with the later launches'
// arguments delivered to it through TalsenStandaloneApplication's hand-off inbox. The exit status.
int run_editor(int argc, char** argv, juce::JUCEApplicationBase* (*createApplication)());

} // namespace qoru::vael::ui
