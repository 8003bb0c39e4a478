// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/root/PresetExport.h"

namespace qoru::vael::ui {

// Puts a preset document on disk by way of a temporary file. write() takes the bytes from
// fileText(), writes them beside the target, checks the result and only then swaps it in. Each
// failing check returns early with its reason.
std::string PresetExport::fileText(const std::string& document)
{
    return document + "\r\n";
}

PresetExport::Result PresetExport::write(const juce::File& target, const std::string& document)
{
    if (target == juce::File() || target.isDirectory())
        return { false, "not a file name: " + target.getFullPathName().toStdString() };

    // A hidden temporary file beside the target, so the rename stays on one file system.
    juce::TemporaryFile temporary(target, juce::TemporaryFile::useHiddenFile);
    const auto text = fileText(document);
    {
        // The enclosing block closes the stream before the size is read and the file is renamed.
        juce::FileOutputStream out(temporary.getFile());
        if (out.failedToOpen())
            return { false,
                "cannot write in " + target.getParentDirectory().getFullPathName().toStdString() };
        // flush() comes before getStatus() because buffered bytes may fail only when they reach
        // the disk.
        if (!out.write(text.data(), text.size()) || (out.flush(), out.getStatus().failed()))
            return { false, "cannot write " + temporary.getFile().getFullPathName().toStdString() };
    }
    if (temporary.getFile().getSize() != static_cast<juce::int64>(text.size()))
        return { false, "incomplete write of " + temporary.getFile().getFullPathName().toStdString() };
    if (!temporary.overwriteTargetFileWithTemporary())
        return { false, "cannot replace " + target.getFullPathName().toStdString() };
    return { true, {} };
}

} // namespace qoru::vael::ui
