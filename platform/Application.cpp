// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Application.h"

#include "system/Clock.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>

#include <utility>

namespace platform {

namespace {

QString &Title()
{
    static QString Value = QStringLiteral("Semtaro");
    return Value;
}

std::string &ExeOverride()
{
    static std::string Value;
    return Value;
}

// The date of the core's clock (system/Clock.h), so that one clock set by a test moves both the
// window's date and the day of the versions the saves keep.
TDate SystemToday()
{
    const QDate D = QDateTime::fromSecsSinceEpoch(sys::Now()).date();
    return {D.year(), D.month(), D.day()};
}

TClock &CurrentClock()
{
    static TClock Clock = &SystemToday;
    return Clock;
}

} // namespace

void SetApplicationTitle(const QString &Title_)
{
    Title() = Title_;
}

QString ApplicationTitle()
{
    return Title();
}

QString ApplicationVersion()
{
    return QStringLiteral(SEMTARO_VERSION);
}

QString QtPath(const std::string &Path)
{
    return QFile::decodeName(QByteArray::fromStdString(Path));
}

std::string FileSystemPath(const QString &Path)
{
    return QFile::encodeName(Path).toStdString();
}

std::string ExeFileName()
{
    if (!ExeOverride().empty())
        return ExeOverride();
    return FileSystemPath(QCoreApplication::applicationFilePath());
}

void SetExeFileName(const std::string &FileName)
{
    ExeOverride() = FileName;
}

TDate Today()
{
    return CurrentClock()();
}

TClock SetClock(TClock Clock)
{
    TClock Previous = std::move(CurrentClock());
    CurrentClock() = Clock ? std::move(Clock) : TClock(&SystemToday);
    return Previous;
}

TSemesterYear CurrentSemester()
{
    const TDate Date = Today();
    return SemesterOfDate(Date.Year, Date.Month);
}

} // namespace platform
