// SPDX-License-Identifier: GPL-3.0-or-later
// The plan window (its chart painted into an image, its keys, its listing, following the main window's
// model) and the proposal line of the subject dialog.
#include "app/MainUnit.h"
#include "controls/ButtonsXP.h"
#include "platform/Edit.h"
#include "platform/ListView.h"
#include "platform/ReportView.h"
#include "platform/RxSpinEdit.h"
#include "schedule/ListSemester.h"
#include "tests/support/EditDialogs.h"
#include "tests/support/HookGuards.h"
#include "tests/support/MainFixture.h"
#include "tests/support/ModelFixture.h"
#include "tests/support/ShowActive.h"
#include "tests/support/WhenModal.h"
#include "ui/AusgabeFUnit.h"
#include "ui/PlanChart.h"
#include "ui/PlanFUnit.h"

#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QTextEdit>
#include <QTreeWidget>

#include <memory>

using TCounts = std::vector<std::size_t>;
Q_DECLARE_METATYPE(TCounts)

namespace {

// The rows of Slot in which Color appears: the height of the bar painted in that colour.
int RowsWithColor(const QImage &Image, const QRect &Slot, const QColor &Color)
{
    int Rows = 0;
    for (int Y = Slot.top(); Y <= Slot.bottom(); ++Y)
        for (int X = Slot.left(); X <= Slot.right(); ++X)
            if (Image.pixelColor(X, Y) == Color) {
                ++Rows;
                break;
            }
    return Rows;
}

TPlanChartState ChartState(const TCounts &Counts, int Selected)
{
    TPlanChartState S;
    S.Rect = QRect(0, 0, 780, 260);
    S.Counts = Counts;
    for (std::size_t K = 0; K < Counts.size(); ++K)
        S.Labels << ShortSemesterName(PlanSemester(0, 2031, K));
    S.Selected = Selected;
    S.Font = QFont(QStringLiteral("DejaVu Sans"), 8);
    S.Background = Qt::white;
    // Colours that the grey edges of black text on white never take.
    S.Bar = QColor(0x20, 0xa0, 0x40);
    S.SelectedBar = QColor(0xc0, 0x30, 0x60);
    S.Text = Qt::black;
    S.SelectedText = Qt::white;
    return S;
}

// Every subject listed for a semester, as the output window shows it.
QString ListedText(TDynaArray &Profs, std::int32_t Index, std::int32_t Year)
{
    QStringList Lines;
    for (const TListLine &Line : ListSemester(Profs, Index, Index == 0 ? "SS" : "WS", Year))
        Lines << QString::fromLatin1(Line.Text);
    return Lines.join('\n');
}

// A window reachable through its global while this lives.
template <class TWindow, TWindow *&Global> struct TGlobalWindow
{
    TWindow Form;
    TGlobalWindow() { Global = &Form; }
    ~TGlobalWindow() { Global = nullptr; }
    TGlobalWindow(const TGlobalWindow &) = delete;
    TGlobalWindow &operator=(const TGlobalWindow &) = delete;
};
using TAusgabe = TGlobalWindow<TAusgabeForm, AusgabeForm>;
using TPlan = TGlobalWindow<TPlanForm, PlanForm>;

std::vector<std::size_t> Counts(const TPlanForm &Form)
{
    return Form.Chart->State().Counts;
}

// Steps the focused spin edit with the arrow keys, as the user does.
void Step(QWidget *Spin, Qt::Key Key, int Times)
{
    Spin->setFocus();
    for (int I = 0; I < Times; ++I)
        QTest::keyClick(Focused(), Key);
}

} // namespace

class TstPlanForm : public QObject
{
    Q_OBJECT

private slots:
    void barsByPixel_data();
    void barsByPixel();
    void keysMoveTheSelection();
    void enterListsTheSelectedSemester();
    void followsTheMainWindowsModel();
    void proposalLineFollowsTheInterval();
    void proposalCountsTheOtherRows();
    void linesStopAtTheLastYear();
    void takeButtonIsLastAndHasNoRole();
};

void TstPlanForm::barsByPixel_data()
{
    QTest::addColumn<TCounts>("counts");
    QTest::addColumn<int>("selected");
    QTest::newRow("mixed, a gap, the tallest selected") << TCounts{2, 0, 4, 1, 3, 4, 0, 1, 2, 2, 1, 0} << 2;
    QTest::newRow("one evaluation in all") << TCounts{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0} << 0;
    QTest::newRow("large counts, the last selected")
        << TCounts{120, 60, 30, 90, 15, 0, 120, 45, 60, 75, 105, 119} << 11;
}

