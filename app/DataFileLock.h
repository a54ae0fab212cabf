// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QString>

#include <optional>
#include <string>

// One running copy of the program per data file. The lock is the file "options.dat.lock" beside the
// data file, held from the start to the end of the program. A data file that is a symbolic link is
// locked beside the file the link names, so that two program folders whose links name one file lock
// it once. QLockFile writes the holder's process id into the lock, so a lock whose holder is gone
// (killed, crashed) is taken over at the next start, whoever left it; its age says nothing, since a
// copy may rightly run for days.
class TDataFileLock
{
    Q_DISABLE_COPY_MOVE(TDataFileLock)
public:
    // Takes the lock of the data file in DataFolder (ending in "/"), named FileName or, without one,
    // "options.dat", and first creates the folder when it is missing: the lock lives in it from the
    // first start on.
    explicit TDataFileLock(const std::string &DataFolder, const std::string &FileName = {});
    // Gives the lock back; the lock file goes.
    ~TDataFileLock() = default;

    enum TState
    {
        // This copy holds the lock: it alone reads and writes the data file.
        Held,
        // Another running copy holds it: this one must neither read nor write the file.
        HeldElsewhere,
        // The data folder cannot be made or used, a folder lies where the lock belongs, or a lock
        // left by a copy that is gone may not be removed. Without a lock two copies could write
        // over each other's saves, so this one must neither read nor write the file; Message()
        // says what is wrong, and where.
        Blocked,
        // The folder exists but no lock can be made in it (it may not be written), or the data file is
        // a link that no save can follow (into a folder that is gone, or round in a loop): nothing
        // can be saved there either, so copies cannot overwrite each other's saves, and the program
        // goes on.
        Unavailable,
    };
    TState State() const { return FState; }

    // The data file as the lock knows it: with its links resolved as a save resolves them, or as
    // given when a save cannot follow them.
    QString DataFile() const { return FDataFile; }
    // What the user is told when the program may not go on (HeldElsewhere, Blocked); empty otherwise.
    QString Message() const { return FMessage; }

private:
    void TakeOverStaleLock();

    QString FDataFile;
    // Made beside the data file once the data folder is there; never where no save can reach.
    std::optional<QLockFile> Lock;
    TState FState = Unavailable;
    QString FMessage;
};
