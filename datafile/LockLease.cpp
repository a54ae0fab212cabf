// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/LockLease.h"

TLockLease::TLockLease(TDataFileLock &Lock, QObject *Parent, std::chrono::milliseconds Interval)
    : QObject(Parent), Lock(Lock)
{
    // A renewal is a few bytes written; a coarse timer may be late by a few percent, which the
    // interval's distance from the lease absorbs.
    Timer.setInterval(Interval);
    connect(&Timer, &QTimer::timeout, this, &TLockLease::CheckNow);
    if (Lock.State() == TDataFileLock::Held)
        Timer.start();
}

bool TLockLease::CheckNow()
{
    if (FLost)
        return false;
    if (Lock.Renew())
        return true;
    FLost = true;
    Timer.stop();
    emit Lost();
    return false;
}
