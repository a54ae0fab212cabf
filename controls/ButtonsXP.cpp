// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ButtonsXP.h"

#include "controls/Pictures.h"
#include "platform/Form.h"
#include "platform/Help.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemColors.h"
#include "platform/Themes.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QStyleOptionButton>
#include <qdrawutil.h>

#include <algorithm>
#include <array>

using platform::SysColor;
using platform::TSysColor;

namespace {

// What a kind brings. The captions are translated in the context "TBitBtnXP".
struct TKindInfo
{
    const char *Caption;
    const char *Picture;
    int ModalResult;
    bool Default;
    bool Cancel;
};

constexpr int KindCount = bkAll + 1;

const std::array<TKindInfo, KindCount> Kinds{{
    {"", "", platform::mrNone, false, false},
    {QT_TRANSLATE_NOOP("TBitBtnXP", "OK"), "BBOKX", platform::mrOk, true, false},
    {QT_TRANSLATE_NOOP("TBitBtnXP", "Cancel"), "BBCANCELX", platform::mrCancel, false, true},
    {QT_TRANSLATE_NOOP("TBitBtnXP", "&Help"), "BBHELPX", platform::mrNone, false, false},
    {QT_TRANSLATE_NOOP("TBitBtnXP", "&Yes"), "BBYESX", platform::mrYes, true, false},
    {QT_TRANSLATE_NOOP("TBitBtnXP", "&No"), "BBNOX", platform::mrNo, false, true},
    {QT_TRANSLATE_NOOP("TBitBtnXP", "&Close"), "BBCLOSEX", platform::mrNone, false, false},
    {QT_TRANSLATE_NOOP("TBitBtnXP", "Abort"), "BBABORTX", platform::mrAbort, false, false},
    {QT_TRANSLATE_NOOP("TBitBtnXP", "&Retry"), "BBRETRYX", platform::mrRetry, false, false},
    {QT_TRANSLATE_NOOP("TBitBtnXP", "&Ignore"), "BBIGNOREX", platform::mrIgnore, false, false},
    {QT_TRANSLATE_NOOP("TBitBtnXP", "&All"), "BBALLX", platform::mrAll, false, false},
}};

const TKindInfo &Info(TBitBtnXPKind Kind)
{
    return Kinds[static_cast<std::size_t>(Kind)];
}

// Every other pixel of Rect's outline, starting at its top-left corner.
QPolygon DottedOutline(const QRect &Rect)
{
    QPolygon Dots;
    for (int X = Rect.left(); X <= Rect.right(); X += 2) {
        Dots << QPoint(X, Rect.top());
        if (Rect.bottom() != Rect.top())
            Dots << QPoint(X, Rect.bottom());
    }
    for (int Y = Rect.top() + 2; Y < Rect.bottom(); Y += 2) {
        Dots << QPoint(Rect.left(), Y);
        if (Rect.right() != Rect.left())
            Dots << QPoint(Rect.right(), Y);
    }
    return Dots;
}

} // namespace

QString KindCaption(TBitBtnXPKind Kind)
{
    if (Kind == bkCustom)
        return {};
    return QCoreApplication::translate("TBitBtnXP", Info(Kind).Caption);
}

const TBitmap &KindBitmap(TBitBtnXPKind Kind)
{
    static std::array<TBitmap, KindCount> Bitmaps;
    static std::array<bool, KindCount> Loaded{};
    const auto Index = static_cast<std::size_t>(Kind);
    if (Kind != bkCustom && !Loaded[Index]) {
        Bitmaps[Index] = ResourcePicture(QLatin1String(Info(Kind).Picture));
        Loaded[Index] = true;
    }
    return Bitmaps[Index];
}

TBitBtnXP::TBitBtnXP(QWidget *Parent) : platform::TButton(Parent)
{
    FGlyphSet.ChangeNotify = [this] { update(); };
}

TBitBtnXP::TBitBtnXP(const QString &Caption, QWidget *Parent) : TBitBtnXP(Parent)
{
    SetCaption(Caption);
}

