// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ButtonGlyph.h"

#include "controls/GlyphCache.h"
#include "controls/GlyphList.h"
#include "controls/GlyphOutline.h"
#include "platform/SystemColors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

using platform::SysColor;
using platform::TSysColor;

namespace {

// Makes, keeps and draws the pictures a button shows in its states, and places them beside the
// caption. The source picture holds one or more images of equal width side by side. ImageForState
// makes a state's image when it is first needed, puts it into a list from SharedGlyphCache, which
// all glyphs share, and remembers its slot. A change of the picture or of the image count drops
// these slots, so that the next painting makes them anew. PaintContent measures first, then paints
// glyph and caption in the same state.
const QRgb White = qRgb(255, 255, 255);
const QRgb Grey = qRgb(128, 128, 128);
const QRgb Black = qRgb(0, 0, 0);

// Counts the images made by all glyphs together. It is not lowered when images are dropped, so it
// tells how often one was made, not how many are held.
int MadeImages = 0;

// A 1-bit mask of Source, set exactly where Source has the colour Colour.
QImage ColourMask(const QImage &Source, QRgb Colour)
{
    QImage Mask(Source.size(), QImage::Format_Mono);
    Mask.fill(0);
    // In this format each pixel is one QRgb, which lets the scan lines be read directly.
    const QImage Pixels = Source.convertToFormat(QImage::Format_RGB32);
    for (int Y = 0; Y < Pixels.height(); ++Y) {
        const auto *Line = reinterpret_cast<const QRgb *>(Pixels.constScanLine(Y));
        for (int X = 0; X < Pixels.width(); ++X) {
            // The alpha bits are set on both sides, so only red, green and blue decide.
            if ((Line[X] | 0xff000000u) == (Colour | 0xff000000u))
                Mask.setPixel(X, Y, 1);
        }
    }
    return Mask;
}

// One raster step: where Mask, placed at Offset, is set, Target takes Colour; elsewhere it keeps its
// colour.
void PaintThroughMask(QImage &Target, const QImage &Mask, const QPoint &Offset, const QColor &Colour)
{
    const QRgb Paint = Colour.rgb();
    for (int Y = 0; Y < Mask.height(); ++Y) {
        const int TY = Y + Offset.y();
        // A shifted mask reaches beyond the target: at {1, 1} the last row and column of an
        // equally large mask fall outside and are left out.
        if (TY < 0 || TY >= Target.height())
            continue;
        // Target must have 32 bits a pixel, since whole QRgb values are written into its lines.
        auto *Line = reinterpret_cast<QRgb *>(Target.scanLine(TY));
        for (int X = 0; X < Mask.width(); ++X) {
            const int TX = X + Offset.x();
            if (TX >= 0 && TX < Target.width() && Mask.pixelIndex(X, Y) == 1)
                Line[TX] = Paint;
        }
    }
}

} // namespace

TButtonGlyph::TButtonGlyph()
{
    // From here on each change of the picture, an assignment included, ends in GlyphChanged.
    FGlyphBitmap.OnChange = [this] { GlyphChanged(); };
    if (!SharedGlyphCache)
        SharedGlyphCache = std::make_unique<TGlyphCache>();
}

TButtonGlyph::~TButtonGlyph()
{
    FGlyphBitmap.OnChange = nullptr;
    // The slots go back before the cache is asked whether it is empty; the glyph that leaves it
    // empty also removes it, and the next one made creates it again.
    DropImages();
    if (SharedGlyphCache && SharedGlyphCache->IsEmpty())
        SharedGlyphCache.reset();
}

void TButtonGlyph::GlyphChanged()
{
    FMaskColor = FGlyphBitmap.TransparentColor();
    // Dropped before ChangeNotify runs, so that a repaint started there cannot find images of the
    // old picture.
    DropImages();
    if (ChangeNotify)
        ChangeNotify();
}

void TButtonGlyph::SetSource(const TBitmap *Source)
{
    DropImages();
    // The assignment runs GlyphChanged while the old image count still stands; the count is worked
    // out below.
    FGlyphBitmap = Source ? *Source : TBitmap();
    if (!Source || Source->Height() <= 0)
        return;
    FMaskColor = Source->TransparentColor();
    // Images are taken to be square: 64 by 16 holds 4. 80 by 16 would hold 5, more than 4, and
    // counts as one image. 40 by 16 does not divide evenly and leaves the count as it was.
    if (Source->Width() % Source->Height() == 0) {
        int Count = Source->Width() / Source->Height();
        if (Count > 4)
            Count = 1;
        SetImageCount(Count);
    }
}

void TButtonGlyph::SetImageCount(int Count)
{
    // A count of 0 must never be stored, because widths are divided by it.
    if (Count == FImageCount || Count <= 0)
        return;
    DropImages();
    FImageCount = Count;
    GlyphChanged();
}

