// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PlanFUnit.h"

#include "controls/ButtonsXP.h"
#include "controls/Pictures.h"
#include "model/Semester.h"
#include "output/ExportFile.h"
#include "output/PlanDocument.h"
#include "platform/Ansi.h"
#include "platform/Application.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "schedule/ListSemester.h"
#include "ui/AusgabeFUnit.h"
#include "ui/PlanChart.h"

#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <ctime>

// Shows how many evaluations fall into each semester of a plan, as a bar chart and as a table, and
// lists, prints or saves that plan. ShowPlan stores the list of professors and the first semester;
// Refresh computes the plan from them and fills both views. Bar, row and distance from the first
// semester share one index, which is how a selection passes between the views and how
// SelectedSemester finds its semester. The output methods read the stored list again when they
// run, so ShowPlan must come before them; without a list they do nothing.
TPlanForm *PlanForm = nullptr;

TPlanForm::TPlanForm() : platform::TForm(Qt::Window)
{
    platform::TBuildScope Building;
    setWindowTitle(tr("Planung"));
    resize(820, 600);
    SetCenterOnScreen(true);

    Chart = new TPlanChart(this);
    Chart->setMinimumHeight(240);
    // The steps build on each other: the layout places the chart, the table and the button panel,
    // and the handlers are attached to controls that must exist by then.
    CreateTable();
    CreateButtons();
    LayOutControls();
    ConnectHandlers();
}

void TPlanForm::CreateTable()
{
    Table = new QTreeWidget(this);
    Table->setColumnCount(3);
    Table->setAccessibleName(tr("Evaluationen und Fächer je Semester"));
    Table->setHeaderLabels({tr("Semester"), tr("Evaluationen"), tr("Fächer")});
    Table->setRootIsDecorated(false);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The keys belong to the chart; the table follows it and takes clicks only.
    Table->setFocusPolicy(Qt::NoFocus);
    Table->setColumnWidth(0, 110);
    Table->setColumnWidth(1, 90);
}

// The bar at the bottom: "Drucken", "Speichern unter..." and "Kalender..." at its left end, "Auflisten"
// and "Schließen" at its right end.
void TPlanForm::CreateButtons()
{
    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(41);
    ListBtn = new TBitBtnXP(tr("Auflisten"), Panel1);
    // The picture of "Semester auflisten", which holds two images side by side.
    ListBtn->SetGlyph(ResourcePicture(QStringLiteral("BBALLX")));
    ListBtn->SetNumGlyphs(2);
    ListBtn->SetDefault(true);
    ListBtn->setFixedSize(110, 27);
    // A Cancel button, so that Escape closes the window; closing is all it does.
    CloseBtn = new TBitBtnXP(tr("Schließen"), Panel1);
    CloseBtn->SetKind(bkCancel);
    CloseBtn->setFixedSize(110, 27);
    // Made after the others, so that they come after them in creation and tab order.
    PrintBtn = new TBitBtnXP(tr("Drucken"), Panel1);
    PrintBtn->SetGlyph(ResourcePicture(QStringLiteral("PRINTER")));
    PrintBtn->setFixedSize(110, 27);
    SaveBtn = new TBitBtnXP(tr("Speichern unter..."), Panel1);
    SaveBtn->SetGlyph(ResourcePicture(QStringLiteral("EXPORT")));
    SaveBtn->SetNumGlyphs(2);
    SaveBtn->setFixedSize(140, 27);
    CalendarBtn = new TBitBtnXP(tr("Kalender..."), Panel1);
    CalendarBtn->SetGlyph(ResourcePicture(QStringLiteral("KALENDER")));
    CalendarBtn->SetNumGlyphs(2);
    CalendarBtn->setFixedSize(110, 27);
    // The order of adding decides the place on screen, independent of the order of creation above.
    // The stretch pushes the last two buttons to the right end.
    auto *Buttons = new QHBoxLayout(Panel1);
    Buttons->setContentsMargins(8, 2, 8, 2);
    Buttons->addWidget(PrintBtn);
    Buttons->addWidget(SaveBtn);
    Buttons->addWidget(CalendarBtn);
    Buttons->addStretch(1);
    Buttons->addWidget(ListBtn);
    Buttons->addWidget(CloseBtn);
}

