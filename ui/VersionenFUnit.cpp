// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/VersionenFUnit.h"

#include "controls/ButtonsXP.h"
#include "controls/Pictures.h"
#include "model/PlanValues.h"
#include "platform/ErrorText.h"
#include "platform/MessageBoxes.h"
#include "platform/ReportView.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// What led to a version: the core's words, translated for the window like its own texts.
QString CauseText(TVersionCause Cause)
{
    // Not used but read by lupdate, which cannot see the words of VersionCauseText.
    [[maybe_unused]] static const char *const Words[] = {
        QT_TRANSLATE_NOOP("TVersionenForm", "Import"),
        QT_TRANSLATE_NOOP("TVersionenForm", "Wiederherstellung"),
        QT_TRANSLATE_NOOP("TVersionenForm", "erste Änderung des Tages"),
    };
    // The context "TVersionenForm" has to be the one named in the marks above, since a translation
    // is looked up by context and text together; a text without one comes back unchanged.
    return QCoreApplication::translate("TVersionenForm", VersionCauseText(Cause));
}

} // namespace

// The versions as a table: row i is version i of the list, newest first. A version that does not load
// says so in place of its counts.
class TVersionListModel : public QAbstractTableModel
{
public:
    // The values are the column numbers the view asks for, so their order is the order on screen,
    // and the widths in CreateLists follow it. ColumnCount stays last: counting from 0, it comes
    // out as 5.
    enum TColumn : int
    {
        colTime,
        colHost,
        colCause,
        colProfs,
        colFaecher,
        ColumnCount,
    };

    using QAbstractTableModel::QAbstractTableModel;

    // Keeps only the address: the vector stays the caller's and must live as long as the model
    // shows it. Once its contents are replaced, Reset has to run again, so that the views drop
    // their old rows and selection.
    void Reset(const std::vector<TVersionInfo> *Versions)
    {
        beginResetModel();
        FVersions = Versions;
        endResetModel();
    }

    // A table has no rows below a row, so a valid Parent gives 0; so does the time before the
    // first Reset, when there is no list yet.
    int rowCount(const QModelIndex &Parent = QModelIndex()) const override
    {
        return Parent.isValid() || !FVersions ? 0 : static_cast<int>(FVersions->size());
    }
    int columnCount(const QModelIndex &Parent = QModelIndex()) const override
    {
        return Parent.isValid() ? 0 : ColumnCount;
    }

    QVariant data(const QModelIndex &Index, int Role = Qt::DisplayRole) const override
    {
        if (!Index.isValid() || !FVersions || Index.row() >= rowCount())
            return {};
        const TVersionInfo &Version = (*FVersions)[static_cast<std::size_t>(Index.row())];
        // Has to come before the test for the display role, which turns every other role away; it
        // sets the two count columns to the right.
        if (Role == Qt::TextAlignmentRole && (Index.column() == colProfs || Index.column() == colFaecher))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (Role != Qt::DisplayRole)
            return {};
        switch (Index.column()) {
        case colTime:
            return VersionTimeText(Version);
        case colHost:
            return QString::fromStdString(Version.Host);
        case colCause:
            return CauseText(Version.Cause);
        case colProfs:
            return Version.Loads ? QString::number(Version.Profs) : TVersionenForm::tr("nicht lesbar");
        // Stands for colFaecher. A version that does not load leaves this cell empty, as the one
        // before it already reads "nicht lesbar".
        default:
            return Version.Loads ? QString::number(Version.Faecher) : QString();
        }
    }

    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override
    {
        if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
            return {};
        switch (Section) {
        case colTime:
            return TVersionenForm::tr("Zeit");
        case colHost:
            return TVersionenForm::tr("Rechner");
        case colCause:
            return TVersionenForm::tr("Anlass");
        case colProfs:
            return TVersionenForm::tr("Professoren");
        default:
            return TVersionenForm::tr("Fächer");
        }
    }

private:
    const std::vector<TVersionInfo> *FVersions = nullptr;
};

