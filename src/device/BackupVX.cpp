// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/BackupVX.h"

#include "base/Compress.h"
#include "device_types/Conversions.h"
#include "model/VaelDeviceModel.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace qoru::vael::backup {

namespace {

// Builds a backup as JSON in memory, then compresses it into a file that replaces the target in a
// single step. execute gathers family, presets and settings from the model and serializes them
// before TemporaryFile creates anything on disk. The temporary file is filled, closed and then
// committed by rename; if anything throws earlier, its destructor deletes it and the target keeps
// its old content.
std::runtime_error cannotOpen(const std::string& path)
{
    return std::runtime_error("BackupVX could not open \"" + path + "\" for writing!");
}

/// A temporary file beside the target, removed again unless committed.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target)
        : target_(target)
    {
        // mkstemp overwrites the six X characters in place, so it needs a writable,
        // zero-terminated buffer rather than the string itself.
        std::vector<char> name(target.begin(), target.end());
        const std::string suffix = ".partial-XXXXXX";
        name.insert(name.end(), suffix.begin(), suffix.end());
        name.push_back('\0');
        const int fd = ::mkstemp(name.data());
        if (fd < 0)
            throw cannotOpen(target);
        ::close(fd);
        // Only the name is kept: the descriptor is closed at once, and the writer reopens the file
        // by this name.
        name_ = name.data();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (!committed_)
            std::remove(name_.c_str());
    }

    const std::string& name() const { return name_; }

    void commit()
    {
        // The target's name with a suffix stays in the same folder, so the rename never crosses
        // file systems and replaces an existing target in one step.
        if (std::rename(name_.c_str(), target_.c_str()) != 0)
            throw cannotOpen(target_);
        // Set only after the rename succeeded, so a failed commit still has the temporary file
        // removed.
        committed_ = true;
    }

private:
    std::string target_;
    std::string name_;
    bool committed_ = false;
};

} // namespace

BackupVX::BackupVX(std::string path)
    : Backup(std::move(path))
{
}

void BackupVX::execute(model::VaelDeviceModel* model)
{
    if (!model)
        throw std::invalid_argument("BackupVX::execute needs a device model");

    nlohmann::json document = nlohmann::json::object();
    document["family"] = interface::conversions::family_to_string(model->deviceFamily());

    const auto presets = model->presetListModel();
    // Checked before the loop, which asks for slots 0 to 59 without testing each one.
    if (presets.size() != static_cast<std::size_t>(presetCount)) {
        throw std::runtime_error("Did not retrieve correct number of presets. Found "
            + std::to_string(presets.size()) + ", require " + std::to_string(presetCount) + "!");
    }
    nlohmann::json list = nlohmann::json::array();
    for (int slot = 0; slot < presetCount; ++slot) {
        nlohmann::json preset;
        // As the slot stores it: the list's own presets carry no bypass states.
        presets.storedPreset(interface::AmpIndex(slot)).serialize(preset);
        list.push_back(std::move(preset));
    }
    document["presets"] = std::move(list);

    nlohmann::json settings = nlohmann::json::object();
    model->globalSettingsModel().serialize(settings);
    document["settings"] = std::move(settings);

    // The whole text exists before any file is touched.
    std::istringstream text(document.dump());

    TemporaryFile temporary(path());
    {
        // The inner scope closes the stream before commit, so the file renamed is complete.
        std::ofstream file(temporary.name(), std::ios::binary | std::ios::trunc);
        if (!file)
            throw cannotOpen(path());
        qoru::compress(text, file);
        // Pushes buffered bytes out now, so that a full disk shows in the check below; the
        // stream's destructor would swallow that error.
        file.flush();
        if (!file)
            throw std::runtime_error("BackupVX could not write \"" + path() + "\"!");
    }
    temporary.commit();
}

} // namespace qoru::vael::backup