void TPlanForm::LayOutControls()
{
    auto *Column = new QVBoxLayout(this);
    Column->setContentsMargins(8, 8, 8, 0);
    Column->setSpacing(8);
    Column->addWidget(Chart, 3);
    Column->addWidget(Table, 2);
    Column->addWidget(Panel1);

    setTabOrder(Chart, ListBtn);
    setTabOrder(ListBtn, CloseBtn);
    setTabOrder(CloseBtn, PrintBtn);
    setTabOrder(PrintBtn, SaveBtn);
    setTabOrder(SaveBtn, CalendarBtn);
}

// The chart leads: a bar selected there selects the table's row, and a row clicked in the table
// selects the bar.
void TPlanForm::ConnectHandlers()
{
    Chart->OnSelect = [this] { SelectRow(); };
    Chart->OnList = [this] { platform::RunHandler([this] { ListBtnClick(); }); };
    ListBtn->OnClick = [this] { ListBtnClick(); };
    CloseBtn->OnClick = [this] { close(); };
    PrintBtn->OnClick = [this] { PrintBtnClick(); };
    SaveBtn->OnClick = [this] { SaveBtnClick(); };
    CalendarBtn->OnClick = [this] { CalendarBtnClick(); };
    connect(Table, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem *> Items = Table->selectedItems();
        // An empty selection is passed over, so the chart keeps its bar. The call below leads back
        // to SelectRow, which blocks the table's signals, so the exchange ends there.
        if (!Items.isEmpty())
            Chart->SetSelected(Table->indexOfTopLevelItem(Items.front()));
    });
    connect(Table, &QTreeWidget::itemDoubleClicked, this, [this] { platform::RunHandler([this] { ListBtnClick(); }); });
}

TPlanForm::~TPlanForm() = default;

void TPlanForm::ShowPlan(TDynaArray *Profs, std::int32_t SemesterIndex, std::int32_t Year)
{
    // Only the pointer is kept. The list must outlive its use here, because refreshing, listing,
    // printing and saving all read through it later.
    FProfs = Profs;
    FSemesterIndex = SemesterIndex;
    FYear = Year;
    Refresh();
    // A new showing starts at the first semester, whereas Refresh alone keeps the selected place.
    Chart->SetSelected(0);
    SelectRow();
    show();
    raise();
    activateWindow();
    Chart->setFocus();
}

void TPlanForm::Refresh()
{
    // Without a list this default plan is shown, still with one row per semester.
    TLoadPlan Plan;
    if (FProfs)
        Plan = LoadPlanWithLabels(*FProfs, FSemesterIndex, FYear);
    QStringList Labels;
    QStringList Semesters;
    QList<QTreeWidgetItem *> Rows;
    // K is the distance from the first semester and at the same time the index of bar and row, so
    // the rows must not be sorted. A plan of 12 semesters from SS 2027 ends with K = 11 at WS
    // 2032/2033.
    for (std::size_t K = 0; K < PlanLength; ++K) {
        const TPlanSemester Semester = PlanSemester(FSemesterIndex, FYear, K);
        Labels << ShortSemesterName(Semester);
        Semesters << QString::fromStdString(SemesterName(SemesterOfIndex(Semester.SemesterIndex), Semester.Year));
        QStringList Names;
        for (const std::string &Label : Plan.Labels[K])
            Names << platform::FromAnsi(Label);
        // Made without a parent; the table takes ownership when the rows are added below.
        auto *Row = new QTreeWidgetItem(
            QStringList{Labels.back(), QString::number(Plan.Counts[K]), Names.join(QStringLiteral(", "))});
        Row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // An empty cell says something to a screen reader all the same.
        if (Names.isEmpty())
            Row->setData(2, Qt::AccessibleTextRole, tr("keine"));
        Rows << Row;
    }
    // The chart comes first, since SetBars may move the selection into the new range and SelectRow
    // below reads it from there.
    Chart->SetBars(std::vector<std::size_t>(Plan.Counts.begin(), Plan.Counts.end()), Labels, Semesters);
    // Clearing and refilling changes the table's selection. Unblocked, those signals could move
    // the chart's bar while the rows are being exchanged.
    const QSignalBlocker Quiet(Table);
    Table->clear();
    Table->addTopLevelItems(Rows);
    SelectRow();
}

