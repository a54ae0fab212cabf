#pragma once

// A private CUPS server for one test process, started and stopped by private-cups.sh (its path in
// the environment variable PRIVATE_CUPS). The server lives in a directory of the test's own, keeps
// every job's document in its spool, and is reached by setting CUPS_SERVER to Socket() before the
// first printer query of the process (the CUPS library keeps the server it found first).

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QThread>

#include <algorithm>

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

    // The jobs the server has accepted so far, in the order of their ids.
    QList<TJob> Jobs() const
    {
        QList<TJob> Result;
        const QDir Spool(FDir + QStringLiteral("/spool"));
        static const QRegularExpression ControlName(QStringLiteral("^c(\\d+)$"));
        for (const QString &Entry : Spool.entryList(QDir::Files)) {
            const auto M = ControlName.match(Entry);
            if (!M.hasMatch())
                continue;
            QFile F(Spool.filePath(Entry));
            if (!F.open(QIODevice::ReadOnly))
                continue;
            TJob Job;
            Job.Id = M.captured(1).toInt();
            Job.Name = IppValue(F.readAll(), "job-name");
            Job.Document = Spool.filePath(QStringLiteral("d%1-001").arg(Job.Id, 5, 10, QLatin1Char('0')));
            Result << Job;
        }
        std::sort(Result.begin(), Result.end(), [](const TJob &A, const TJob &B) { return A.Id < B.Id; });
        return Result;
    }

    // Waits until at least Count jobs are recorded with their documents.
    bool WaitForJobs(int Count, int TimeoutMs = 10000) const
    {
        QElapsedTimer T;
        T.start();
        for (;;) {
            const auto J = Jobs();
            if (J.size() >= Count && std::all_of(J.begin(), J.end(), [](const TJob &Job) {
                    return !Job.Name.isEmpty() && QFile::exists(Job.Document);
                }))
                return true;
            if (T.elapsed() > TimeoutMs)
                return false;
            QThread::msleep(50);
        }
    }

    // The first value of the named attribute in an IPP message (a job control file is one).
    static QString IppValue(const QByteArray &Msg, const QByteArray &Name)
    {
        auto Be16 = [&Msg](qsizetype P) { return (quint8(Msg[P]) << 8) | quint8(Msg[P + 1]); };
        qsizetype P = 8; // version, operation or status, request id
        while (P < Msg.size()) {
            const quint8 Tag = quint8(Msg[P++]);
            if (Tag == 0x03) // end of attributes
                break;
            if (Tag < 0x10) // start of an attribute group
                continue;
            if (P + 2 > Msg.size())
                break;
            const int NameLen = Be16(P);
            P += 2;
            if (P + NameLen + 2 > Msg.size())
                break;
            const QByteArray AttrName = Msg.mid(P, NameLen);
            P += NameLen;
            const int ValueLen = Be16(P);
            P += 2;
            if (P + ValueLen > Msg.size())
                break;
            if (AttrName == Name)
                return QString::fromUtf8(Msg.mid(P, ValueLen));
            P += ValueLen;
        }
        return {};
    }

private:
    QString FDir;
    bool FStarted = false;
};

// The text of a PDF file as pdftotext gives it (reading order, no layout), or a null string.
inline QString PdfText(const QString &Path)
{
    QProcess P;
    P.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), Path, QStringLiteral("-")});
    if (!P.waitForFinished(30000) || P.exitCode() != 0)
        return {};
    return QString::fromUtf8(P.readAllStandardOutput());
}

// One field of pdfinfo's report ("Title", "Pages", ...), or a null string.
inline QString PdfInfo(const QString &Path, const QString &Field)
{
    QProcess P;
    P.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), Path});
    if (!P.waitForFinished(30000) || P.exitCode() != 0)
        return {};
    const QString Prefix = Field + QLatin1Char(':');
    for (const QString &Line : QString::fromUtf8(P.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (Line.startsWith(Prefix))
            return Line.mid(Prefix.size()).trimmed();
    return {};
}
