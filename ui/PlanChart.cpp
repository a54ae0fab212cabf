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

constexpr int Margin = 6;
// WCAG's least contrast of text, and of a graphic's parts, to what lies behind them.
constexpr double TextContrast = 4.5;
constexpr double GraphicContrast = 3.0;
// How far the selected bar stands from the others: a step of lightness that reads without its hue.
constexpr double SelectionContrast = 1.5;

// One bar as assistive technology sees it: an item of the chart's list, named by its semester and count.
class TBarAccessible : public QAccessibleInterface
{
public:
    TBarAccessible(TPlanChart *Chart, int Index) : FChart(Chart), FIndex(Index) {}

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
    QPointer<TPlanChart> FChart;
    int FIndex;
};

// The chart as a list of its bars.
class TChartAccessible : public QAccessibleWidget
{
public:
    explicit TChartAccessible(TPlanChart *Chart) : QAccessibleWidget(Chart, QAccessible::List) {}

    int childCount() const override { return Chart()->BarCount(); }
    QAccessibleInterface *child(int Index) const override
    {
        if (Index < 0 || Index >= childCount())
            return nullptr;
        // Each bar's interface is made once and kept by the registry, which hands out its id.
        while (int(FBars.size()) <= Index)
            FBars.push_back(QAccessible::uniqueId(new TBarAccessible(Chart(), int(FBars.size()))));
        return QAccessible::accessibleInterface(FBars[std::size_t(Index)]);
    }
    int indexOfChild(const QAccessibleInterface *Child) const override
    {
        for (int I = 0; I < childCount(); ++I)
            if (child(I) == Child)
                return I;
        return -1;
    }
    QAccessibleInterface *focusChild() const override
    {
        return Chart()->hasFocus() ? child(Chart()->Selected()) : nullptr;
    }
    ~TChartAccessible() override
    {
        for (const QAccessible::Id Id : FBars)
            QAccessible::deleteAccessibleInterface(Id);
    }

private:
    TPlanChart *Chart() const { return static_cast<TPlanChart *>(widget()); }
    mutable std::vector<QAccessible::Id> FBars;
};

QAccessibleInterface *ChartAccessible(const QString &ClassName, QObject *Object)
{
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
    if (Chart->hasFocus()) {
        QAccessibleEvent Focus(Bar, QAccessible::Focus);
        QAccessible::updateAccessibility(&Focus);
    }
}

// The label band under the bars: one line of text with some air.
int LabelBand(const TPlanChartState &State)
{
    return QFontMetrics(State.Font).height() + 8;
}

// Top of the bars' area: room for a count written over a bar too low to hold it.
QRect PlotArea(const TPlanChartState &State)
{
    const int Top = QFontMetrics(State.Font).height() + Margin;
    return State.Rect.adjusted(Margin, Top, -Margin, -LabelBand(State));
}

} // namespace

QRect PlanChartSlot(const TPlanChartState &State, int Index)
{
    const int Bars = int(State.Counts.size());
    if (Index < 0 || Index >= Bars)
        return {};
    const QRect Plot = PlotArea(State);
    const int Left = Plot.left() + Plot.width() * Index / Bars;
    const int Right = Plot.left() + Plot.width() * (Index + 1) / Bars;
    return QRect(Left, State.Rect.top(), Right - Left, State.Rect.height());
}

QRect PlanChartBar(const TPlanChartState &State, int Index)
{
    const QRect Slot = PlanChartSlot(State, Index);
    if (Slot.isEmpty())
        return {};
    const std::size_t Tallest = *std::max_element(State.Counts.begin(), State.Counts.end());
    const std::size_t Count = State.Counts[std::size_t(Index)];
    if (Count == 0)
        return {};
    const QRect Plot = PlotArea(State);
    const int Height = int((double(Plot.height()) * double(Count) / double(Tallest)) + 0.5);
    const int Width = std::max(4, Slot.width() * 3 / 5);
    return QRect(Slot.left() + (Slot.width() - Width) / 2, Plot.bottom() + 1 - Height, Width, Height);
}

bool PlanChartCountInside(const TPlanChartState &State, int Index)
{
    return PlanChartBar(State, Index).height() >= QFontMetrics(State.Font).height() + 4;
}

QRect PlanChartCount(const TPlanChartState &State, int Index)
{
    const QRect Slot = PlanChartSlot(State, Index);
    if (Slot.isEmpty())
        return {};
    const QRect Bar = PlanChartBar(State, Index);
    const int Line = QFontMetrics(State.Font).height();
    const int Top = PlanChartCountInside(State, Index) ? Bar.top() + 2 : PlotArea(State).bottom() - Bar.height() - Line;
    return QRect(Slot.left(), Top, Slot.width(), Line);
}

