// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AusgabeFUnit.h"

#include "controls/ButtonsXP.h"
#include "controls/Pictures.h"
#include "model/Semester.h"
#include "output/ListOutput.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "schedule/DueSemesters.h"
#include "schedule/ListSemester.h"

#include <QDir>
#include <QFont>
#include <QPalette>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

TAusgabeForm *AusgabeForm = nullptr;

namespace {

// The list is a document: the view shows it as it is printed, black on a white page, whatever the
// desktop's colours, as document viewers do. Only these two roles are set, so the rest (the selection,
// the frame) follows the desktop, and a change of the desktop's palette keeps them.
void ShowAsPaper(QTextEdit *View)
{
    QPalette Paper = View->palette();
    Paper.setColor(QPalette::Base, Qt::white);
    Paper.setColor(QPalette::Text, Qt::black);
    View->setPalette(Paper);
}

} // namespace

void ShowSemesterList(TDynaArray &Profs, std::int32_t SemesterIndex, std::int32_t Year)
{
    const TSemester Semester = SemesterOfIndex(SemesterIndex);
    const TSemesterList List = BuildSemesterList(Profs, SemesterIndex, SemesterAbbrev(Semester), Year);
    AusgabeForm->ShowList(List.Lines, List.Entries, SemesterName(Semester, Year));
}

TAusgabeForm::TAusgabeForm() : platform::TForm(Qt::Window)
{
    platform::TBuildScope Building;
    setObjectName(QStringLiteral("AusgabeForm"));
    setWindowTitle(tr("Ausgabe"));
    setFont(ListViewFont());
    // Client size; the frame adds the rest of the 870 x 600 outer size.
    resize(854, 564);
    move(203, 122);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);

    BitBtn1 = new TBitBtnXP(Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(8, 8, 75, 25);
    BitBtn1->SetKind(bkOK);

    BitBtn2 = new TBitBtnXP(tr("Drucken"), Panel1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(88, 8, 113, 25);
    BitBtn2->SetGlyph(ResourcePicture(QStringLiteral("PRINTER")));
    BitBtn2->OnClick = [this] { BitBtn2Click(); };

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setAccessibleName(tr("Evaluationsliste"));
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setFrameStyle(QFrame::Box | QFrame::Plain);
    RichEdit1->setLineWidth(1);
    ShowAsPaper(RichEdit1);
    // Tab goes on to the next control, as everywhere else in the window; the list needs no tabs.
    RichEdit1->setTabChangesFocus(true);

    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->addWidget(Panel1);
    Layout->addWidget(RichEdit1, 1);

    // Made after the view, so that it comes after every other control in creation and tab order.
    SaveBtn = new TBitBtnXP(tr("Speichern unter..."), Panel1);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    SaveBtn->setGeometry(206, 8, 113, 25);
    SaveBtn->OnClick = [this] { SaveBtnClick(); };

    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, RichEdit1);
    setTabOrder(RichEdit1, SaveBtn);
}

TAusgabeForm::~TAusgabeForm() = default;

void TAusgabeForm::ShowList(const std::vector<TListLine> &Lines, const std::vector<TDueEntry> &Entries,
                            const std::string &SemesterName)
{
    FEntries = Entries;
    FSemesterName = SemesterName;
    ShowModalWith(Lines);
}

void TAusgabeForm::ShowList(const std::vector<TListLine> &Lines)
{
    FEntries.clear();
    FSemesterName.clear();
    ShowModalWith(Lines);
}

void TAusgabeForm::ShowModalWith(const std::vector<TListLine> &Lines)
{
    RichEdit1->clear();
    // The insertion attributes as the view has them now; a line with attributes changes them
    // for itself and every later line without.
    FillListDocument(*RichEdit1->document(), Lines, RichEdit1->currentCharFormat());
    RichEdit1->moveCursor(QTextCursor::Start);
    ShowModal();
}

void TAusgabeForm::BitBtn2Click()
{
    // The view's own document: what the user sees, typed changes included.
    PrintList(*RichEdit1->document(), RichEdit1->logicalDpiY());
}

void TAusgabeForm::SaveBtnClick()
{
    QString Name = QStringLiteral("Evalutions-Liste");
    if (!FSemesterName.empty())
        Name += QLatin1Char(' ') + QString::fromStdString(FSemesterName).replace(QLatin1Char('/'), QLatin1Char('-'));
    // The filter chosen decides the kind of file: its extension is added to a name that lacks it.
    const QString FileName = platform::AskSaveFileName(
        this, tr("Speichern unter"),
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(Name + ".pdf"),
        tr("PDF-Dateien (*.pdf);;CSV-Dateien (*.csv)"), OutputRefusal);
    if (!FileName.isEmpty())
        SaveAs(FileName);
}

void TAusgabeForm::SaveAs(const QString &FileName)
{
    SaveList(FileName, *RichEdit1->document(), RichEdit1->logicalDpiY(), FEntries, FSemesterName);
}
