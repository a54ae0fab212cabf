// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The real program, run as a scheduled job runs it: the executable that SEMTARO_PROGRAM names, no
// display, an environment of PATH alone (with the sanitizers' settings, which are not the program's,
// and the locale when Locale is set, so that the system's own words come in the test's language).

struct TProgramRun
{
    int Code = -1; // -1: did not end in time; -2: crashed
    QString Out, Err;
    QByteArray OutBytes; // Out as written, for output that is not text (a PDF)
};

// The environment of such a run: PATH alone, with the sanitizers' settings, and the locale when Locale
// is set.
inline QProcessEnvironment ProgramEnvironment(bool Locale = false)
{
    QProcessEnvironment Env;
    Env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    QStringList Kept{"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"};
    if (Locale)
        Kept << "LANG"
             << "LC_ALL"
             << "LC_MESSAGES"
             << "LANGUAGE";
    for (const QString &Name : Kept) {
        if (qEnvironmentVariableIsSet(qPrintable(Name)))
            Env.insert(Name, qEnvironmentVariable(qPrintable(Name)));
    }
    return Env;
}

// Program run with Arguments in Dir under Env; given a minute to end.
inline TProgramRun RunProcess(const QString &Program, const QStringList &Arguments, const QString &Dir,
                              const QProcessEnvironment &Env)
{
    QProcess P;
    P.setProcessEnvironment(Env);
    P.setWorkingDirectory(Dir);
    P.start(Program, Arguments);
    TProgramRun Run;
    if (!P.waitForFinished(60000))
        return Run;
    Run.Code = P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -2;
    Run.OutBytes = P.readAllStandardOutput();
    Run.Out = QString::fromUtf8(Run.OutBytes);
    Run.Err = QString::fromUtf8(P.readAllStandardError());
    return Run;
}

inline TProgramRun RunSemtaro(const QStringList &Arguments, const QString &Dir, bool Locale = false)
{
    return RunProcess(qEnvironmentVariable("SEMTARO_PROGRAM"), Arguments, Dir, ProgramEnvironment(Locale));
}

inline QString Describe(const TProgramRun &Run)
{
    return QStringLiteral("exit %1\n--- out\n%2--- err\n%3").arg(Run.Code).arg(Run.Out, Run.Err);
}
