// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/DataFilePath.h"

#include "model/DataFile.h"
#include "platform/Application.h"

#include <filesystem>

namespace {

std::string Absolute(const std::string &Path)
{
    if (Path.starts_with('/'))
        return Path;
    std::error_code Error;
    const std::filesystem::path Whole = std::filesystem::absolute(Path, Error);
    // With no working folder to be had, for example, the path stays relative rather than the
    // constructor throwing.
    return Error ? Path : Whole.string();
}

} // namespace

TDataFilePath::TDataFilePath(const std::string &Path) : FPath(Absolute(Path)) {}

TDataFilePath TDataFilePath::InFolder(const std::string &Folder)
{
    return TDataFilePath(DataFilePath(Folder));
}

std::string TDataFilePath::Folder() const
{
    // "/a/options.dat" gives "/a/". A path left relative without a slash gives an empty string, as
    // npos + 1 wraps to 0.
    return FPath.substr(0, FPath.find_last_of('/') + 1);
}

QString TDataFilePath::Shown() const
{
    return platform::QtPath(FPath);
}
