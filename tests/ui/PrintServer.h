// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The output window's print tests: a private print server started once for the whole test case,
// a new output window for each test function, and the error boxes it shows.

#include "platform/Application.h"
#include "tests/support/HookGuards.h"
#include "tests/support/PdfText.h"
#include "tests/support/cups/PrivateCups.h"
#include "ui/AusgabeFUnit.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

// A test class derives from this and declares its test functions as private slots; the set-up and
// clean-up slots here run around them. WithPrinter gives the server the default queue
// "semtaro-null" (and needs the PDF tools to read the jobs back); without it the server has no
// queue at all. The test case is skipped when a tool is missing.
class TPrintServerTest : public QObject
{
    Q_OBJECT

public:
    explicit TPrintServerTest(bool WithPrinter = true) : FWithPrinter(WithPrinter) {}

protected:
    struct TBox
    {
        QString Title, Text;
    };

    // The server's folder; a test may use it for files of its own.
    QTemporaryDir CupsDir;
    std::unique_ptr<TPrivateCups> Cups;
    // Made anew for each test function.
    std::unique_ptr<TAusgabeForm> Form;
    // The error boxes shown in the current test function, with the application title "Semtaro".
    QList<TBox> Boxes;

    QStringList BoxTexts() const
    {
        QStringList Texts;
        for (const TBox &Box : Boxes)
            Texts << Box.Text;
        return Texts;
    }

private slots:
    void initTestCase()
    {
        if (const QString Missing = TPrivateCups::MissingTools(); !Missing.isEmpty())
            QSKIP(qPrintable(Missing));
        if (FWithPrinter) {
            if (const QStringList Missing = MissingPdfTools(); !Missing.isEmpty())
                QSKIP(qPrintable(QStringLiteral("not installed: ") + Missing.join(QLatin1Char(' '))));
        }
        QString Error;
        Cups = TPrivateCups::StartIn(CupsDir, FWithPrinter, Error);
        QVERIFY2(Cups, qPrintable(Error));
        platform::SetApplicationTitle(QStringLiteral("Semtaro"));
    }

    void cleanupTestCase() { Cups.reset(); }

    void init()
    {
        Form = std::make_unique<TAusgabeForm>();
        Boxes.clear();
        FErrorBox.emplace([this](const QString &Title, const QString &Text) { Boxes << TBox{Title, Text}; });
    }

    void cleanup()
    {
        FErrorBox.reset();
        Form.reset();
    }

private:
    bool FWithPrinter;
    std::optional<TErrorBoxGuard> FErrorBox;
};