QString VersionTimeText(const TVersionInfo &Version)
{
    // Time counts seconds from the start of 1970 in UTC, and QDateTime turns them into local time:
    // 0 reads "01.01.1970 01:00" where the clock is one hour ahead of UTC.
    return QDateTime::fromSecsSinceEpoch(Version.Time).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString PlanDiffText(const TPlanDiff &Diff)
{
    // A true minus sign, as in print; a hyphen would read as a dash.
    const QString Minus = QStringLiteral("\u2212");
    // Each count above 0 adds one part, professors before subjects and added before removed. The
    // sign stays outside the translated text, so one translation with its plural forms (%n) serves
    // both directions.
    QStringList Parts;
    if (Diff.AddedProfs > 0)
        Parts << QLatin1Char('+') + TVersionenForm::tr("%n Professoren", nullptr, int(Diff.AddedProfs));
    if (Diff.RemovedProfs > 0)
        Parts << Minus + TVersionenForm::tr("%n Professoren", nullptr, int(Diff.RemovedProfs));
    if (Diff.AddedFaecher > 0)
        Parts << QLatin1Char('+') + TVersionenForm::tr("%n Fächer", nullptr, int(Diff.AddedFaecher));
    if (Diff.RemovedFaecher > 0)
        Parts << Minus + TVersionenForm::tr("%n Fächer", nullptr, int(Diff.RemovedFaecher));
    if (Diff.ChangedFaecher > 0)
        Parts << TVersionenForm::tr("%n Fächer geändert", nullptr, int(Diff.ChangedFaecher));
    if (Parts.isEmpty())
        return TVersionenForm::tr("keine Unterschiede");
    return Parts.join(QStringLiteral(", "));
}

// The order of the steps matters: CreateLists makes the ProfView that gets its model here, and
// ConnectHandlers comes last because it needs the buttons and the selection model of VersionList.
TVersionenForm::TVersionenForm(QAbstractItemModel *ProfList, std::function<void(const TDynaArray *)> ShowProfs)
    : platform::TForm(Qt::Window), FShowProfs(std::move(ShowProfs))
{
    platform::TBuildScope Building;
    setWindowTitle(tr("Frühere Stände"));
    resize(760, 560);
    SetCenterOnScreen(true);

    CreateLists();
    ProfView->setModel(ProfList);
    ProfView->SetColumnWidths({200, 500});
    CreateButtons();
    LayOutControls();
    ConnectHandlers();
}

// The body runs before the members are destroyed, so FSelected still exists while the list is told
// to let go of it.
TVersionenForm::~TVersionenForm()
{
    // The list must not draw from a plan that is about to go.
    if (FShowProfs)
        FShowProfs(nullptr);
}

void TVersionenForm::CreateLists()
{
    Label1 = new QLabel(tr("&Gespeicherte Stände, der neueste zuerst:"), this);
    VersionList = new platform::TReportView(this);
    FVersionModel = new TVersionListModel(this);
    VersionList->setModel(FVersionModel);
    VersionList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One width for each value of TColumn, in that order; together 710 pixels, which fit the 744
    // left between the margins of the 760 wide window.
    VersionList->SetColumnWidths({130, 170, 220, 100, 90});
    VersionList->setAccessibleName(tr("Frühere Stände"));
    Label1->setBuddy(VersionList);

    DiffLabel = new QLabel(this);
    DiffLabel->setWordWrap(true);
    // Lets the text be marked and copied, which helps when it gives the reason why a version did
    // not load.
    DiffLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Label2 = new QLabel(tr("&Professoren dieses Stands:"), this);
    ProfView = new platform::TReportView(this);
    // Only to look at: no name is edited in place here.
    ProfView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ProfView->setAccessibleName(tr("Professoren und ihre Fächer in diesem Stand"));
    Label2->setBuddy(ProfView);
}

// The bar at the bottom: "Wiederherstellen" and "Schließen", at its right end.
void TVersionenForm::CreateButtons()
{
    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(41);
    RestoreBtn = new TBitBtnXP(tr("Wiederherstellen"), Panel1);
    RestoreBtn->SetGlyph(ResourcePicture(QStringLiteral("VERSIONEN")));
    RestoreBtn->setFixedHeight(27);
    // At least 150 pixels, more when a translated caption needs it: a size hint of 120 gives 150,
    // one of 170 gives 186.
    RestoreBtn->setMinimumWidth(std::max(150, RestoreBtn->sizeHint().width() + 16));
    // A Cancel button, so that Escape closes the window; closing is all it does.
    CloseBtn = new TBitBtnXP(tr("Schließen"), Panel1);
    CloseBtn->SetKind(bkCancel);
    CloseBtn->setFixedSize(110, 27);
    auto *Buttons = new QHBoxLayout(Panel1);
    Buttons->setContentsMargins(8, 2, 8, 2);
    Buttons->addStretch(1);
    Buttons->addWidget(RestoreBtn);
    Buttons->addWidget(CloseBtn);
}

void TVersionenForm::LayOutControls()
{
    auto *Column = new QVBoxLayout(this);
    Column->setContentsMargins(8, 8, 8, 0);
    Column->setSpacing(6);
    Column->addWidget(Label1);
    // Height left over is shared 2 to 3 between the versions and the professors.
    Column->addWidget(VersionList, 2);
    Column->addWidget(DiffLabel);
    Column->addSpacing(4);
    Column->addWidget(Label2);
    Column->addWidget(ProfView, 3);
    Column->addWidget(Panel1);

    setTabOrder(VersionList, ProfView);
    setTabOrder(ProfView, RestoreBtn);
    setTabOrder(RestoreBtn, CloseBtn);
}

void TVersionenForm::ConnectHandlers()
{
    RestoreBtn->OnClick = [this] { RestoreBtnClick(); };
    CloseBtn->OnClick = [this] { close(); };
    // A view gets a new selection model with setModel, so this must come after CreateLists; a
    // model set later would leave the connection on the old one.
    connect(VersionList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { platform::RunHandler([this] { ShowSelected(); }); });
}

int TVersionenForm::ShowVersions(const std::string &DataPath, const TDynaArray &Now)
{
    // Set before a row is selected, because ShowSelected compares with it; Now must stay alive
    // until the window has closed.
    FNow = &Now;
    FVersions = ListVersions(DataPath);
    // The reset leaves no row current, so selecting the newest loads it (ShowSelected).
    FVersionModel->Reset(&FVersions);
    // Without rows no current row can change, so ShowSelected is called directly to clear what an
    // earlier call left and to show the text for an empty list.
    if (FVersions.empty())
        ShowSelected();
    else
        SelectVersion(0);
    VersionList->setFocus();
    const int Result = ShowModal();
    // The plan compared with may change once the window is gone.
    FNow = nullptr;
    return Result;
}

void TVersionenForm::SetMayRestore(bool May)
{
    FMayRestore = May;
    UpdateRestoreBtn();
}

void TVersionenForm::SelectVersion(int Row)
{
    // Does not load anything itself: the change of the current row reaches ShowSelected through
    // the connection made in ConnectHandlers.
    VersionList->SetItemIndex(Row);
}

int TVersionenForm::SelectedRow() const
{
    return VersionList->ItemIndex();
}

// Loads the selected version alone and compares it with the plan of now: the list itself only counts.
void TVersionenForm::ShowSelected()
{
    // The list lets go of the old plan first, since the next line frees it. The problem and the
    // difference are cleared too, so that nothing of the previous version remains if this one
    // fails.
    FShowProfs(nullptr);
    FSelected.reset();
    FProblem.clear();
    FDiff = {};
    const int Row = SelectedRow();
    if (Row < 0 || static_cast<std::size_t>(Row) >= FVersions.size()) {
        DiffLabel->setText(FVersions.empty() ? tr("Es gibt noch keine früheren Stände.") : QString());
        UpdateRestoreBtn();
        return;
    }
    const TVersionInfo &Version = FVersions[static_cast<std::size_t>(Row)];
    // The listing already found this version unreadable, so no load is tried and its stored
    // problem, if there is one, becomes the text.
    if (!Version.Loads) {
        FProblem = Version.Problem ? platform::FileProblemText(*Version.Problem) : QString();
    } else {
        // Loaded into a model of its own and handed to FSelected only after LoadVersion has
        // returned: when it throws, the half-filled model is dropped and FSelected stays null,
        // which marks the failure below.
        auto Loaded = std::make_unique<TProfModel>();
        try {
            LoadVersion(Version, *Loaded);
            FSelected = std::move(Loaded);
        } catch (const std::exception &E) {
            FProblem = platform::ExceptionText(E);
        }
    }
    if (FSelected) {
        if (FNow)
            FDiff = PlanDiff(*FNow, FSelected->Profs);
        DiffLabel->setText(tr("Gegenüber dem jetzigen Stand: %1").arg(PlanDiffText(FDiff)));
        // The list gets a pointer into FSelected, valid until the next ShowSelected or the
        // destructor, both of which withdraw it first.
        FShowProfs(&FSelected->Profs);
    } else {
        DiffLabel->setText(
            tr("Dieser Stand lässt sich nicht laden und kann nicht wiederhergestellt werden: %1").arg(FProblem));
    }
    UpdateRestoreBtn();
}

void TVersionenForm::UpdateRestoreBtn()
{
    // Needs both the permission and a loaded version, so it is called again whenever either
    // changes.
    RestoreBtn->setEnabled(FMayRestore && FSelected != nullptr);
}

std::vector<TProfValues> TVersionenForm::SelectedPlan()
{
    // Empty when no version is loaded. After ShowVersions has returned mrOk the plan is still
    // held, so the owner can fetch it then.
    if (!FSelected)
        return {};
    return PlanValues(FSelected->Profs, FSelected->CurFach);
}

void TVersionenForm::RestoreBtnClick()
{
    const int Row = SelectedRow();
    // Tested again here because the method is public and can be called without the button, whose
    // disabled state would otherwise prevent it.
    if (!FMayRestore || !FSelected || Row < 0)
        return;
    const QString When = VersionTimeText(FVersions[static_cast<std::size_t>(Row)]);
    const QString Question =
        tr("Den Stand vom %1 wiederherstellen? Der jetzige Stand bleibt als Version erhalten.").arg(When);
    if (platform::AskYesNoCancel(Question, tr("Wiederherstellen")) != platform::idYes)
        return;
    // Only ends ShowModal, which hands mrOk to the caller of ShowVersions; any answer but Yes has
    // left the window open with its selection as it was.
    SetModalResult(platform::mrOk);
}
