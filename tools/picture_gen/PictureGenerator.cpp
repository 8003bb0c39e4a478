// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureGenerator.h"

#include "PngFile.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace qoru::vael::pictures {

// Gathers the sets of all families, then draws them with a pool of threads that share one job
// list. The result of sets() is meant for run(), which keeps pointers into it, so it must not
// change until run() returns. Workers claim jobs through an atomic counter, and the file list is
// written only when all have finished without an error.
PictureGenerator::PictureGenerator(std::vector<std::unique_ptr<PictureFamily>> families)
    : families_(std::move(families))
{
}

std::vector<PictureSet> PictureGenerator::sets() const
{
    std::vector<PictureSet> all;
    std::set<std::string> files;
    for (const auto& family : families_)
        for (auto& set : family->sets()) {
            // All files land in one folder, so names must be unique across families too; otherwise
            // two workers could write the same file at once.
            for (const auto& file : set.files)
                if (!files.insert(file).second)
                    throw std::runtime_error(family->name() + ": the file " + file + " is made twice");
            all.push_back(std::move(set));
        }
    return all;
}

void PictureGenerator::run(const std::vector<PictureSet>& sets, const std::filesystem::path& folder,
    const std::filesystem::path& list, int threads)
{
    std::filesystem::create_directories(folder);
    struct Job {
        const PictureSet* set;
        int index;
    };
    std::vector<Job> jobs;
    for (const auto& set : sets)
        for (int i = 0; i < static_cast<int>(set.files.size()); ++i)
            jobs.push_back({ &set, i });

    std::atomic<std::size_t> next { 0 };
    std::atomic<bool> failed { false };
    std::mutex errorMutex;
    std::exception_ptr error;
    const auto work = [&] {
        for (;;) {
            // Gives each index to exactly one worker. After a failure no further job is started,
            // but those already being drawn run to their end.
            const auto j = next.fetch_add(1);
            if (j >= jobs.size() || failed)
                return;
            const auto& job = jobs[j];
            const auto& file = job.set->files[static_cast<std::size_t>(job.index)];
            try {
                const auto image = job.set->draw(job.index);
                if (!image.isValid())
                    throw std::runtime_error("nothing drawn for " + file);
                PngFile::write(image, folder / file);
            } catch (...) {
                // An exception that left a thread's function would end the program, so it is kept
                // for the caller; under the lock the first one wins.
                std::lock_guard lock(errorMutex);
                if (!error)
                    error = std::current_exception();
                failed = true;
            }
        }
    };
    std::vector<std::thread> workers;
    // Counts from 1 because the calling thread works too: 4 threads start three workers, while 1
    // or less starts none.
    for (int t = 1; t < std::max(1, threads); ++t)
        workers.emplace_back(work);
    work();
    // Must precede the rethrow: the workers use locals of this call, and destroying a thread that
    // is not joined ends the program.
    for (auto& worker : workers)
        worker.join();
    if (error)
        std::rethrow_exception(error);

    // Follows the order of the sets rather than the order of completion, so thread timing cannot
    // change the list.
    std::ostringstream text;
    for (const auto& set : sets)
        for (const auto& file : set.files)
            text << std::filesystem::absolute(folder / file).lexically_normal().string() << '\n';
    std::ifstream existing(list);
    std::stringstream old;
    old << existing.rdbuf();
    // An identical list is left alone and keeps its modification time; one that cannot be opened
    // is written anew.
    if (existing && old.str() == text.str())
        return;
    std::ofstream out(list, std::ios::trunc);
    out << text.str();
    if (!out)
        throw std::runtime_error("cannot write " + list.string());
}

} // namespace qoru::vael::pictures