void TstPlanForm::barsByPixel()
{
    QFETCH(TCounts, counts);
    QFETCH(int, selected);
    const TPlanChartState S = ChartState(counts, selected);
    QImage Image(S.Rect.size(), QImage::Format_RGB32);
    Image.fill(Qt::red);
    {
        QPainter Painter(&Image);
        TPlanChart::Paint(Painter, S);
    }
    const std::size_t Tallest = *std::max_element(counts.begin(), counts.end());
    // The tallest bar fills the room between a line of text above and the labels below.
    const QFontMetrics Metrics(S.Font);
    const int Tall = int(std::find(counts.begin(), counts.end(), Tallest) - counts.begin());
    const int Full = RowsWithColor(Image, PlanChartSlot(S, Tall), Tall == selected ? S.SelectedBar : S.Bar);
    QVERIFY2(Full >= S.Rect.height() - 3 * Metrics.height() - 12, qPrintable(QString::number(Full)));
    for (int K = 0; K < int(counts.size()); ++K) {
        const QRect Slot = PlanChartSlot(S, K);
        QVERIFY(Slot.width() >= S.Rect.width() / 13);
        const int Plain = RowsWithColor(Image, Slot, S.Bar);
        const int Marked = RowsWithColor(Image, Slot, S.SelectedBar);
        const int Height = K == selected ? Marked : Plain;
        // Only the selected bar has the selected colour, and it has no other.
        QCOMPARE(K == selected ? Plain : Marked, 0);
        const double Expected = double(Full) * double(counts[K]) / double(Tallest);
        QVERIFY2(std::abs(Height - Expected) <= 1.0,
                 qPrintable(QStringLiteral("bar %1: %2 rows, %3 expected").arg(K).arg(Height).arg(Expected)));
        if (counts[K] == 0)
            QCOMPARE(Height, 0);
        // The slots follow each other without a gap.
        if (K > 0)
            QCOMPARE(Slot.left(), PlanChartSlot(S, K - 1).right() + 1);
    }
    // Nothing is left unpainted.
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if (Image.pixelColor(X, Y) == QColor(Qt::red))
                QFAIL("unpainted pixel");
}

void TstPlanForm::keysMoveTheSelection()
{
    TModelFixture M;
    M.AddProf("Weber", {{"Analysis", "AN", 1, 2031, 2}});
    TPlan P;
    P.Form.ShowPlan(&M.Profs, 0, 2031);
    QVERIFY(ShowActive(&P.Form));
    QCOMPARE(QApplication::focusWidget(), P.Form.Chart);
    QCOMPARE(P.Form.Chart->Selected(), 0);
    const QList<QPair<int, int>> Steps = {{Qt::Key_Right, 1},  {Qt::Key_Right, 2}, {Qt::Key_Left, 1}, {Qt::Key_End, 11},
                                          {Qt::Key_Right, 11}, {Qt::Key_Home, 0},  {Qt::Key_Left, 0}};
    for (const auto &[Key, Expected] : Steps) {
        QTest::keyClick(P.Form.Chart, Qt::Key(Key));
        QCOMPARE(P.Form.Chart->Selected(), Expected);
        QCOMPARE(P.Form.Table->currentItem(), P.Form.Table->topLevelItem(Expected));
    }
    QTest::keyClick(P.Form.Chart, Qt::Key_End);
    QCOMPARE(P.Form.SelectedSemester(), (TPlanSemester{1, 2036}));
    QCOMPARE(P.Form.Table->topLevelItem(11)->text(0), QStringLiteral("WS 2036/37"));
    QCOMPARE(P.Form.Table->topLevelItem(2)->text(1), QStringLiteral("1"));
    QCOMPARE(P.Form.Table->topLevelItem(2)->text(2), QStringLiteral("AN"));
    // A click on a bar selects it.
    const QRect Slot = PlanChartSlot(P.Form.Chart->State(), 4);
    QTest::mouseClick(P.Form.Chart, Qt::LeftButton, {}, Slot.center());
    QCOMPARE(P.Form.Chart->Selected(), 4);
    // Escape closes the window.
    QTest::keyClick(P.Form.Chart, Qt::Key_Escape);
    QVERIFY(!P.Form.isVisible());
}

