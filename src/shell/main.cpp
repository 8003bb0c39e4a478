// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's entry point, on the system's USB devices (hidraw through hidapi).
#include "shell/EditorStart.h"
#include "shell/TalsenStandaloneApplication.h"

int main(int argc, char** argv)
{
    return qoru::vael::ui::run_editor(argc, argv, &juce_CreateApplication);
}
