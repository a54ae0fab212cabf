// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafile/DataFilePath.h"
#include "system/FileIdentity.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

// Watches a data file that another copy of the program edits, for a window that only looks at it.
// Every tick it takes the file's identity (device, inode, size, modification time): a save of the
// other copy puts a new file in place, a rewrite changes size or time. The file is asked, not told:
// inotify and its kin hear only changes made through this machine's kernel, not those another machine
// makes over a network file system, which is the case this is for.
//
// Changed() is emitted at every tick until Seen() acknowledges the identity the change brought, so a
// reload that had to wait (a dialog was open) comes again. Freed() is emitted at the first tick on
// which the file's lock is free (LockFree), and again only after a tick found it held once more.
class TFileFollower : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFileFollower)
public:
    // Watches the data file DataFile, ticking every Interval.
    TFileFollower(TDataFilePath DataFile, std::chrono::milliseconds Interval, QObject *Parent = nullptr);
    ~TFileFollower() override;

    void Start();
    void Stop();
    bool Running() const { return Timer.isActive(); }
    // Ticks every Interval from now on (also while running).
    void SetInterval(std::chrono::milliseconds Interval);

    // The identity of the file now (nothing: no file there). Take it before reading the file, then
    // acknowledge it with Seen once what was read is shown.
    std::optional<sys::TFileIdentity> Now() const;
    void Seen(const std::optional<sys::TFileIdentity> &Identity) { Acknowledged = Identity; }

    // One tick, as the timer runs it.
    void Tick();

    // Whether nobody holds the data file's lock, as the tick asks it. The lock lies where the lock's own
    // code puts it, beside the file that the data file's links name (TDataFileLock::NoLockFileOf).
    // A lock that is still there is tried every TriesEvery calls: a holder that ended removed it,
    // which a call sees at once; one that crashed or lost its machine left it, which only taking it
    // tells (the lock knows when a holder is gone, or its lease ran out). Trying writes into the
    // shared folder, so not at every tick.
    bool LockFree();
    static constexpr int TriesEvery = 20;

signals:
    void Changed();
    void Freed();

private:
    TDataFilePath FDataFile;
    QTimer Timer;
    std::optional<sys::TFileIdentity> Acknowledged;
    // The calls of LockFree so far.
    int Ticks = 0;
    bool WasFree = false;
};
