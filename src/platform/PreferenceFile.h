// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace qoru::platform {

/// A small key-value file of text preferences (a JSON object of strings).
///
/// The file is read once, when the object is made; later reads come from memory, so a value
/// set here is visible at once to every thread of this process. Each `set` rewrites the whole
/// file through a temporary file in the same folder that is flushed and then renamed over the
/// old one, so a reader or a crash never sees a half-written file. The file and its folder are
/// private to the user (0600 / 0700).
///
/// A missing file is an empty store. A file that cannot be read as such an object is logged,
/// treated as empty and moved aside to "<name>.broken" before the first write replaces it, so
/// nothing in it is lost. Non-text values in it are ignored. Every member may be called from any
/// thread.
class PreferenceFile {
public:
    explicit PreferenceFile(std::filesystem::path path);

    PreferenceFile(const PreferenceFile&) = delete;
    PreferenceFile& operator=(const PreferenceFile&) = delete;

    /// The value under the key; none when the key holds no value. An empty text is a value.
    std::optional<std::string> find(const std::string& key) const;

    /// Stores the value under the key, replacing any earlier value, and writes the file.
    /// When the write fails the value still holds in memory for this process and
    /// `std::runtime_error` says why; the file on disk is then the one of the last good write.
    void set(const std::string& key, const std::string& value);

    const std::filesystem::path& path() const { return filePath; }

    /// The preferences of this application: "TalsenVael/preferences.json" under $XDG_CONFIG_HOME
    /// (an absolute path), or else under ~/.config. Made on first use, lives until exit.
    static PreferenceFile& application();

    /// The folder `application()` uses, from the environment as it is now.
    static std::filesystem::path applicationDirectory();

private:
    void load();
    void write();

    const std::filesystem::path filePath;
    mutable std::mutex mutex;
    std::map<std::string, std::string> values;
    bool moveAsideBeforeWrite = false;
};

} // namespace qoru::platform
