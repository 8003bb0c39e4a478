// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PreferenceFile.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace qoru::platform {

namespace {

// Reads a JSON object of strings into a map once, answers lookups from that map and rewrites the
// whole file on each change. `set` updates the map and calls `write` under the same lock; `write`
// fills a `TemporaryFile`, flushes and closes it, and renames it over the target. `load` runs from
// the constructor and may set a flag that makes the first `write` rename an unreadable file out of
// the way.
[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error)
{
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

/// Closes the descriptor and removes the temporary file unless the write was committed.
class TemporaryFile {
public:
    // Made beside the target because a rename replaces a file in one step only within one file
    // system. `mkostemp` fills in the X's in `name` itself and creates the file with mode 0600,
    // which the rename carries over.
    explicit TemporaryFile(const std::filesystem::path& target)
        : name(target.string() + ".XXXXXX")
    {
        descriptor = ::mkostemp(name.data(), O_CLOEXEC);
        if (descriptor < 0) {
            fail("Cannot create a temporary file beside", target, errno);
        }
    }
    ~TemporaryFile()
    {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        if (!committed) {
            ::unlink(name.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void writeAll(const std::string& text)
    {
        std::size_t done = 0;
        while (done < text.size()) {
            const auto written = ::write(descriptor, text.data() + done, text.size() - done);
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                fail("Cannot write", name, errno);
            }
            // A write may take only part of the text: after 4 of 10 bytes, the next one starts at
            // offset 4 and asks for 6.
            done += static_cast<std::size_t>(written);
        }
        // Flushed before the rename, or a crash could leave the final name on contents that never
        // reached the disk.
        if (::fsync(descriptor) != 0) {
            fail("Cannot flush", name, errno);
        }
        const int result = ::close(descriptor);
        // Cleared before the result is checked, so the destructor does not close the same number
        // again when `fail` throws.
        descriptor = -1;
        if (result != 0) {
            fail("Cannot close", name, errno);
        }
    }

    void renameTo(const std::filesystem::path& target)
    {
        if (::rename(name.c_str(), target.c_str()) != 0) {
            fail("Cannot replace", target, errno);
        }
        committed = true;
    }

private:
    std::string name;
    int descriptor = -1;
    bool committed = false;
};

/// Makes the rename itself durable; a failure here loses nothing, so it is not an error.
void flush_directory(const std::filesystem::path& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

PreferenceFile::PreferenceFile(std::filesystem::path path)
    : filePath(std::move(path))
{
    load();
}

std::optional<std::string> PreferenceFile::find(const std::string& key) const
{
    const std::lock_guard lock(mutex);
    const auto found = values.find(key);
    if (found == values.end()) {
        return std::nullopt;
    }
    return found->second;
}

void PreferenceFile::set(const std::string& key, const std::string& value)
{
    const std::lock_guard lock(mutex);
    values[key] = value;
    // Written under the lock so that the last rename always carries the newest values.
    write();
}

void PreferenceFile::load()
{
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        return; // no file yet: an empty store
    }
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions off, a syntax error or an empty text gives a discarded value, which is not
    // an object, so it takes the same branch as valid JSON such as an array.
    const auto document = nlohmann::json::parse(text.str(), nullptr, false);
    if (!document.is_object()) {
        SPDLOG_WARN(
            "Preference file {} is not readable; starting empty and keeping the old file as {}.broken",
            filePath.string(), filePath.filename().string());
        moveAsideBeforeWrite = true;
        return;
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        }
    }
}

void PreferenceFile::write()
{
    const auto directory
        = filePath.parent_path().empty() ? std::filesystem::path(".") : filePath.parent_path();
    std::error_code error;
    // True only when a folder was made, so one that already existed keeps its permissions.
    if (std::filesystem::create_directories(directory, error)) {
        std::filesystem::permissions(directory, std::filesystem::perms::owner_all, error);
    }
    if (error) {
        throw std::runtime_error("Cannot create the folder " + directory.string() + ": " + error.message());
    }

    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        document[key] = value;
    }
    // Keys and values came in as UTF-8; replace anything else rather than fail the whole file.
    const auto text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    TemporaryFile temporary(filePath);
    // The new text is complete on disk before the old file is touched, so a failed write leaves
    // even an unreadable old file in place.
    temporary.writeAll(text);
    if (moveAsideBeforeWrite) {
        auto broken = filePath;
        broken += ".broken";
        if (::rename(filePath.c_str(), broken.c_str()) != 0 && errno != ENOENT) {
            fail("Cannot move aside the unreadable", filePath, errno);
        }
        // Cleared once the move is done, or the next write would rename a good file over the one
        // kept as .broken.
        moveAsideBeforeWrite = false;
    }
    temporary.renameTo(filePath);
    flush_directory(directory);
}

// With XDG_CONFIG_HOME=/cfg the result is /cfg/TalsenVael; without it, HOME=/home/user gives
// /home/user/.config/TalsenVael. An empty HOME counts as unset and the user database is asked
// instead.
std::filesystem::path PreferenceFile::applicationDirectory()
{
    // Only an absolute $XDG_CONFIG_HOME counts; a relative one is to be ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        return std::filesystem::path(config) / "TalsenVael";
    }
    std::filesystem::path home;
    if (const char* env = std::getenv("HOME"); env && env[0] != '\0') {
        home = env;
    } else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
        home = user->pw_dir;
    } else {
        home = "/tmp";
    }
    return home / ".config" / "TalsenVael";
}

PreferenceFile& PreferenceFile::application()
{
    // Never deleted, so code that runs during static destruction can still use it. The first call
    // fixes the path.
    static PreferenceFile* const file = new PreferenceFile(applicationDirectory() / "preferences.json");
    return *file;
}

} // namespace qoru::platform
