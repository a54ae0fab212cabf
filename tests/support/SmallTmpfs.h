// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <unistd.h>

// A tmpfs of a few KiB mounted on a folder for as long as the guard lives: a real file system that
// runs full. Mounting needs root (the CI runs as root); elsewhere Mounted() is false and the test
// skips. Destroy the guard before the folder it covers.
class TSmallTmpfs
{
public:
    TSmallTmpfs(const QString &Folder, int KiB) : Folder(Folder)
    {
        const QByteArray Options = "size=" + QByteArray::number(KiB) + "k";
        FMounted = geteuid() == 0 &&
                   ::mount("tmpfs", QFile::encodeName(Folder).constData(), "tmpfs", 0, Options.constData()) == 0;
    }
    ~TSmallTmpfs()
    {
        if (FMounted)
            ::umount2(QFile::encodeName(Folder).constData(), MNT_DETACH);
    }
    TSmallTmpfs(const TSmallTmpfs &) = delete;
    TSmallTmpfs &operator=(const TSmallTmpfs &) = delete;

    bool Mounted() const { return FMounted; }

    // Takes every byte still free with the file "filler"; false when it cannot be made.
    bool Fill()
    {
        QFile Filler(FillerPath());
        if (!Filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray Block(4096, 'x');
        while (Filler.write(Block) == Block.size()) {
        }
        // What is left is less than a block: take it a byte at a time.
        while (Filler.write("x", 1) == 1) {
        }
        return true;
    }
    void Free() { QFile::remove(FillerPath()); }

private:
    QString FillerPath() const { return Folder + "/filler"; }

    QString Folder;
    bool FMounted = false;
};