TBitBtnXP::~TBitBtnXP()
{
    FGlyphSet.ChangeNotify = nullptr;
}

TBitBtnXPKind TBitBtnXP::Kind() const
{
    if (FKind != bkCustom) {
        const TKindInfo &Brings = Info(FKind);
        if (Default() != Brings.Default || Cancel() != Brings.Cancel || ModalResult() != Brings.ModalResult ||
            FGlyphReplaced)
            FKind = bkCustom;
    }
    return FKind;
}

void TBitBtnXP::SetKind(TBitBtnXPKind Kind)
{
    if (Kind == FKind)
        return;
    if (Kind == bkCustom) {
        FKind = Kind;
        update();
        return;
    }
    const TKindInfo &Brings = Info(Kind);
    SetDefault(Brings.Default);
    SetCancel(Brings.Cancel);
    // A window building its controls gave the caption it wants before the kind.
    if (!platform::TBuildScope::Active() || Caption().isEmpty())
        SetCaption(KindCaption(Kind));
    SetModalResult(Brings.ModalResult);
    FGlyphSet.SetSource(&KindBitmap(Kind));
    // The shape of some pictures gives no image count; every kind's picture holds two.
    SetNumGlyphs(2);
    FGlyphReplaced = false;
    FKind = Kind;
    update();
}

void TBitBtnXP::SetGlyph(const TBitmap &Glyph)
{
    FGlyphSet.SetSource(&Glyph);
    FGlyphReplaced = true;
    update();
}

void TBitBtnXP::SetNumGlyphs(int Count)
{
    if (Count > 4)
        Count = 4;
    if (Count != FGlyphSet.ImageCount()) {
        FGlyphSet.SetImageCount(Count);
        update();
    }
}

void TBitBtnXP::SetLayout(TButtonLayout Layout)
{
    if (Layout != FLayout) {
        FLayout = Layout;
        update();
    }
}

void TBitBtnXP::SetMargin(int Margin)
{
    if (Margin != FMargin && Margin >= -1) {
        FMargin = Margin;
        update();
    }
}

void TBitBtnXP::SetSpacing(int Spacing)
{
    if (Spacing != FSpacing) {
        FSpacing = Spacing;
        update();
    }
}

void TBitBtnXP::SetStyle(TButtonStyle Style)
{
    if (Style != FStyle) {
        FStyle = Style;
        update();
    }
}

QSize TBitBtnXP::sizeHint() const
{
    QSize Size = platform::TButton::sizeHint();
    const TBitmap &Picture = Glyph();
    if (Picture.Empty())
        return Size;
    Size.rwidth() += Picture.Width() / NumGlyphs() + std::max(FSpacing, 4);
    Size.setHeight(std::max(Size.height(), Picture.Height() + 8));
    return Size;
}

void TBitBtnXP::UpdateDefaultLook(bool IsEnterButton)
{
    if (IsEnterButton != FActiveLook) {
        FActiveLook = IsEnterButton;
        repaint();
    }
}

// Close and Help act on the window or the help before any modal result or handler, and then do
// nothing else; Kind() decides, so a button whose kind has turned custom clicks the ordinary way.
void TBitBtnXP::Click()
{
    const TBitBtnXPKind Current = Kind();
    if (Current == bkClose && window() != this) {
        window()->close();
        return;
    }
    if (Current == bkHelp) {
        if (const int Context = platform::InheritedHelpContext(this)) {
            platform::RunHandler([Context] { platform::ShowHelp(Context); });
            return;
        }
    }
    platform::TButton::Click();
}