void TButtonGlyph::DropImages()
{
    // Slot numbers have a meaning only in FStore, so they are released before the list is given
    // back. The next ImageForState asks for a list again, perhaps for another size.
    for (int &Slot : FStateSlots) {
        if (Slot != -1) {
            if (FStore)
                FStore->ReleaseSlot(Slot);
            Slot = -1;
        }
    }
    if (SharedGlyphCache)
        SharedGlyphCache->GiveBack(FStore);
    FStore = nullptr;
}

int TButtonGlyph::ImageForState(TGlyphState State, const QPalette &Palette)
{
    // With fewer than three images there is none for the pressed state; it shares the slot of
    // gsUp.
    if (State == gsDown && FImageCount < 3)
        State = gsUp;
    // Palette is not compared here: an image once made keeps its colours until DropImages empties
    // the slots.
    if (FStateSlots[State] != -1)
        return FStateSlots[State];
    // A picture narrower than its image count gives 0, as 3 / 4 does, and then there is nothing to
    // draw.
    const int Width = FGlyphBitmap.Width() / FImageCount;
    if (FGlyphBitmap.Empty() || Width == 0)
        return -1;
    if (!FStore) {
        if (!SharedGlyphCache)
            SharedGlyphCache = std::make_unique<TGlyphCache>();
        FStore = SharedGlyphCache->ListForSize(Width, FGlyphBitmap.Height());
    }
    const QImage Image = MakeStateImage(State, Palette);
    ++MadeImages;
    // The disabled image is already painted on the button face, so it goes into the list without a
    // transparent colour, as does a picture with no fixed one.
    const bool OwnColour = State != gsDisabled && FGlyphBitmap.TransparentFixed();
    FStateSlots[State] = FStore->AddImage(Image, OwnColour ? std::optional<QColor>(FMaskColor) : std::nullopt);
    return FStateSlots[State];
}

int TButtonGlyph::MadeImageCount()
{
    return MadeImages;
}

// The image of State as it goes into the list, before transparency.
QImage TButtonGlyph::MakeStateImage(TGlyphState State, const QPalette &Palette) const
{
    const int Width = FGlyphBitmap.Width() / FImageCount;
    // The state's value is the image's place in the picture; a state beyond the images there takes
    // the first.
    const int Index = State < FImageCount ? State : 0;
    const QImage Source =
        FGlyphBitmap.Image().copy(Index * Width, 0, Width, FGlyphBitmap.Height()).convertToFormat(QImage::Format_RGB32);
    if (State != gsDisabled)
        return PictureForFace(Source, FMaskColor.rgb(), SysColor(TSysColor::BtnFace, Palette),
                              Palette.color(QPalette::ButtonText), FGlyphBitmap.Image().cacheKey(), Index);

    QImage Image = Source;
    if (FImageCount > 1) {
        // The picture brings its own disabled image in white and grey: give it the system's colours.
        PaintThroughMask(Image, ColourMask(Source, White), {}, SysColor(TSysColor::BtnHighlight, Palette));
        // Each mask is taken from Source, not from Image, so a colour just painted is not mistaken
        // for one of the picture's own. The transparent colour comes last and wins where it is
        // also white or grey.
        PaintThroughMask(Image, ColourMask(Source, Grey), {}, SysColor(TSysColor::BtnShadow, Palette));
        PaintThroughMask(Image, ColourMask(Source, FMaskColor.rgb()), {}, SysColor(TSysColor::BtnFace, Palette));
        return Image;
    }
    // One image only: its black pixels, etched.
    const QImage Mask = ColourMask(Source, Black);
    Image.fill(SysColor(TSysColor::BtnFace, Palette));
    // The highlight lies one pixel down and right and is painted first, so the shadow covers it
    // where they overlap.
    PaintThroughMask(Image, Mask, {1, 1}, SysColor(TSysColor::BtnHighlight, Palette));
    PaintThroughMask(Image, Mask, {}, SysColor(TSysColor::BtnShadow, Palette));
    return Image;
}

