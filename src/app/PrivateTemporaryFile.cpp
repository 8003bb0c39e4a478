// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PrivateTemporaryFile.h"

#include "base/LogEscape.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qoru::vael::ui {

namespace {

std::string error_text(int error)
{
    return std::generic_category().message(error);
}

// Empty when `folder` is a real folder of this user that nobody else can enter; else why not.
std::string private_folder_problem(const std::filesystem::path& folder)
{
    struct stat info { };
    if (::lstat(folder.c_str(), &info) != 0)
        return "it cannot be examined: " + error_text(errno);
    if (S_ISLNK(info.st_mode))
        return "it is a symbolic link";
    if (!S_ISDIR(info.st_mode))
        return "it is not a folder";
    if (info.st_uid != ::geteuid())
        return "it belongs to another user";
    if ((info.st_mode & 077) != 0)
        return "other users can reach it";
    return {};
}

std::runtime_error unusable(const std::filesystem::path& folder, const std::string& why)
{
    return std::runtime_error(
        "The folder for temporary files \"" + folder.string() + "\" cannot be used: " + why);
}

// The folder opened for its lock (not inherited by programs the editor starts), or -1 with errno.
int open_folder(const std::filesystem::path& folder)
{
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Whether `fd` is still the folder at `folder`: a sweep that took the lock first has removed it.
bool still_there(int fd, const std::filesystem::path& folder)
{
    struct stat opened { };
    struct stat named { };
    return ::fstat(fd, &opened) == 0 && ::lstat(folder.c_str(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

// How often a new folder is tried when sweeps of other editors keep taking it before it is locked.
constexpr int folderAttempts = 5;

} // namespace

std::filesystem::path PrivateTemporaryFile::defaultFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && std::filesystem::path(runtime).is_absolute())
        return std::filesystem::path(runtime) / "TalsenVael";
    std::error_code ignored;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(ignored);
    if (temporary.empty())
        temporary = "/tmp";
    return temporary / ("TalsenVael-" + std::to_string(::geteuid()));
}

PrivateTemporaryFile::PrivateTemporaryFile(const std::filesystem::path& folder, const std::string& prefix)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw unusable(folder, error_text(errno));
    if (const auto problem = private_folder_problem(folder); !problem.empty())
        throw unusable(folder, problem);

    // Between making the folder and locking it, a sweep of another editor may take the unlocked
    // folder for a leftover and remove it; the lock then holds a folder that is gone, and another is
    // made.
    for (int attempt = 1; lock_ < 0; ++attempt) {
        std::string pattern = (folder / (prefix + "XXXXXX")).string();
        // mkdtemp makes the folder exclusively, with mode 0700.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw unusable(folder, "no folder can be made in it: " + error_text(errno));
        const int fd = open_folder(pattern);
        if (fd >= 0 && ::flock(fd, LOCK_EX) == 0 && still_there(fd, pattern)) {
            own_ = pattern;
            lock_ = fd;
            break;
        }
        const int error = fd < 0 ? errno : ENOENT;
        if (fd >= 0)
            ::close(fd);
        if (attempt == folderAttempts)
            throw unusable(folder, "no folder of its own can be kept in it: " + error_text(error));
    }
    path_ = (own_ / "data").string();
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        std::error_code ignored;
        std::filesystem::remove_all(own_, ignored);
        ::close(lock_);
        throw unusable(folder, "no file can be made in it: " + error_text(error));
    }
    ::close(fd);
}

PrivateTemporaryFile::~PrivateTemporaryFile()
{
    std::error_code error;
    std::filesystem::remove_all(own_, error);
    if (error)
        SPDLOG_WARN(
            "Could not remove the temporary folder {}: {}", log_escape(own_.string()), error.message());
    // Only now: while the folder exists, its lock is held.
    ::close(lock_);
}

void PrivateTemporaryFile::removeLeftovers(const std::filesystem::path& folder, const std::string& prefix)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        // A folder is removed only while this sweep holds its lock, so its owner is gone and no new
        // one can take it meanwhile. What cannot be opened as a folder has no owner to wait for.
        const int fd = open_folder(entry.path());
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd); // its owner is still at work
            continue;
        }
        std::error_code removal;
        if (std::filesystem::remove_all(entry.path(), removal) > 0)
            SPDLOG_INFO("Removed the temporary file {} left by an earlier operation", log_escape(name));
        if (fd >= 0)
            ::close(fd);
    }
}

} // namespace qoru::vael::ui
