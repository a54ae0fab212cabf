// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>

// The data file's path: one absolute path, in the file system's encoding as the core and the system
// parts take it. It goes from the choice of the file (datafile/DataPlace.h) to the lock, the follower
// and the window as it is; no one splits it into a folder and a name to join them again.
class TDataFilePath
{
public:
    // Path as it is when absolute; a relative one is taken from the working folder now. Nothing else is
    // changed: "." and "..", links and the file itself stay as given, for the lock and the saves
    // resolve them as the system does (sys::ResolvedPath).
    explicit TDataFilePath(const std::string &Path);
    // The usual data file, "options.dat", in Folder (ending in "/").
    static TDataFilePath InFolder(const std::string &Folder);

    const std::string &Path() const { return FPath; }
    // The folder that holds the file as named, its links not followed, ending in "/".
    std::string Folder() const;
    // The path as Qt takes it: for messages, and for Qt's file classes.
    QString Shown() const;

    bool operator==(const TDataFilePath &Other) const = default;

private:
    std::string FPath;
};
