// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/MainUnit.h"
#include "platform/Application.h"
#include "platform/MessageBoxes.h"
#include "platform/ReportView.h"
#include "tests/support/DataFileBytes.h"
#include "tests/support/HookGuards.h"
#include "tests/support/ShowActive.h"
#include "tests/support/TestFiles.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The main window on a temporary program directory, with the clock, the error box and the
// question box replaced for as long as the fixture lives. Helpers that can fail return whether
// they succeeded, for the test to check (a QVERIFY in a helper would only leave the helper).
//
// Errors records each error box as "Title|Text", Questions each question as "Caption|Text". A
// question is answered by the first of Answers still left (taken from the list), then by Answer.
class TMainFixture
{
public:
    explicit TMainFixture(platform::TDate Today = {2031, 3, 14}) : Today(Today) {}
    ~TMainFixture() { Form.reset(); }
    TMainFixture(const TMainFixture &) = delete;
    TMainFixture &operator=(const TMainFixture &) = delete;

    QString DataPath() const { return Dir.path() + "/options.dat"; }

    // Writes the data file with a time stamp long past, which DataRewritten looks for. False when
    // any step failed; check it with QVERIFY at the call.
    [[nodiscard]] bool WriteData(const QByteArray &Bytes)
    {
        QFile F(DataPath());
        if (!F.open(QIODevice::WriteOnly) || F.write(Bytes) != Bytes.size())
            return false;
        F.close();
        return F.open(QIODevice::ReadWrite) &&
               F.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime);
    }

    QByteArray ReadData() const { return ReadAllBytes(DataPath()); }

    bool DataRewritten() const { return QFileInfo(DataPath()).lastModified().date().year() != 2001; }

    TMainForm *Create()
    {
        Form = std::make_unique<TMainForm>();
        return Form.get();
    }

    // Shows the main window and waits until it is active; false when it did not become active.
    [[nodiscard]] bool ShowActive() { return ::ShowActive(Form.get()); }

    // The list's texts in column Column, top to bottom.
    QStringList Captions(int Column) const
    {
        QStringList Texts;
        const QAbstractItemModel *List = Form->ListView1->model();
        for (int I = 0; I < List->rowCount(); ++I)
            Texts << List->index(I, Column).data().toString();
        return Texts;
    }

    QTemporaryDir Dir;
    platform::TDate Today;
    QStringList Errors;
    QStringList Questions;
    QList<int> Answers;
    int Answer = platform::idNo;
    std::unique_ptr<TMainForm> Form;

private:
    TExeFileNameGuard FExeFileName{(Dir.path() + "/semtaro").toStdString()};
    TClockGuard FClock{[this] { return this->Today; }};
    TErrorBoxGuard FErrorBox{
        [this](const QString &Title, const QString &Text) { Errors << Title + QLatin1Char('|') + Text; }};
    TQuestionGuard FQuestion{[this](const QString &Text, const QString &Caption) {
        Questions << Caption + QLatin1Char('|') + Text;
        return Answers.isEmpty() ? Answer : Answers.takeFirst();
    }};
};
