// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandContext.h"

#include "output/ExportFile.h"
#include "system/FileError.h"
#include "system/FileIo.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>

bool WriteText(std::FILE *To, const QString &Text)
{
    const QByteArray Bytes = Text.toUtf8();
    return std::fwrite(Bytes.constData(), 1, static_cast<std::size_t>(Bytes.size()), To) ==
           static_cast<std::size_t>(Bytes.size());
}

bool IsStandardOutput(const QString &FileName)
{
    return FileName == QLatin1String("-");
}

QString OutputFailedText(const QString &Cause)
{
    return QStringLiteral("Die Standardausgabe kann nicht geschrieben werden: %1").arg(Cause);
}

TCommandContext::TCommandContext(std::FILE *Out, std::FILE *Err) : Out(Out), Err(Err) {}

void TCommandContext::Write(std::FILE *To, const QString &Text)
{
    if (!WriteText(To, Text) && To == Out && OutError == 0)
        OutError = errno != 0 ? errno : EIO;
}

void TCommandContext::Print(const QString &Text)
{
    Write(Out, Text);
}

void TCommandContext::PrintError(const QString &Text)
{
    Write(Err, Text);
}

// The bytes go to the descriptor, which sys::WriteAll writes to the end through short writes and
// interrupted calls where the stream would give up; what the stream still holds goes first, and a
// failure of its own is OutputChecked's to report.
void TCommandContext::WriteStandardOutput(std::string_view Bytes)
{
    std::fflush(Out);
    try {
        sys::WriteAll(fileno(Out), Bytes);
    } catch (const sys::EFileError &E) {
        throw ESaveError(OutputFailedText(QString::fromLocal8Bit(E.what())).toStdString());
    }
}

// A script must not take a cut listing for the whole one (a full disk, a descriptor closed at the
// start). A reader that went away (the other end of a pipe) ends the program before this by SIGPIPE,
// as it ends any filter.
int TCommandContext::OutputChecked(int Code)
{
    errno = 0;
    if (std::fflush(Out) != 0 && OutError == 0)
        OutError = errno != 0 ? errno : EIO;
    if (OutError == 0 && std::ferror(Out))
        OutError = EIO;
    if (OutError == 0)
        return Code;
    PrintError(OutputFailedText(QString::fromLocal8Bit(std::strerror(OutError))) + '\n');
    return Code == exDone ? exOutputFailed : Code;
}
