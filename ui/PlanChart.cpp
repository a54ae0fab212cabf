// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PlanChart.h"

#include "platform/SystemColors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <QPointer>

#include <algorithm>

namespace {

// One bar as assistive technology sees it: an item of the chart's list, named by its semester and count.
class TBarAccessible : public QAccessibleInterface
{
public:
    TBarAccessible(TPlanChart *Chart, int Index) : FChart(Chart), FIndex(Index) {}

    // A bar's interface may outlast the bar: after SetBars with fewer bars, or once the chart is
    // gone, it reports itself invalid and the methods below answer with empty values.
    bool isValid() const override { return FChart && FIndex < FChart->BarCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return FChart ? FChart->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(FChart); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text Kind) const override
    {
        return Kind == QAccessible::Name && isValid() ? FChart->SpokenBar(FIndex) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect Bar = FChart->BarRect(FIndex);
        // BarRect counts from the widget's corner, but assistive technology expects screen
        // coordinates.
        return QRect(FChart->mapToGlobal(Bar.topLeft()), Bar.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State State;
        State.selectable = true;
        State.focusable = true;
        if (isValid() && FChart->Selected() == FIndex) {
            State.selected = true;
            State.focused = FChart->hasFocus();
        }
        return State;
    }

private:
    // Turns null by itself when the widget is destroyed, which is what the tests of FChart above
    // rely on.
    QPointer<TPlanChart> FChart;
    int FIndex;
};

// The chart as a list of its bars.
class TChartAccessible : public QAccessibleWidget
{
public:
    explicit TChartAccessible(TPlanChart *Chart) : QAccessibleWidget(Chart, QAccessible::List) {}