void TBitBtnXP::PaintButton(QPainter &Painter, bool Down, bool HasFocus)
{
    const QPalette &Colours = palette();
    QRect R = rect();
    const bool Themed = platform::IsAppThemed() && platform::IsThemeActive();
    if (Themed) {
        // The corners the style leaves unpainted show the button's colour, not what lay below.
        Painter.fillRect(rect(), Colours.color(QPalette::Button));
    }
    const TGlyphState State = !isEnabled() ? gsDisabled : Down ? gsDown : gsUp;

    if ((FActiveLook || HasFocus) && !Themed) {
        Painter.setPen(SysColor(TSysColor::WindowFrame, Colours));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawRect(R.adjusted(0, 0, -1, -1));
        R.adjust(1, 1, -1, -1);
    }

    QStyleOptionButton Option;
    if (Themed) {
        Option.initFrom(this);
        Option.rect = R;
        Option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On);
        Option.state |= QStyle::State_Raised;
        Option.features = QStyleOptionButton::None;
    }
    if (Down) {
        if (Themed) {
            Option.state |= QStyle::State_Sunken;
            Option.state &= ~QStyle::State_Raised;
            style()->drawControl(QStyle::CE_PushButtonBevel, &Option, &Painter, this);
        } else {
            Painter.setPen(SysColor(TSysColor::BtnShadow, Colours));
            Painter.setBrush(SysColor(TSysColor::BtnFace, Colours));
            Painter.drawRect(R.adjusted(0, 0, -1, -1));
        }
        R.adjust(1, 1, -1, -1);
    } else if (Themed) {
        if (State == gsDisabled) {
            Option.state &= ~QStyle::State_Enabled;
        } else if (FActiveLook || HasFocus) {
            Option.features |= QStyleOptionButton::DefaultButton;
            if (HasFocus)
                Option.state |= QStyle::State_HasFocus;
        }
        style()->drawControl(QStyle::CE_PushButtonBevel, &Option, &Painter, this);
    } else {
        // A disabled button's palette() is already its disabled colour group.
        const QBrush Face(SysColor(TSysColor::BtnFace, Colours));
        qDrawWinButton(&Painter, R, Colours, false, &Face);
        R.adjust(2, 2, -2, -2);
    }

    if (FActiveLook)
        R = rect().adjusted(1, 1, -1, -1);
    Painter.setFont(font());
    if (Down)
        R.translate(1, 1);
    Painter.setLayoutDirection(layoutDirection());
    FGlyphSet.PaintContent(Painter, Colours, R, Caption(), FLayout, FMargin, FSpacing, State);

    // Drawn by hand: a style may show its focus frame only after a focus change by keyboard.
    if (FActiveLook && HasFocus) {
        Painter.setPen(Colours.color(QPalette::ButtonText));
        Painter.drawPoints(DottedOutline(rect().adjusted(4, 4, -4, -4)));
    }
}

void TBitBtnXP::paintEvent(QPaintEvent *Event)
{
    Q_UNUSED(Event);
    QPainter Painter(this);
    PaintButton(Painter, isDown(), hasFocus());
}

// Qt takes a double click as a press of its own, so two quick clicks are two clicks; the override
// states that for the left button and leaves the others to the base class.
void TBitBtnXP::mouseDoubleClickEvent(QMouseEvent *Event)
{
    if (Event->button() == Qt::LeftButton)
        mousePressEvent(Event);
    else
        platform::TButton::mouseDoubleClickEvent(Event);
}

void TBitBtnXP::changeEvent(QEvent *Event)
{
    platform::TButton::changeEvent(Event);
    // The state images carry the colours of the palette they were made with (the disabled picture is
    // etched in button highlight and shadow): after the desktop's colours or style change they are
    // made again at the next paint.
    if (Event->type() == QEvent::PaletteChange || Event->type() == QEvent::StyleChange)
        FGlyphSet.DropImages();
    if (Event->type() == QEvent::FontChange || Event->type() == QEvent::EnabledChange ||
        Event->type() == QEvent::PaletteChange || Event->type() == QEvent::StyleChange)
        update();
}

void TBitBtnXP::showEvent(QShowEvent *Event)
{
    platform::TButton::showEvent(Event);
    FGlyphSet.ImageForState(isEnabled() ? gsUp : gsDisabled, palette());
}
