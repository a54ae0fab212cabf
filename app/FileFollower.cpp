// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FileFollower.h"

#include "platform/Application.h"

#include <utility>

// Polls the file's identity and its free test on a timer; both signals leave from Tick.
TFileFollower::TFileFollower(QString Path, int IntervalMs, QObject *Parent) : QObject(Parent), FPath(std::move(Path))
{
    Timer.setInterval(IntervalMs);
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

std::optional<sys::TFileIdentity> TFileFollower::Now() const
{
    sys::TFileIdentity Identity;
    if (!sys::IdentityOf(platform::FileSystemPath(FPath), Identity))
        return std::nullopt;
    return Identity;
}

void TFileFollower::Tick()
{
    // Until the first Seen, an existing file counts as changed, a missing one not.
    if (Now() != Acknowledged)
        emit Changed();
    // The window may have stopped following in its handler of Changed (it took the file over).
    if (!Timer.isActive() || !FIsFree)
        return;
    const bool Free = FIsFree();
    const bool NewlyFree = Free && !WasFree;
    // Stored before the signal and kept across Stop, so a declined offer is not repeated while the
    // lock stays free.
    WasFree = Free;
    if (NewlyFree)
        emit Freed();
}