    int childCount() const override { return Chart()->BarCount(); }
    // A bar's place in FBars is its index, so gaps are filled from the front: a first request for
    // bar 3 makes bars 0 to 3. Entries are kept when the number of bars falls; the range check
    // hides them until it rises again.
    QAccessibleInterface *child(int Index) const override
    {
        if (Index < 0 || Index >= childCount())
            return nullptr;
        // Each bar's interface is made once and kept by the registry, which hands out its id.
        while (int(FBars.size()) <= Index)
            FBars.push_back(QAccessible::uniqueId(new TBarAccessible(Chart(), int(FBars.size()))));
        return QAccessible::accessibleInterface(FBars[std::size_t(Index)]);
    }
    // Comparing pointers works because child returns the same interface for a bar on every call.
    int indexOfChild(const QAccessibleInterface *Child) const override
    {
        for (int I = 0; I < childCount(); ++I)
            if (child(I) == Child)
                return I;
        return -1;
    }
    QAccessibleInterface *focusChild() const override
    {
        // Without bars Selected() is 0, and child answers null for it.
        return Chart()->hasFocus() ? child(Chart()->Selected()) : nullptr;
    }
    ~TChartAccessible() override
    {
        // The bars have no QObject whose end would remove them from the registry, so they are
        // taken out here by their ids.
        for (const QAccessible::Id Id : FBars)
            QAccessible::deleteAccessibleInterface(Id);
    }

private:
    TPlanChart *Chart() const { return static_cast<TPlanChart *>(widget()); }
    // Mutable because child is const but makes the interfaces on demand.
    mutable std::vector<QAccessible::Id> FBars;
};

QAccessibleInterface *ChartAccessible(const QString &ClassName, QObject *Object)
{
    // Qt asks the factory about objects of other classes too. The name must match before the cast,
    // and null leaves the object to other factories.
    if (ClassName == QLatin1String("TPlanChart") && Object && Object->isWidgetType())
        return new TChartAccessible(static_cast<TPlanChart *>(Object));
    return nullptr;
}

// Tells assistive technology that bar Index of Chart is now the selected, focused one.
void AnnounceBar(TPlanChart *Chart, int Index)
{
    if (!QAccessible::isActive() || Index < 0 || Index >= Chart->BarCount())
        return;
    QAccessibleInterface *Bar = QAccessible::queryAccessibleInterface(Chart)->child(Index);
    if (!Bar)
        return;
    QAccessibleEvent Selection(Bar, QAccessible::Selection);
    QAccessible::updateAccessibility(&Selection);
    // The focus is reported only when the chart has it; otherwise a selection made from the table
    // would draw a screen reader away from the focused control.
    if (Chart->hasFocus()) {
        QAccessibleEvent Focus(Bar, QAccessible::Focus);
        QAccessible::updateAccessibility(&Focus);
    }
}

} // namespace

TPlanChart::TPlanChart(QWidget *Parent) : QWidget(Parent)
{
    // A static initializer runs once per program, so a second chart does not install the factory
    // again.
    static const bool FactoryInstalled = (QAccessible::installFactory(&ChartAccessible), true);
    Q_UNUSED(FactoryInstalled);
    setAccessibleName(tr("Evaluationen je Semester"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before a paint, so the painting has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TPlanChart::~TPlanChart() = default;

void TPlanChart::SetBars(std::vector<std::size_t> Counts, QStringList Labels, QStringList Semesters)
{
    FCounts = std::move(Counts);
    FLabels = std::move(Labels);
    FSemesters = std::move(Semesters);
    // With bar 11 selected and 5 new bars, the selection moves to 4. The inner max keeps the upper
    // bound at 0 for an empty chart, as clamp needs bounds in order. OnSelect does not run here,
    // so the caller must bring its own display into line.
    FSelected = std::clamp(FSelected, 0, std::max(0, int(FCounts.size()) - 1));
    update();
}

void TPlanChart::SetSelected(int Index)
{
    Index = std::clamp(Index, 0, std::max(0, int(FCounts.size()) - 1));
    // Ends the round trip between chart and table, where each sets the other's selection. It also
    // keeps OnSelect quiet when Left is pressed on the first bar.
    if (Index == FSelected)
        return;
    // Stored before the calls below, because AnnounceBar's listeners and OnSelect read the
    // selection back through Selected().
    FSelected = Index;
    update();
    AnnounceBar(this, Index);
    if (OnSelect)
        OnSelect();
}

TPlanChartState TPlanChart::State() const
{
    TPlanChartState S;
    S.Rect = rect();
    S.Counts = FCounts;
    S.Labels = FLabels;
    // FSelected stays 0 in an empty chart, so the painter is told -1 for no selection.
    S.Selected = FCounts.empty() ? -1 : FSelected;
    S.HasFocus = hasFocus();
    S.Font = font();
    TakePlanChartColours(S, palette());
    return S;
}

void TPlanChart::Paint(QPainter &Painter, const TPlanChartState &State)
{
    PaintPlanChart(Painter, State);
}

QSize TPlanChart::sizeHint() const
{
    return {780, 260};
}

void TPlanChart::paintEvent(QPaintEvent *)
{
    QPainter Painter(this);
    Paint(Painter, State());
}

void TPlanChart::keyPressEvent(QKeyEvent *Event)
{
    switch (Event->key()) {
    case Qt::Key_Left:
        // No range check is needed here: SetSelected brings -1 back to 0, and one past the end
        // back to the last bar.
        SetSelected(FSelected - 1);
        break;
    case Qt::Key_Right:
        SetSelected(FSelected + 1);
        break;
    case Qt::Key_Home:
        SetSelected(0);
        break;
    case Qt::Key_End:
        SetSelected(int(FCounts.size()) - 1);
        break;
    default:
        // Other keys must reach the base class, which leaves them unhandled, so that Enter gets to
        // the window's Default button.
        QWidget::keyPressEvent(Event);
        return;
    }
    Event->accept();
}

int TPlanChart::BarAt(const QPoint &Pos) const
{
    // Taken once before the loop, since building it copies the counts and labels. A hit is judged
    // by the bar's slot, not by the rectangle that BarRect returns.
    const TPlanChartState S = State();
    for (int Index = 0; Index < int(FCounts.size()); ++Index)
        if (PlanChartSlot(S, Index).contains(Pos))
            return Index;
    return -1;
}

void TPlanChart::mousePressEvent(QMouseEvent *Event)
{
    if (Event->button() == Qt::LeftButton) {
        if (const int Index = BarAt(Event->position().toPoint()); Index >= 0)
            SetSelected(Index);
    }
    QWidget::mousePressEvent(Event);
}

void TPlanChart::mouseDoubleClickEvent(QMouseEvent *Event)
{
    if (Event->button() == Qt::LeftButton && BarAt(Event->position().toPoint()) >= 0) {
        // Selects before OnList runs, since the handler lists the selected semester. The event is
        // not passed on, because the base class would treat it as another press.
        SetSelected(BarAt(Event->position().toPoint()));
        if (OnList)
            OnList();
        return;
    }
    QWidget::mouseDoubleClickEvent(Event);
}

void TPlanChart::focusInEvent(QFocusEvent *Event)
{
    // The painted state contains HasFocus, so gaining the focus needs a repaint, as does losing it
    // below.
    update();
    QWidget::focusInEvent(Event);
}

void TPlanChart::focusOutEvent(QFocusEvent *Event)
{
    update();
    QWidget::focusOutEvent(Event);
}

QString TPlanChart::SpokenBar(int Index) const
{
    if (Index < 0 || Index >= BarCount())
        return {};
    // Falls back to the short label when no full name was given for this bar; value() yields empty
    // text if that is missing too.
    const QString Semester = Index < FSemesters.size() ? FSemesters[Index] : FLabels.value(Index);
    const std::size_t Count = FCounts[std::size_t(Index)];
    return tr("%1: %n Evaluationen", nullptr, int(Count)).arg(Semester);
}

QRect TPlanChart::BarRect(int Index) const
{
    return PlanChartBar(State(), Index);
}
