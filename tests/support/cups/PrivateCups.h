// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A private CUPS server for one test process, started and stopped by private-cups.sh (its path in
// the environment variable PRIVATE_CUPS). The server lives in a directory of the test's own, keeps
// every job's document in its spool, and is reached by setting CUPS_SERVER to Socket() before the
// first printer query of the process (the CUPS library keeps the server it found first).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <memory>

class TPrivateCups
{
public:
    struct TJob
    {
        int Id = 0;
        QString Name;     // the job-name the server recorded
        QString Document; // path of the job's first document in the spool
    };

    explicit TPrivateCups(const QString &Dir) : FDir(Dir) {}
    ~TPrivateCups() { Stop(); }
    TPrivateCups(const TPrivateCups &) = delete;
    TPrivateCups &operator=(const TPrivateCups &) = delete;

    // What the script reports missing for a server (cupsd, lpadmin, ...), or an empty string when
    // it has all it needs. A test skips when something is missing.
    static QString MissingTools()
    {
        QProcess P;
        P.start(qEnvironmentVariable("PRIVATE_CUPS"), {QStringLiteral("check")});
        if (P.waitForFinished(30000) && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 77)
            return QString::fromLocal8Bit(P.readAllStandardError()).trimmed();
        return {};
    }

    // Starts the server, with the default queue "semtaro-null" or with no queue at all.
    // Returns an empty string on success, else what went wrong.
    QString Start(bool WithPrinter)
    {
        const QString Script = qEnvironmentVariable("PRIVATE_CUPS");
        if (Script.isEmpty())
            return QStringLiteral("PRIVATE_CUPS is not set");
        QStringList Args{QStringLiteral("start"), FDir};
        if (!WithPrinter)
            Args << QStringLiteral("--no-printer");
        // Ends the server also when this process crashes.
        Args << QStringLiteral("--owner") << QString::number(QCoreApplication::applicationPid());
        QProcess P;
        P.start(Script, Args);
        if (!P.waitForFinished(30000) || P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0)
            return QString::fromLocal8Bit(P.readAllStandardError() + P.readAllStandardOutput());
        FStarted = true;
        return {};
    }

    void Stop()
    {
        if (!FStarted)
            return;
        QProcess::execute(qEnvironmentVariable("PRIVATE_CUPS"), {QStringLiteral("stop"), FDir});
        FStarted = false;
    }

    QString Socket() const { return FDir + QStringLiteral("/cups.sock"); }

    // Starts the server and makes it the only one this process prints to. Must come before the
    // first printer query: the CUPS library keeps the server it finds first. Home replaces the
    // user's home, so that the user's own printer settings cannot choose another default either.
    QString StartForThisProcess(bool WithPrinter, const QString &Home)
    {
        const QString Error = Start(WithPrinter);
        if (!Error.isEmpty())
            return Error;
        qputenv("CUPS_SERVER", Socket().toLocal8Bit());
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
        qputenv("HOME", Home.toLocal8Bit());
        return {};
    }

    // A server in Dir's folder "cups", the only one this process prints to, with Dir as the home
    // (StartForThisProcess). Null, with the reason in Error, when it cannot run.
    static std::unique_ptr<TPrivateCups> StartIn(const QTemporaryDir &Dir, bool WithPrinter, QString &Error)
    {
        if (!Dir.isValid()) {
            Error = QStringLiteral("no temporary directory: ") + Dir.errorString();
            return nullptr;
        }
        auto Cups = std::make_unique<TPrivateCups>(Dir.filePath(QStringLiteral("cups")));
        Error = Cups->StartForThisProcess(WithPrinter, Dir.path());
        return Error.isEmpty() ? std::move(Cups) : nullptr;
    }

    // The jobs the server has accepted so far, in the order of their ids, as the script lists them.
    QList<TJob> Jobs() const
    {
        QList<TJob> Result;
        QProcess P;
        P.start(qEnvironmentVariable("PRIVATE_CUPS"), {QStringLiteral("jobs"), FDir});
        if (!P.waitForFinished(30000) || P.exitCode() != 0)
            return Result;
        for (const QString &Line : QString::fromUtf8(P.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QStringList Fields = Line.split(QLatin1Char('\t'));
            if (Fields.size() == 3)
                Result << TJob{Fields[0].toInt(), Fields[2], Fields[1]};
        }
        return Result;
    }

    // Waits until at least Count jobs are recorded with their documents.
    bool WaitForJobs(int Count, int TimeoutMs = 10000) const
    {
        QElapsedTimer T;
        T.start();
        for (;;) {
            const auto J = Jobs();
            if (J.size() >= Count &&
                std::all_of(J.begin(), J.end(), [](const TJob &Job) { return QFile::exists(Job.Document); }))
                return true;
            if (T.elapsed() > TimeoutMs)
                return false;
            QThread::msleep(50);
        }
    }

private:
    QString FDir;
    bool FStarted = false;
};
