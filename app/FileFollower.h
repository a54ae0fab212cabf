// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/FileIdentity.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

// Watches a data file that another copy of the program edits, for a window that only looks at it.
// Every tick it takes the file's identity (device, inode, size, modification time): a save of the
// other copy puts a new file in place, a rewrite changes size or time. The file is asked, not told:
// inotify and its kin hear only changes made through this machine's kernel, not those another machine
// makes over a network file system, which is the case this is for.
//
// Changed() is emitted at every tick until Seen() acknowledges the identity the change brought, so a
// reload that had to wait (a dialog was open) comes again. Freed() is emitted at the first tick on
// which IsFree says the lock is free, and again only after a tick found it held once more.
class TFileFollower : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFileFollower)
public:
    // Watches the file at Path, ticking every IntervalMs; IsFree tells whether the file's lock is free
    // now (none: never).
    TFileFollower(QString Path, int IntervalMs, QObject *Parent = nullptr);
    ~TFileFollower() override;

    void SetFreeTest(std::function<bool()> IsFree) { FIsFree = std::move(IsFree); }
    void Start();
    void Stop();
    bool Running() const { return Timer.isActive(); }

    // The identity of the file now (nothing: no file there). Take it before reading the file, then
    // acknowledge it with Seen once what was read is shown.
    std::optional<sys::TFileIdentity> Now() const;
    void Seen(const std::optional<sys::TFileIdentity> &Identity) { Acknowledged = Identity; }

    // One tick, as the timer runs it.
    void Tick();

signals:
    void Changed();
    void Freed();

private:
    QString FPath;
    QTimer Timer;
    std::optional<sys::TFileIdentity> Acknowledged;
    std::function<bool()> FIsFree;
    bool WasFree = false;
};
