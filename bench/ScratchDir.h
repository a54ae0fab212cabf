// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the benchmarks share around their measurements: a failure that ends the run through main,
// and a directory of their own.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

// Ends the run through main, so that the scratch directory is still removed.
[[noreturn]] inline void Fail(const std::string &What)
{
    throw std::runtime_error(What);
}

// A new directory of its own inside Parent, named after the benchmark, removed with everything in it
// at the end of the run.
class TScratchDir
{
public:
    TScratchDir(const std::string &Parent, const std::string &Name)
    {
        std::string Template = Parent + "/" + Name + "-XXXXXX";
        if (!::mkdtemp(Template.data()))
            Fail("cannot make a directory in " + Parent + ": " + std::strerror(errno));
        Path = Template + "/";
    }
    ~TScratchDir()
    {
        std::error_code Ignored;
        std::filesystem::remove_all(Path, Ignored);
    }
    TScratchDir(const TScratchDir &) = delete;
    TScratchDir &operator=(const TScratchDir &) = delete;

    std::string Path;
};