void TstPlanForm::enterListsTheSelectedSemester()
{
    TModelFixture M;
    M.AddProf("Weber", {{"Analysis", "AN", 1, 2031, 2}, {"Statistik", "", 2, 2030, 3}});
    M.AddProf("Abel", {{"Algebra", "AL", 2, 2031, 1}});
    TAusgabe Ausgabe;
    TPlan P;
    P.Form.ShowPlan(&M.Profs, 1, 2031);
    QVERIFY(ShowActive(&P.Form));
    // Two to the right of WS 2031/2032: WS 2032/2033.
    QTest::keyClick(P.Form.Chart, Qt::Key_Right);
    QTest::keyClick(P.Form.Chart, Qt::Key_Right);
    QString Shown;
    TWhenModal Act(&Ausgabe.Form, [&] {
        Shown = Ausgabe.Form.RichEdit1->toPlainText();
        Ausgabe.Form.close();
    });
    QTest::keyClick(P.Form.Chart, Qt::Key_Return);
    QVERIFY(Act.Ran());
    QCOMPARE(Shown.trimmed(), ListedText(M.Profs, 1, 2032).trimmed());
    QVERIFY(Shown.contains(QStringLiteral("Evalutions Liste WS 2032/2033")));
    QVERIFY(Shown.contains(QStringLiteral("Abel in Algebra (AL)")));
    QVERIFY(!Shown.contains(QStringLiteral("Analysis")));

    // A double-click on a bar lists that one.
    Shown.clear();
    TWhenModal Again(&Ausgabe.Form, [&] {
        Shown = Ausgabe.Form.RichEdit1->toPlainText();
        Ausgabe.Form.close();
    });
    QTest::mouseDClick(P.Form.Chart, Qt::LeftButton, {}, PlanChartSlot(P.Form.Chart->State(), 1).center());
    QVERIFY(Again.Ran());
    QCOMPARE(P.Form.Chart->Selected(), 1);
    QVERIFY(Shown.contains(QStringLiteral("Evalutions Liste SS 2032")));
    QVERIFY(Shown.contains(QStringLiteral("Weber in Analysis (AN)")));
}

