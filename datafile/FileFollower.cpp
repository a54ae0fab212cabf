// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/FileFollower.h"

#include "datafile/DataFileLock.h"

#include <utility>

TFileFollower::TFileFollower(TDataFilePath DataFile, std::chrono::milliseconds Interval, QObject *Parent)
    : QObject(Parent), FDataFile(std::move(DataFile))
{
    Timer.setInterval(Interval);
    connect(&Timer, &QTimer::timeout, this, &TFileFollower::Tick);
}

TFileFollower::~TFileFollower() = default;

void TFileFollower::Start()
{
    Timer.start();
}

void TFileFollower::Stop()
{
    Timer.stop();
}

void TFileFollower::SetInterval(std::chrono::milliseconds Interval)
{
    Timer.setInterval(Interval);
}

std::optional<sys::TFileIdentity> TFileFollower::Now() const
{
    sys::TFileIdentity Identity;
    if (!sys::IdentityOf(FDataFile.Path(), Identity))
        return std::nullopt;
    return Identity;
}

void TFileFollower::Tick()
{
    if (Now() != Acknowledged)
        emit Changed();
    // The window may have stopped following in its handler of Changed (it took the file over).
    if (!Timer.isActive())
        return;
    const bool Free = LockFree();
    const bool NewlyFree = Free && !WasFree;
    WasFree = Free;
    if (NewlyFree)
        emit Freed();
}

bool TFileFollower::LockFree()
{
    if (TDataFileLock::NoLockFileOf(FDataFile))
        return true;
    if (++Ticks % TriesEvery != 0)
        return false;
    // Given back at once: the question comes first, and whoever asks the user must not keep others out.
    const TDataFileLock Probe(FDataFile);
    return Probe.State() == TDataFileLock::Held;
}
