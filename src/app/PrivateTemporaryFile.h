// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace qoru::vael::ui {

// A file of its own for one backup or restore, in a folder only this user can reach, removed again
// when the object goes, whatever the operation's outcome.
//
// A backup file holds every preset of the amplifier, so it never goes into a folder other users can
// list or write (a shared /tmp would let them read it, or plant a file or link at the name).
//
// The file lives alone in a new folder of its own, and the object removes that folder: a writer that
// is still at work when its operation has given up (a dump that completes after its time-out) then
// finds no folder to write into, so it leaves nothing behind.
//
// The editor's folder is shared by every editor of the user, so the object holds an exclusive lock
// (flock) on its own folder for its whole life: the lock says the folder's owner is still running,
// and goes with the owner however it ends, so a sweep for leftovers can tell them from live ones.
class PrivateTemporaryFile {
public:
    // The editor's folder for these files: "TalsenVael" in $XDG_RUNTIME_DIR when that is an absolute
    // path, else "TalsenVael-<uid>" in the system's temporary folder. Not created here.
    static std::filesystem::path defaultFolder();

    // Creates `folder` (mode 0700) when it is missing, a new folder in it named `prefix` followed by
    // six random characters, and a new empty file of mode 0600 in that. Throws std::runtime_error
    // when `folder` is not a real folder of this user that nobody else can reach, or the file cannot
    // be made.
    PrivateTemporaryFile(const std::filesystem::path& folder, const std::string& prefix);
    // Removes the file's folder with whatever is in it, then lets go of its lock.
    ~PrivateTemporaryFile();

    PrivateTemporaryFile(const PrivateTemporaryFile&) = delete;
    PrivateTemporaryFile& operator=(const PrivateTemporaryFile&) = delete;

    // The full path.
    const std::string& path() const { return path_; }

    // Removes everything in `folder` whose name begins with `prefix` and whose owner has ended: what
    // an editor that ended in the middle of an operation left behind. A folder whose lock is held
    // (an operation under way, in this process or another) is left alone. Never throws; a missing
    // folder is no error.
    static void removeLeftovers(const std::filesystem::path& folder, const std::string& prefix);

private:
    std::filesystem::path own_;
    std::string path_;
    int lock_ = -1; // open on own_, holding its flock
};

} // namespace qoru::vael::ui
