// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ButtonGlyph.h"
#include "platform/Button.h"

class QPainter;

// The standard kinds of a picture button. A kind other than bkCustom brings a caption, a picture,
// a modal result and the Enter or Escape role with it.
enum TBitBtnXPKind
{
    bkCustom = 0,
    bkOK = 1,
    bkCancel = 2,
    bkHelp = 3,
    bkYes = 4,
    bkNo = 5,
    bkClose = 6,
    bkAbort = 7,
    bkRetry = 8,
    bkIgnore = 9,
    bkAll = 10,
};

// Kept for its value only; the painting does not depend on it.
enum TButtonStyle
{
    bsAutoDetect,
    bsWin31,
    bsNew,
};

// The push button of every window: the layer's button (Caption, Default, Cancel, ModalResult, the
// Enter and Escape rules, the click) painting its whole face itself, with a picture (the glyph)
// beside its caption. The face is the application style's own push button while the layer says the
// look is themed (platform/Themes.h), and the classic raised frame otherwise; this is decided at every
// paint.
class TBitBtnXP : public platform::TButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TBitBtnXP)
public:
    explicit TBitBtnXP(QWidget *Parent = nullptr);
    // The caption first, then the kind, as a window builds its buttons: while the window builds its
    // controls (platform::TBuildScope), a kind's caption does not replace one given before.
    TBitBtnXP(const QString &Caption, QWidget *Parent);
    ~TBitBtnXP() override;

    // Reading settles on bkCustom for good once Default, Cancel or ModalResult differ from what the
    // kind brings, or a picture was given through SetGlyph.
    TBitBtnXPKind Kind() const;
    void SetKind(TBitBtnXPKind Kind);

    const TBitmap &Glyph() const { return FGlyphSet.GlyphBitmap(); }
    void SetGlyph(const TBitmap &Glyph);
    // 1 to 4 images in the glyph; above 4 is taken as 4, 0 is ignored.
    int NumGlyphs() const { return FGlyphSet.ImageCount(); }
    void SetNumGlyphs(int Count);

    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Layout);
    // Pixels between the edge and the glyph; -1 centres glyph and caption together, below -1 is ignored.
    int Margin() const { return FMargin; }
    void SetMargin(int Margin);
    // Pixels between glyph and caption; -1 spreads them evenly.
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Spacing);
    TButtonStyle Style() const { return FStyle; }
    void SetStyle(TButtonStyle Style);

    // True while this is the button Enter would press (platform::TForm::EnterButton).
    bool ActiveLook() const { return FActiveLook; }
    bool GlyphReplaced() const { return FGlyphReplaced; }

    TButtonGlyph &GlyphSet() { return FGlyphSet; }

    // The whole face for the given state, into Painter over the button's rectangle. paintEvent calls it
    // with the button's own state; tests paint any state into an image with it.
    void PaintButton(QPainter &Painter, bool Down, bool HasFocus);

    void UpdateDefaultLook(bool IsEnterButton) override;

    // The push button's size for the caption, widened by the picture and the spacing beside it.
    QSize sizeHint() const override;

protected:
    void Click() override;
    void paintEvent(QPaintEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    // Makes the image the first paint needs, with the palette the button is shown with.
    void showEvent(QShowEvent *Event) override;

private:
    TButtonGlyph FGlyphSet;
    TButtonStyle FStyle = bsAutoDetect;
    mutable TBitBtnXPKind FKind = bkCustom;
    TButtonLayout FLayout = blGlyphLeft;
    int FSpacing = 4;
    int FMargin = -1;
    bool FActiveLook = false;
    bool FGlyphReplaced = false;
};

// The caption a kind brings (translatable, English), empty for bkCustom.
QString KindCaption(TBitBtnXPKind Kind);
// The picture of a kind, read from the resources at the first use and shared after; empty for
// bkCustom.
const TBitmap &KindBitmap(TBitBtnXPKind Kind);
