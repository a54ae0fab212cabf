// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafile/DataFileLock.h"

#include <QObject>
#include <QTimer>

#include <chrono>

// Renews a held lock from the event loop at least every TDataFileLock::LeaseRenewal, and says once
// when it was lost (taken over while this copy did not renew, as when its machine slept).
class TLockLease : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TLockLease)
public:
    // Lock must be held and outlive the lease. Interval is how often it is renewed.
    explicit TLockLease(TDataFileLock &Lock, QObject *Parent = nullptr,
                        std::chrono::milliseconds Interval = TDataFileLock::LeaseRenewal);
    ~TLockLease() override = default;

    // Renews now (as before a save); false, and Lost emitted the first time, when the lock is no
    // longer ours. Renewing stops then.
    bool CheckNow();
    bool IsLost() const { return FLost; }

signals:
    void Lost();

private:
    TDataFileLock &Lock;
    QTimer Timer;
    bool FLost = false;
};
