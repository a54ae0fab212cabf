// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafile/DataFilePath.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <string>

// Who holds a data file's lock, as the lock file says.
struct TLockHolder
{
    // The holder's machine (its host name) and user.
    QString Host;
    QString User;
    qint64 Pid = 0;
    // When the holder took the lock, by its own clock; invalid when the file does not say.
    QDateTime Since;
    // Whether the holder is the program's window (editing as long as it runs) rather than a command
    // (done in moments).
    bool Window = false;
    // Whether the holder runs on this machine, so that its process id means a process here.
    bool ThisMachine = false;
};

namespace sys {
struct TSeenLock;
}

// One running copy of the program per data file. The lock is the file "options.dat.lock" beside the
// data file, held from the start to the end of the program. A data file that is a symbolic link is
// locked beside the file the link names, so that two program folders whose links name one file lock
// it once.
//
// The data file may lie on a drive that several machines share, so the lock says who holds it (the
// machine, the user, the process, since when) and holds it by a lease: the holder renews it at least
// every LeaseRenewal (TLockLease, or Renew() directly), which rewrites it and so moves its time stamp.
// A lock whose time stamp is more than LeaseTime behind the present time of the folder's file system
// was left behind, whoever left it, and is taken over; so is at once a lock of a process of this
// machine that is gone (killed, crashed). The present time is the file server's, taken from the time
// stamp of a small file written into the folder for the purpose: the clocks of the machines differ,
// the server's time stamps on its files agree with each other. A copy whose lock was taken over meanwhile
// (its machine slept past the lease) learns so at its next Renew().
//
// QLockFile is not used: its file cannot say the user and the time, its age check compares the lock's
// time stamp with the local clock, and it takes the holder for a process of this machine whenever the
// machine's id matches, which a second machine started from the same image shares. The first lines of
// our lock are the ones QLockFile writes (process id, program, host, machine id), so either can read
// the other's holder.
//
// The lock's own files go through system/LockFile.h; here the lock decides, and says so in words.
class TDataFileLock
{
    Q_DISABLE_COPY_MOVE(TDataFileLock)
public:
    enum TKind
    {
        // The window: holds the lock as long as it runs.
        ForWindow,
        // A command that writes the data file: holds the lock for moments, and may wait for another
        // command.
        ForCommand,
    };

    // How often a holder renews its lock, and how long a lock lives unrenewed.
    static constexpr std::chrono::seconds LeaseRenewal{20};
    static constexpr std::chrono::seconds LeaseTime{120};
    // How long a command that writes the data file waits for another command.
    static constexpr std::chrono::seconds CommandWait{10};

    // Takes the lock of the data file DataFile, and first creates the folder that holds it when it is
    // missing: the lock lives in it from the first start on. When another command holds the lock (or a
    // lock is just being written), a lock taken with a Wait tries again until it is free or Wait has
    // passed; a window's lock is not waited for. Once the lock is held, what copies that are gone left
    // beside the data file goes (RemoveLeftovers): the one place where that is done.
    explicit TDataFileLock(const TDataFilePath &DataFile, TKind Kind = ForWindow, std::chrono::milliseconds Wait = {});
    // Gives the lock back: its file goes, unless another copy has taken it over meanwhile.
    ~TDataFileLock();

    enum TState
    {
        // This copy holds the lock: it alone reads and writes the data file.
        Held,
        // Another running copy holds it (Holder() says who): this one must neither read nor write the
        // file. Also the state of a held lock after Renew() found it taken over.
        HeldElsewhere,
        // The data folder cannot be made or used, a folder lies where the lock belongs, or a lock
        // left by a copy that is gone may not be removed. Without a lock two copies could write
        // over each other's saves, so this one must neither read nor write the file; Message()
        // says what is wrong, and where.
        Blocked,
        // The folder exists but no lock can be made in it (it may not be written, also where a lock
        // was left there behind), or the data file is a link that no save can follow (into a folder
        // that is gone, or round in a loop): nothing can be saved there either, so copies cannot
        // overwrite each other's saves, and the program goes on.
        Unavailable,
    };
    TState State() const { return FState; }

    // The data file as the lock knows it: with its links resolved as a save resolves them, or as
    // given when a save cannot follow them (sys::LockedDataFile).
    const std::string &DataFile() const { return FDataFile; }
    // The lock's file, beside DataFile().
    std::string LockFile() const;
    // What the user is told when the program may not go on (HeldElsewhere, Blocked); empty otherwise.
    QString Message() const { return FMessage; }
    // When HeldElsewhere, the first sentence of Message(): who holds the file, without the advice to
    // end that copy first (for a question that offers to look at the file instead); empty otherwise.
    QString HeldSentence() const;
    // Who holds the lock when another copy does (HeldElsewhere; also Unavailable when a lock lies
    // there), for messages; empty otherwise.
    TLockHolder Holder() const { return FHolder; }

    // Renews a held lock's lease, by rewriting its file. False when the lock is not ours (any more):
    // its file is gone or names another holder, who took it over; the state is then HeldElsewhere,
    // with that holder and its message. False in every state but Held.
    bool Renew();

    // Whether no copy seems to hold the lock of the data file DataFile: no lock file lies where this
    // lock would lie, beside the file the data file's links name. Nothing is taken or written; a lock
    // left behind by a copy that is gone counts as held until a lock taken tells otherwise.
    static bool NoLockFileOf(const TDataFilePath &DataFile);

private:
    enum class TStep;
    TStep TryOnce();
    TStep TakeOver(const sys::TSeenLock &Seen, const TLockHolder &Holder);
    void RemoveLeftovers() const;
    void SetUnavailable(const TLockHolder &Holder);
    void SetHeldElsewhere(const TLockHolder &Holder);
    bool StillOurs() const;

    std::string FDataFile;
    TState FState = Unavailable;
    QString FMessage;
    TLockHolder FHolder;
    // What our lock file holds, while we hold it; it names this process and the moment it took the
    // lock, so that no other copy's lock reads the same.
    std::string Content;
};
