// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

// The standard output and error for a command run in this process: two temporary files, read back
// after the run and closed with this object. Open() is false when the system gave no file.
class TCapturedStreams
{
public:
    TCapturedStreams() = default;
    ~TCapturedStreams()
    {
        for (std::FILE *File : {Out, Err}) {
            if (File)
                std::fclose(File);
        }
    }
    TCapturedStreams(const TCapturedStreams &) = delete;
    TCapturedStreams &operator=(const TCapturedStreams &) = delete;

    bool Open() const { return Out && Err; }
    // What the command wrote to its standard error, as UTF-8.
    QString ErrText() const { return ReadBack(Err); }

    std::FILE *const Out = std::tmpfile();
    std::FILE *const Err = std::tmpfile();

private:
    static QString ReadBack(std::FILE *File)
    {
        std::rewind(File);
        QByteArray Bytes;
        char Buffer[4096];
        while (const std::size_t N = std::fread(Buffer, 1, sizeof Buffer, File))
            Bytes.append(Buffer, qsizetype(N));
        return QString::fromUtf8(Bytes);
    }
};
