// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

// The peak memory of the real program's import: at most eight times the plan file's size on top of
// what the program takes to hold the model it builds (measured as the peak of loading the data file
// the import wrote). A process of its own without windows, so that the child, which starts as a copy
// of it, is charged with next to nothing of the test.

namespace {

struct TMeasured
{
    int Code = -1;
    long PeakKiB = 0;
};

// Runs the real program with Arguments, its output discarded, and measures its peak resident memory.
TMeasured RunMeasured(const QStringList &Arguments)
{
    const QByteArray Program = qgetenv("SEMTARO_PROGRAM");
    std::vector<QByteArray> Args{Program};
    for (const QString &A : Arguments)
        Args.push_back(QFile::encodeName(A));
    std::vector<char *> Argv;
    for (QByteArray &A : Args)
        Argv.push_back(A.data());
    Argv.push_back(nullptr);
    char Path[] = "PATH=/usr/bin:/bin";
    char *Env[] = {Path, nullptr};
    const pid_t Pid = ::fork();
    if (Pid == 0) {
        const int Null = ::open("/dev/null", O_WRONLY);
        ::dup2(Null, 1);
        ::dup2(Null, 2);
        ::execve(Program.constData(), Argv.data(), Env);
        ::_exit(127);
    }
    TMeasured M;
    int Status = 0;
    rusage Usage{};
    if (Pid < 0 || ::wait4(Pid, &Status, 0, &Usage) != Pid)
        return M;
    M.Code = WIFEXITED(Status) ? WEXITSTATUS(Status) : -2;
    M.PeakKiB = Usage.ru_maxrss;
    return M;
}

// Writes Rows lines made by Line(I) after Header to Path, a piece at a time; its size in bytes.
template <class TLine> qint64 WritePlan(const QString &Path, const QByteArray &Header, int Rows, TLine Line)
{
    QFile File(Path);
    if (!File.open(QIODevice::WriteOnly))
        return -1;
    QByteArray Piece = Header;
    for (int I = 0; I < Rows; ++I) {
        Piece += Line(I);
        if (Piece.size() > (1 << 20)) {
            File.write(Piece);
            Piece.clear();
        }
    }
    File.write(Piece);
    return File.size();
}

const QByteArray Header = "Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall\r\n";
const QByteArray Numbered = "Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall;Professor-Nr\r\n";

} // namespace

class TstImportMemory : public QObject
{
    Q_OBJECT

private slots:
    void importTakesAtMostEightTimesTheFile_data();
    void importTakesAtMostEightTimesTheFile();
};

void TstImportMemory::importTakesAtMostEightTimesTheFile_data()
{
    QTest::addColumn<int>("Kind");
    QTest::addColumn<int>("Code");
    QTest::newRow("a line of 20 MB of semicolons for a header") << 0 << 5;
    QTest::newRow("a header, then a line of 20 MB of semicolons") << 1 << 0;
    QTest::newRow("one professor with 500,000 subjects") << 2 << 0;
    QTest::newRow("150,000 numbered professors with three subjects each") << 3 << 0;
}

void TstImportMemory::importTakesAtMostEightTimesTheFile()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer's shadow memory is not the program's");
#endif
    QFETCH(int, Kind);
    QFETCH(int, Code);
    QTemporaryDir Dir;
    const QString Plan = Dir.filePath(QStringLiteral("plan.csv"));
    const QString Data = Dir.filePath(QStringLiteral("options.dat"));
    const QByteArray Semicolons(1 << 20, ';');
    qint64 Size = -1;
    switch (Kind) {
    case 0:
        Size = WritePlan(Plan, {}, 20, [&](int) { return Semicolons; });
        break;
    case 1:
        Size = WritePlan(Plan, Header, 21, [&](int I) { return I < 20 ? Semicolons : QByteArray("\r\n"); });
        break;
    case 2:
        Size = WritePlan(Plan, Header, 500000, [](int I) {
            return "Prof. Dr. M\xC3\xBCller;Seminar " + QByteArray::number(I) + ";S" + QByteArray::number(I % 97) +
                   ";WS;2021;4\r\n";
        });
        break;
    case 3:
        Size = WritePlan(Plan, Numbered, 450000, [](int I) {
            return "Prof. Dr. Nummer " + QByteArray::number(I / 3) + ";Vorlesung " + QByteArray::number(I % 3) +
                   ";V;SS;2020;2;" + QByteArray::number(I / 3 + 1) + "\r\n";
        });
        break;
    }
    QVERIFY(Size > 10 * 1024 * 1024);

    const TMeasured Import = RunMeasured({"import", Plan, "--datei", Data});
    QCOMPARE(Import.Code, Code);
    // What holding the model takes: the peak of a command that loads the data file the import wrote.
    const TMeasured Load = RunMeasured({"plan", "SS", "2020", "--datei", Data});
    QCOMPARE(Load.Code, 0);
    const long Allowed = 8 * long(Size / 1024) + Load.PeakKiB;
    qInfo("file %lld KiB, import peak %ld KiB, load peak %ld KiB, allowed %ld KiB", Size / 1024, Import.PeakKiB,
          Load.PeakKiB, Allowed);
    QVERIFY2(Import.PeakKiB <= Allowed, qPrintable(QStringLiteral("%1 KiB").arg(Import.PeakKiB)));
}

QTEST_APPLESS_MAIN(TstImportMemory)
#include "tst_importmemory.moc"