namespace {

// The base line under the bars.
void PaintAxis(QPainter &Painter, const TPlanChartState &State)
{
    const QRect Plot = PlotArea(State);
    Painter.setPen(State.Text);
    Painter.drawLine(Plot.left(), Plot.bottom() + 1, Plot.right(), Plot.bottom() + 1);
}

void PaintBars(QPainter &Painter, const TPlanChartState &State)
{
    for (int Index = 0; Index < int(State.Counts.size()); ++Index) {
        const QRect Bar = PlanChartBar(State, Index);
        if (!Bar.isEmpty())
            Painter.fillRect(Bar, Index == State.Selected ? State.SelectedBar : State.Bar);
    }
}

// Each count inside the top of its bar, or just over it when the bar is too low (or empty); inside, in
// the colour made to read on that bar.
void PaintCounts(QPainter &Painter, const TPlanChartState &State)
{
    Painter.setFont(State.Font);
    for (int Index = 0; Index < int(State.Counts.size()); ++Index) {
        const bool Inside = PlanChartCountInside(State, Index);
        const QColor OnBar = Index == State.Selected ? State.SelectedText : State.BarText;
        Painter.setPen(Inside ? OnBar : State.Text);
        Painter.drawText(PlanChartCount(State, Index), Qt::AlignCenter,
                         QString::number(State.Counts[std::size_t(Index)]));
    }
}

// The labels share one type, made smaller until the widest fits its place (in bold, as the selected
// one is written).
QFont LabelFont(const TPlanChartState &State)
{
    QFont Small = State.Font;
    if (State.Counts.empty())
        return Small;
    QFont Bold = Small;
    Bold.setBold(true);
    const int Room = PlanChartSlot(State, 0).width() - 4;
    const auto Widest = [&State](const QFont &Font) {
        int Width = 0;
        for (const QString &Label : State.Labels)
            Width = std::max(Width, QFontMetrics(Font).horizontalAdvance(Label));
        return Width;
    };
    while (Widest(Bold) > Room && Small.pointSizeF() > 5.0) {
        Small.setPointSizeF(Small.pointSizeF() - 0.5);
        Bold.setPointSizeF(Small.pointSizeF());
    }
    return Small;
}

// The semester under each bar; the selected one in bold.
void PaintLabels(QPainter &Painter, const TPlanChartState &State)
{
    const QFont Small = LabelFont(State);
    const QRect Plot = PlotArea(State);
    const int Line = QFontMetrics(State.Font).height();
    Painter.setPen(State.Text);
    for (int Index = 0; Index < int(State.Counts.size()) && Index < State.Labels.size(); ++Index) {
        QFont Font = Small;
        Font.setBold(Index == State.Selected);
        Painter.setFont(Font);
        const QRect Slot = PlanChartSlot(State, Index);
        Painter.drawText(QRect(Slot.left(), Plot.bottom() + 4, Slot.width(), Line), Qt::AlignCenter,
                         State.Labels[Index]);
    }
}

// The focus frame around the selected bar's column.
void PaintFocus(QPainter &Painter, const TPlanChartState &State)
{
    if (!State.HasFocus || State.Selected < 0)
        return;
    Painter.setPen(QPen(State.Text, 1, Qt::DotLine));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(PlanChartSlot(State, State.Selected).adjusted(1, 1, -2, -2));
}

} // namespace

void TakePlanChartColours(TPlanChartState &State, const QPalette &Palette)
{
    using platform::FarthestExtreme;
    using platform::WithContrast;
    State.Background = Palette.color(QPalette::Base);
    State.Text =
        WithContrast(Palette.color(QPalette::Text), State.Background, FarthestExtreme(State.Background), TextContrast);
    State.SelectedBar = WithContrast(Palette.color(QPalette::Highlight), State.Background, State.Text, GraphicContrast);
    State.Bar = WithContrast(Palette.color(QPalette::Dark),
                             {{State.Background, TextContrast}, {State.SelectedBar, SelectionContrast}}, State.Text);
    State.BarText = WithContrast(State.Background, State.Bar, FarthestExtreme(State.Bar), TextContrast);
    State.SelectedText = WithContrast(Palette.color(QPalette::HighlightedText), State.SelectedBar,
                                      FarthestExtreme(State.SelectedBar), TextContrast);
}

TPlanChart::TPlanChart(QWidget *Parent) : QWidget(Parent)
{
    static const bool FactoryInstalled = (QAccessible::installFactory(&ChartAccessible), true);
    Q_UNUSED(FactoryInstalled);
    setAccessibleName(tr("Evaluationen je Semester"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TPlanChart::~TPlanChart() = default;

void TPlanChart::SetBars(std::vector<std::size_t> Counts, QStringList Labels, QStringList Semesters)
{
    FCounts = std::move(Counts);
    FLabels = std::move(Labels);
    FSemesters = std::move(Semesters);
    FSelected = std::clamp(FSelected, 0, std::max(0, int(FCounts.size()) - 1));
    update();
}

void TPlanChart::SetSelected(int Index)
{
    Index = std::clamp(Index, 0, std::max(0, int(FCounts.size()) - 1));
    if (Index == FSelected)
        return;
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
    S.Selected = FCounts.empty() ? -1 : FSelected;
    S.HasFocus = hasFocus();
    S.Font = font();
    TakePlanChartColours(S, palette());
    return S;
}

void TPlanChart::Paint(QPainter &Painter, const TPlanChartState &State)
{
    Painter.save();
    Painter.fillRect(State.Rect, State.Background);
    PaintAxis(Painter, State);
    PaintBars(Painter, State);
    PaintCounts(Painter, State);
    PaintLabels(Painter, State);
    PaintFocus(Painter, State);
    Painter.restore();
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
        QWidget::keyPressEvent(Event);
        return;
    }
    Event->accept();
}

int TPlanChart::BarAt(const QPoint &Pos) const
{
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
        SetSelected(BarAt(Event->position().toPoint()));
        if (OnList)
            OnList();
        return;
    }
    QWidget::mouseDoubleClickEvent(Event);
}

void TPlanChart::focusInEvent(QFocusEvent *Event)
{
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
    const QString Semester = Index < FSemesters.size() ? FSemesters[Index] : FLabels.value(Index);
    const std::size_t Count = FCounts[std::size_t(Index)];
    return tr("%1: %n Evaluationen", nullptr, int(Count)).arg(Semester);
}

QRect TPlanChart::BarRect(int Index) const
{
    return PlanChartBar(State(), Index);
}