// Glyph and caption stand side by side (left and right layouts) or one over the other (top and
// bottom), centred across that direction. Along it, margin -1 centres both together, spacing -1 puts
// the space left over between them, and both -1 divide it in three equal parts. All divisions
// truncate toward zero, so a content larger than the rectangle gets negative positions.
TContentPlace PlaceBoxes(const QRect &Client, QSize GlyphSize, QSize TextSize, TButtonLayout Layout, int Margin,
                         int Spacing)
{
    const int ClientW = Client.width();
    const int ClientH = Client.height();
    const int GlyphW = GlyphSize.width();
    const int GlyphH = GlyphSize.height();
    const int TextW = TextSize.width();
    const int TextH = TextSize.height();

    const bool Across = Layout == blGlyphLeft || Layout == blGlyphRight;
    QPoint Glyph;
    QPoint Text;
    if (Across) {
        // The 1 added puts an odd pixel before the box: 15 in 20 starts at 3, not 2.
        Glyph.setY((ClientH - GlyphH + 1) / 2);
        Text.setY((ClientH - TextH + 1) / 2);
    } else {
        Glyph.setX((ClientW - GlyphW + 1) / 2);
        Text.setX((ClientW - TextW + 1) / 2);
    }

    // With only one of the two there is no gap to keep. This also turns a spacing of -1 into 0, so
    // a margin of -1 then centres the one box instead of taking a third.
    if (TextW == 0 || GlyphW == 0)
        Spacing = 0;
    const int Space = Across ? ClientW : ClientH;
    const int GlyphLength = Across ? GlyphW : GlyphH;
    const int TextLength = Across ? TextW : TextH;
    // With 100 of space, a glyph of 16 and a text of 40, both -1 give 44 / 3 = 14 for each. Margin
    // -1 with spacing 4 gives 41 / 2 = 20; spacing -1 with margin 4 gives 40 / 2 = 20.
    if (Margin == -1 && Spacing == -1) {
        Margin = (Space - (GlyphLength + TextLength)) / 3;
        Spacing = Margin;
    } else if (Margin == -1) {
        Margin = (Space - (GlyphLength + Spacing + TextLength) + 1) / 2;
    } else if (Spacing == -1) {
        Spacing = ((Space - (Margin + GlyphLength)) - TextLength) / 2;
    }

    switch (Layout) {
    case blGlyphLeft:
        Glyph.setX(Margin);
        Text.setX(Margin + GlyphW + Spacing);
        break;
    case blGlyphRight:
        // The margin counts from the far edge here: in a width of 100, margin 20 and spacing 4 put
        // a glyph of 16 at 64 and a text of 40 at 20.
        Glyph.setX(ClientW - Margin - GlyphW);
        Text.setX(Glyph.x() - Spacing - TextW);
        break;
    case blGlyphTop:
        Glyph.setY(Margin);
        Text.setY(Margin + GlyphH + Spacing);
        break;
    case blGlyphBottom:
        Glyph.setY(ClientH - Margin - GlyphH);
        Text.setY(Glyph.y() - Spacing - TextH);
        break;
    }
    // Up to here positions count from the client's corner; only now are they moved to where it
    // lies.
    return {Glyph + Client.topLeft(), QRect(Text + Client.topLeft(), TextSize)};
}

// An empty picture is laid out as no picture; a caption with line breaks measures as several lines.
TContentPlace TButtonGlyph::PlaceContent(const QRect &Client, const QString &Caption, TButtonLayout Layout, int Margin,
                                         int Spacing, const QFontMetrics &Metrics) const
{
    const QSize Glyph =
        FGlyphBitmap.Empty() ? QSize(0, 0) : QSize(FGlyphBitmap.Width() / FImageCount, FGlyphBitmap.Height());
    // Measured with the mnemonic flag that PaintCaption draws with, so that an ampersand marking a
    // shortcut takes no width.
    const QSize Text = Caption.isEmpty() ? QSize(0, 0) : Metrics.size(Qt::TextShowMnemonic, Caption);
    return PlaceBoxes(Client, Glyph, Text, Layout, Margin, Spacing);
}

void TButtonGlyph::PaintGlyph(QPainter &Canvas, const QPoint &At, TGlyphState State, const QPalette &Palette)
{
    if (FGlyphBitmap.Empty())
        return;
    // This call may be what creates FStore, so the list is used only after it has returned a slot.
    const int Slot = ImageForState(State, Palette);
    if (Slot != -1)
        FStore->Draw(Canvas, At, Slot);
}

void TButtonGlyph::PaintCaption(QPainter &Canvas, const QRect &Rect, const QString &Caption, TGlyphState State,
                                const QPalette &Palette) const
{
    // Centred line by line; the vertical place is the measured rectangle's own.
    const int Flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic;
    Canvas.save();
    Canvas.setBrush(Qt::NoBrush);
    Canvas.setBackgroundMode(Qt::TransparentMode);
    if (State == gsDisabled) {
        // The light copy, one pixel down and right, comes first so that the shadow-coloured text
        // lies over it and looks etched.
        Canvas.setPen(SysColor(TSysColor::BtnHighlight, Palette));
        Canvas.drawText(Rect.translated(1, 1), Flags, Caption);
        Canvas.setPen(SysColor(TSysColor::BtnShadow, Palette));
        Canvas.drawText(Rect, Flags, Caption);
    } else {
        Canvas.setPen(Palette.color(QPalette::ButtonText));
        Canvas.drawText(Rect, Flags, Caption);
    }
    Canvas.restore();
}

QRect TButtonGlyph::PaintContent(QPainter &Canvas, const QPalette &Palette, const QRect &Client, const QString &Caption,
                                 TButtonLayout Layout, int Margin, int Spacing, TGlyphState State)
{
    // Measured with the painter's own font, the one PaintCaption then draws with.
    const TContentPlace Place = PlaceContent(Client, Caption, Layout, Margin, Spacing, Canvas.fontMetrics());
    PaintGlyph(Canvas, Place.GlyphPos, State, Palette);
    PaintCaption(Canvas, Place.CaptionRect, Caption, State, Palette);
    return Place.CaptionRect;
}
