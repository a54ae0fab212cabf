// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/GlyphList.h"

#include "controls/Bitmap.h"

#include <QPainter>

// Stores images of one size side by side in a single strip, slot i starting at x = i * FWidth.
// AddImage fills the lowest free slot or widens the strip, and Draw and Image read from it by slot
// number. Releasing a slot only marks it free, so slot numbers held elsewhere stay valid.
TGlyphList::TGlyphList(int Width, int Height) : FWidth(Width), FHeight(Height) {}

bool TGlyphList::SlotUsed(int Slot) const
{
    return Slot >= 0 && Slot < Count() && FSlotUsed[static_cast<std::size_t>(Slot)];
}

// Leaves FUsedCount alone; AddImage raises it once the pixels are written.
int TGlyphList::TakeSlot()
{
    int Slot = 0;
    while (Slot < Count() && FSlotUsed[static_cast<std::size_t>(Slot)])
        ++Slot;
    if (Slot == Count()) {
        // Grow the strip by one empty (fully transparent) image.
        QImage Strip(FWidth * (Count() + 1), FHeight, QImage::Format_ARGB32);
        Strip.fill(Qt::transparent);
        if (!FStrip.isNull()) {
            QPainter Painter(&Strip);
            Painter.setCompositionMode(QPainter::CompositionMode_Source);
            Painter.drawImage(0, 0, FStrip);
        }
        FStrip = Strip;
        FSlotUsed.push_back(false);
    }
    FSlotUsed[static_cast<std::size_t>(Slot)] = true;
    return Slot;
}

int TGlyphList::AddImage(const QImage &Image, std::optional<QColor> Transparent)
{
    const int Slot = TakeSlot();
    const QRgb Key = (Transparent ? *Transparent : BottomLeftColor(Image)).rgb();
    const QImage Source = Image.convertToFormat(QImage::Format_RGB32);
    const int Left = Slot * FWidth;
    for (int Y = 0; Y < FHeight; ++Y) {
        auto *Line = reinterpret_cast<QRgb *>(FStrip.scanLine(Y));
        for (int X = 0; X < FWidth; ++X) {
            QRgb Pixel = 0;
            // Every pixel of the slot is written, so a smaller image leaves no remains of a
            // released one; a larger image is cut off.
            if (X < Source.width() && Y < Source.height()) {
                const QRgb Colour = Source.pixel(X, Y) | 0xff000000u;
                Pixel = Colour == (Key | 0xff000000u) ? 0 : Colour;
            }
            Line[Left + X] = Pixel;
        }
    }
    ++FUsedCount;
    return Slot;
}

void TGlyphList::ReleaseSlot(int Slot)
{
    // Releasing a slot twice must not lower FUsedCount again, or GiveBack could destroy a list
    // still in use.
    if (!SlotUsed(Slot))
        return;
    FSlotUsed[static_cast<std::size_t>(Slot)] = false;
    --FUsedCount;
}

QImage TGlyphList::Image(int Slot) const
{
    if (Slot < 0 || Slot >= Count())
        return QImage();
    return FStrip.copy(Slot * FWidth, 0, FWidth, FHeight);
}

void TGlyphList::Draw(QPainter &Painter, const QPoint &At, int Slot) const
{
    if (Slot < 0 || Slot >= Count())
        return;
    // With FWidth 16, slot 2 covers x 32 to 47.
    Painter.drawImage(At, FStrip, QRect(Slot * FWidth, 0, FWidth, FHeight));
}
