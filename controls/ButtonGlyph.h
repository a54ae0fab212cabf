// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/Bitmap.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <functional>

class QFontMetrics;
class QPainter;
class QPalette;
class TGlyphList;

// The states of a button picture. Image i of the glyph bitmap, counted from 0 at the left, is the
// source of state i.
enum TGlyphState
{
    gsUp = 0,
    gsDisabled = 1,
    gsDown = 2,
    gsExclusive = 3,
};

// Where the picture stands relative to the caption.
enum TButtonLayout
{
    blGlyphLeft,
    blGlyphRight,
    blGlyphTop,
    blGlyphBottom,
};

// Where PlaceContent puts the picture and the caption.
struct TContentPlace
{
    QPoint GlyphPos;   // top left of the picture
    QRect CaptionRect; // the caption's measured rectangle, empty at 0, 0 for an empty caption
};

// Where a picture of GlyphSize and a caption of TextSize (0 x 0 for none) stand in Client; see
// TButtonGlyph::PlaceContent.
TContentPlace PlaceBoxes(const QRect &Client, QSize GlyphSize, QSize TextSize, TButtonLayout Layout, int Margin,
                         int Spacing);

// The picture of a button with its state images. The images (normal, disabled, pressed) are made
// from the glyph bitmap on demand, kept in the shared image list for their size, and dropped when
// the bitmap or the image count changes. The holder also lays picture and caption out in a rectangle
// and paints both.
//
// System colours come from the palette passed in, at each use (platform/SystemColors.h). On a dark
// button face a picture that would not read there gets a light outline (controls/GlyphOutline.h) in the
// palette's button text colour. A state image keeps the colours of the palette it was made with until
// the glyph changes or DropImages is called; a button calls it when its palette or style changes.
class TButtonGlyph
{
public:
    TButtonGlyph();
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph &) = delete;
    TButtonGlyph &operator=(const TButtonGlyph &) = delete;

    // The picture: ImageCount images of equal width side by side. A change made to it directly is
    // noticed like one through SetSource.
    TBitmap &GlyphBitmap() { return FGlyphBitmap; }
    const TBitmap &GlyphBitmap() const { return FGlyphBitmap; }
    int ImageCount() const { return FImageCount; }
    QColor MaskColor() const { return FMaskColor; }
    // The list holding this holder's images, null before the first is made; and the slot of a state
    // image there, -1 when it is not made.
    TGlyphList *Store() const { return FStore; }
    int StateSlot(TGlyphState State) const { return FStateSlots[State]; }

    // Copies Source (none leaves the picture empty). A picture whose width is a whole multiple of its
    // height holds that many images, taken as 1 above 4; any other shape keeps the image count.
    void SetSource(const TBitmap *Source);
    // Count images in the picture; 0 or less is ignored.
    void SetImageCount(int Count);
    // Releases every state image and gives the list back to the shared cache.
    void DropImages();

    // The slot of State's image in Store(), made if needed; -1 for an empty picture. With fewer than
    // three images the pressed state shows the normal image.
    int ImageForState(TGlyphState State, const QPalette &Palette);

    // Lays the picture and the caption out in Client with Layout, Margin and Spacing (-1 for either
    // spreads or centres, see the source), measuring the caption with Metrics.
    TContentPlace PlaceContent(const QRect &Client, const QString &Caption, TButtonLayout Layout, int Margin,
                               int Spacing, const QFontMetrics &Metrics) const;
    // Draws State's image at At through its transparency, so the face painted before shows through.
    void PaintGlyph(QPainter &Canvas, const QPoint &At, TGlyphState State, const QPalette &Palette);
    // Draws the caption centred in Rect with the painter's font and layout direction: "&" underlines
    // the next letter, "&&" shows one ampersand, line breaks give several lines. A disabled caption is
    // etched (button highlight 1 pixel right and down under button shadow); otherwise it is drawn in
    // the palette's button text colour.
    void PaintCaption(QPainter &Canvas, const QRect &Rect, const QString &Caption, TGlyphState State,
                      const QPalette &Palette) const;
    // PlaceContent with the painter's font, then PaintGlyph and PaintCaption. Returns the caption's
    // rectangle.
    QRect PaintContent(QPainter &Canvas, const QPalette &Palette, const QRect &Client, const QString &Caption,
                       TButtonLayout Layout, int Margin, int Spacing, TGlyphState State);

    // State images made by all holders since the program started. Tests and benchmarks watch it to see
    // that painting again makes none.
    static int MadeImageCount();

    // Runs after the picture or the image count changed; a button repaints itself here.
    std::function<void()> ChangeNotify;

private:
    void GlyphChanged();
    QImage MakeStateImage(TGlyphState State, const QPalette &Palette) const;

    TBitmap FGlyphBitmap;
    TGlyphList *FStore = nullptr;
    std::array<int, 4> FStateSlots{-1, -1, -1, -1};
    QColor FMaskColor{128, 128, 0};
    int FImageCount = 1;
};
