// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files a test writes and reads back, and what a folder holds, so that every test checks them the
// same way. The listings differ in what they leave out: a check names the one it relies on.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// The file's bytes, or "<missing>" when it cannot be read (so a comparison shows why it failed).
inline QByteArray ReadAllBytes(const QString &Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<missing>");
}

// The file's bytes, or none when it cannot be read: a missing file compares equal to an empty one.
inline QByteArray ReadBytesOrEmpty(const QString &Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Replaces the file's contents with Bytes; false when not all of them were written.
inline bool WriteAllBytes(const QString &Path, const QByteArray &Bytes)
{
    QFile F(Path);
    return F.open(QIODevice::WriteOnly | QIODevice::Truncate) && F.write(Bytes) == Bytes.size();
}

// Every name in the folder, sorted: hidden ones, and system ones too (sockets, FIFOs, devices, and
// links that name nothing), which is what a check that nothing was left behind needs.
inline QStringList Entries(const QString &Folder)
{
    return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The folder's names with the hidden ones, but without system ones: links that name nothing are left
// out, as are sockets, FIFOs and devices.
inline QStringList EntriesWithoutSystem(const QString &Folder)
{
    return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The folder's names a file manager shows by default: neither hidden nor system ones.
inline QStringList VisibleEntries(const QString &Folder)
{
    return QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}