void TstPlanForm::followsTheMainWindowsModel()
{
    TMainFixture F; // today: SS 2031
    QVERIFY(F.WriteData(DataFileBytes({{"Zeller", {{"Mathematik", "MA", 1, 2031, 2}}},
                                       {"Abel", {{"Physik", "PH", 1, 2031, 1}, {"Chemie", "CH", 2, 2031, 4}}}})));
    TMainForm *Form = F.Create();
    TPlan P;
    Form->PlanBtn->click();
    QVERIFY(P.Form.isVisible());
    const TCounts Before{2, 2, 2, 1, 2, 2, 2, 1, 2, 2, 2, 1};
    QCOMPARE(Counts(P.Form), Before);

    // Deleting "Abel" (Yes to the question) leaves Mathematik alone; undo brings Abel back.
    F.Answer = platform::idYes;
    Form->ListView1->SetItemIndex(1);
    Form->DelBtnClick();
    QCOMPARE(Counts(P.Form), (TCounts{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
    Form->UndoStep();
    QCOMPARE(Counts(P.Form), Before);
    Form->RedoStep();
    QCOMPARE(Counts(P.Form), (TCounts{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));

    // A second opening starts at the semester selected then.
    Form->Quartal->setCurrentIndex(1);
    Form->Jahr->SetValue(2035);
    Form->PlanBtn->click();
    QCOMPARE(P.Form.Table->topLevelItem(0)->text(0), QStringLiteral("WS 2035/36"));
    QCOMPARE(Counts(P.Form), (TCounts{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));
}

// Today is SS 2031: the plan of the proposal runs from SS 2031 to WS 2036/2037.
void TstPlanForm::proposalLineFollowsTheInterval()
{
    TEditDialogs D;
    const TClockGuard Clock{[] { return platform::TDate{2031, 3, 14}; }};
    // Three evaluations in every summer semester already.
    D.Fach.Load = [](std::int32_t Index, std::int32_t Year) {
        TPlanCounts Load{};
        for (std::size_t K = 0; K < PlanLength; ++K)
            Load[K] = PlanSemester(Index, Year, K).SemesterIndex == 0 ? 3 : 0;
        return Load;
    };
    D.Fach.ReadRow({"Physik", "PH", "SS", "2031", "2"});
    const QString Prefix = QStringLiteral("Gleichmäßigster Beginn: ");
    QString Shown;
    TWhenModal Act(&D.Fach, [&] {
        Shown = D.Fach.ProposalLabel->text();
        Step(D.Fach.InterVal, Qt::Key_Down, 1);
        // Every semester once: the summers still carry more, but there is no other start.
        const QString EverySemester = D.Fach.ProposalLabel->text();
        Step(D.Fach.InterVal, Qt::Key_Up, 3);
        const QString EveryFourth = D.Fach.ProposalLabel->text();
        QCOMPARE(EverySemester, Prefix + "SS 2031");
        QCOMPARE(EveryFourth, Prefix + "WS 2031/2032");
        Step(D.Fach.InterVal, Qt::Key_Down, 2);
        D.Fach.TakeBtn->click();
        D.Fach.OkBtn->click();
    });
    D.Fach.ShowModal();
    QVERIFY(Act.Ran());
    QCOMPARE(Shown, Prefix + "WS 2031/2032");
    QCOMPARE(D.Fach.RowCells(), (QStringList{"Physik", "PH", "WS", "2031", "2"}));
}

// The professor dialog's rows count, the one being edited not; without a model hook the rows alone.
void TstPlanForm::proposalCountsTheOtherRows()
{
    TEditDialogs D;
    const TClockGuard Clock{[] { return platform::TDate{2031, 3, 14}; }};
    D.Prof.SetRows({{"A", "A", "SS", "2031", "1"}, {"B", "B", "WS", "2031", "2"}, {"C", "C", "SS", "2032", "4"}});
    std::vector<TFachValues> Given;
    D.Prof.Load = [&Given](const std::vector<TFachValues> &Rows, std::int32_t Index, std::int32_t Year) {
        Given = Rows;
        return DialogLoad(nullptr, std::nullopt, Rows, Index, Year);
    };
    TPlanCounts Seen{};
    TWhenModal Act(&D.Fach, [&] {
        Seen = D.Fach.Load(0, 2031);
        D.Fach.OkBtn->click();
    });
    D.Prof.ListView1->SetItemIndex(1);
    D.Prof.EditBtnClick();
    QVERIFY(Act.Ran());
    QCOMPARE(Given.size(), std::size_t(2));
    QCOMPARE(Given[0].Kuerzel, std::string("A"));
    QCOMPARE(Given[1].Kuerzel, std::string("C"));
    QCOMPARE(Seen, (TPlanCounts{1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1}));
    // Not kept after the dialog: a later use without the professor dialog plans against nothing.
    QVERIFY(!D.Fach.Load);

    // A new subject: every row counts.
    TWhenModal New(&D.Fach, [&] { D.Fach.OkBtn->click(); });
    D.Prof.NewBtnClick();
    QVERIFY(New.Ran());
    QCOMPARE(Given.size(), std::size_t(3));
}

void TstPlanForm::linesStopAtTheLastYear()
{
    TEditDialogs D;
    const TClockGuard Clock{[] { return platform::TDate{2031, 3, 14}; }};
    D.Fach.ReadRow({"Fern", "", "SS", "9999", "9999"});
    QCOMPARE(D.Fach.NextDueLabel->text(), QStringLiteral("Nächste Evaluationen: SS 9999"));
    D.Fach.ReadRow({"Fern", "", "SS", "9998", "3"});
    QCOMPARE(D.Fach.NextDueLabel->text(), QStringLiteral("Nächste Evaluationen: SS 9998, WS 9999/10000"));
    D.Fach.ReadRow({"Nah", "", "WS", "2030", "2"});
    QCOMPARE(D.Fach.NextDueLabel->text(),
             QStringLiteral("Nächste Evaluationen: WS 2031/2032, WS 2032/2033, WS 2033/2034"));
}

void TstPlanForm::takeButtonIsLastAndHasNoRole()
{
    TEditDialogs D;
    QVERIFY(ShowActive(&D.Fach));
    QVERIFY(!D.Fach.TakeBtn->Default());
    QVERIFY(!D.Fach.TakeBtn->Cancel());
    QCOMPARE(D.Fach.TakeBtn->Caption(), QStringLiteral("Übernehmen"));
    // Enter presses OK from every field.
    for (QWidget *Field :
         std::initializer_list<QWidget *>{D.Fach.Edit1, D.Fach.Edit2, D.Fach.Quartal, D.Fach.Jahr, D.Fach.InterVal}) {
        Field->setFocus();
        QCOMPARE(D.Fach.EnterButton(), static_cast<platform::TButton *>(D.Fach.OkBtn));
    }
    // The tab order ends with it: Quartal, "Übernehmen", then round to the name.
    D.Fach.Quartal->setFocus();
    QTest::keyClick(D.Fach.Quartal, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), D.Fach.TakeBtn);
    QTest::keyClick(D.Fach.TakeBtn, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), D.Fach.Edit1);
}

QTEST_MAIN(TstPlanForm)
#include "tst_planform.moc"
