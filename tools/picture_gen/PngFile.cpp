// SPDX-License-Identifier: GPL-3.0-or-later
#include "PngFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace qoru::vael::pictures {

void PngFile::write(const juce::Image& image, const std::filesystem::path& file)
{
    juce::MemoryOutputStream encoded;
    juce::PNGImageFormat png;
    if (!image.isValid() || !png.writeImageToStream(image, encoded))
        throw std::runtime_error("cannot encode " + file.string());

    const auto* bytes = static_cast<const char*>(encoded.getData());
    const auto size = encoded.getDataSize();
    {
        std::ifstream existing(file, std::ios::binary);
        if (existing) {
            const std::vector<char> old(
                (std::istreambuf_iterator<char>(existing)), std::istreambuf_iterator<char>());
            if (old.size() == size && std::equal(old.begin(), old.end(), bytes))
                return;
        }
    }
    // Write beside it and rename, so a reader never sees half a file.
    const auto part = std::filesystem::path(file.string() + ".part");
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes, static_cast<std::streamsize>(size));
        if (!out)
            throw std::runtime_error("cannot write " + part.string());
    }
    std::error_code error;
    std::filesystem::rename(part, file, error);
    if (error)
        throw std::runtime_error("cannot write " + file.string() + ": " + error.message());
}

juce::Image PngFile::read(const std::filesystem::path& file)
{
    return juce::ImageFileFormat::loadFrom(juce::File(std::filesystem::absolute(file).string()));
}

} // namespace qoru::vael::pictures
