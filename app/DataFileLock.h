#pragma once

#include <QLockFile>
#include <QString>

#include <string>

// One running copy of the program per data file. The lock is the file "options.dat.lock" beside the
// data file, held from the start to the end of the program. QLockFile writes the holder's process id
// into it, so a lock whose holder is gone (killed, crashed) is taken over at the next start; its age
// says nothing, since a copy may rightly run for days.
class TDataFileLock
{
    Q_DISABLE_COPY_MOVE(TDataFileLock)
public:
    // Takes the lock of the data file in DataFolder (ending in "/"), and first creates the folder
    // when it is missing: the lock lives in it from the first start on.
    explicit TDataFileLock(const std::string &DataFolder);
    // Gives the lock back; the lock file goes.
    ~TDataFileLock() = default;

    enum TState
    {
        // This copy holds the lock: it alone reads and writes the data file.
        Held,
        // Another running copy holds it: this one must neither read nor write the file.
        HeldElsewhere,
        // No lock can be made there (a folder that may not be written or made): nothing can be saved
        // there either, so copies cannot overwrite each other's saves, and the program goes on.
        Unavailable,
    };
    TState State() const { return FState; }

    // What the user is told when another copy holds the lock: which data file it has.
    QString HeldElsewhereMessage() const;

private:
    QString DataFile;
    QLockFile Lock;
    TState FState = Unavailable;
};