TPlanSemester TPlanForm::SelectedSemester() const
{
    // The bar's index counts from 0 at the plan's first semester: bar 2 of a plan from SS 2027 is
    // SS 2028.
    return PlanSemester(FSemesterIndex, FYear, std::size_t(Chart->Selected()));
}

void TPlanForm::ListBtnClick()
{
    const TPlanSemester Semester = SelectedSemester();
    // The plan's year can be larger than the 32-bit year the list takes, so the cast below is made
    // only after this check.
    if (!FProfs || Semester.Year > std::numeric_limits<std::int32_t>::max())
        return;
    ShowSemesterList(*FProfs, Semester.SemesterIndex, static_cast<std::int32_t>(Semester.Year));
}

void TPlanForm::SelectRow()
{
    // Without the block, setting the row would report back to the chart as if the user had clicked
    // it.
    const QSignalBlocker Quiet(Table);
    // The item is null while the table has no rows, as before the first Refresh.
    if (QTreeWidgetItem *Row = Table->topLevelItem(Chart->Selected())) {
        Table->setCurrentItem(Row);
        Row->setSelected(true);
    }
}

namespace {

// Today's date, from the clock the program (or a test) reads.
QDate TodaysDate()
{
    const platform::TDate Today = platform::Today();
    return QDate(Today.Year, Today.Month, Today.Day);
}

// "Evaluationsplan SS 2027 bis WS 2032-2033.pdf" in the documents folder: a name without "/".
QString ProposedName(const QString &Stem, const QString &Extension)
{
    // The slash in a name such as "WS 2032/2033" would be read as a folder separator. It is
    // replaced in the stem alone, before the folder is joined, whose own slashes must stay.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QString(Stem).replace(QLatin1Char('/'), QLatin1Char('-')) + Extension);
}

} // namespace

TPlanDocument TPlanForm::Document() const
{
    // Reads through FProfs without a test, so callers have to check for null first, as the three
    // in this class do.
    return MakePlanDocument(*FProfs, FSemesterIndex, FYear, PlanLength, DataFile, TodaysDate());
}

void TPlanForm::PrintBtnClick()
{
    if (FProfs)
        PrintPlanDocument(Document());
}

void TPlanForm::SaveBtnClick()
{
    if (!FProfs)
        return;
    // Made before the dialog opens, because its title supplies the proposed name. The same
    // document is then written, so the file shows the plan as it was at the click.
    const TPlanDocument Doc = Document();
    const QString FileName = platform::AskSaveFileName(this, tr("Speichern unter"), ProposedName(Doc.Title, ".pdf"),
                                                       tr("PDF-Dateien (*.pdf)"), OutputRefusal);
    // An empty name means that no file was chosen, and nothing is written.
    if (!FileName.isEmpty())
        SavePlanDocumentPdf(FileName, Doc);
}

void TPlanForm::CalendarBtnClick()
{
    if (!FProfs)
        return;
    const QString First =
        QString::fromStdString(SemesterName(SemesterOfIndex(FSemesterIndex), FYear)).replace(QLatin1Char('/'), '-');
    const QString FileName = platform::AskSaveFileName(this, tr("Kalender speichern"),
                                                       ProposedName(tr("Evaluationen ab %1").arg(First), ".ics"),
                                                       tr("Kalenderdateien (*.ics)"), OutputRefusal);
    if (!FileName.isEmpty())
        SaveCalendar(FileName);
}

void TPlanForm::SaveDocument(const QString &FileName)
{
    // Saves under the given name without asking, for callers that already have one.
    if (FProfs)
        SavePlanDocumentPdf(FileName, Document());
}

void TPlanForm::SaveCalendar(const QString &FileName)
{
    if (!FProfs)
        return;
    QStringList Problems;
    // CalendarStarts returns the start days and adds its complaints to Problems. When it is not
    // set, default starts are used and there is nothing to report.
    const TSemesterStarts Starts = CalendarStarts ? CalendarStarts(Problems) : TSemesterStarts{};
    // The time passed last comes from the system clock, not from platform::Today, which dates the
    // printed plan.
    SaveFileSafely(FileName, PlanCalendar(*FProfs, FSemesterIndex, FYear, PlanLength, Starts, std::time(nullptr)));
    // The file is written all the same, on the days that hold; the settings are the user's to mend.
    if (!Problems.isEmpty())
        platform::ShowInfoBox(Problems.join(QLatin1Char('\n')), tr("Kalender"));
}
