// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>

#include <optional>
#include <vector>

class QPainter;
class QPoint;

// An image list for one image size: one strip of equal images side by side, each with its own
// transparency. Slots are never removed; a released slot keeps its image until it is taken again,
// so the list only grows to the largest number of images held at one time.
class TGlyphList
{
public:
    TGlyphList(int Width, int Height);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Slots in the list, used or not.
    int Count() const { return static_cast<int>(FSlotUsed.size()); }
    int UsedCount() const { return FUsedCount; }
    bool SlotUsed(int Slot) const;

    // Marks the lowest free slot used and returns it, growing the list by one empty slot when every
    // slot is in use.
    int TakeSlot();
    // Takes a slot and puts Image there (drawn into the list's size from the top left), its pixels of
    // colour Transparent made transparent; with no colour given, the colour of Image's own bottom-left
    // pixel is the transparent one. Returns the slot.
    int AddImage(const QImage &Image, std::optional<QColor> Transparent);
    // Frees the slot for the next TakeSlot; its image stays until then.
    void ReleaseSlot(int Slot);

    // The image in Slot with its transparency (alpha 0 where transparent).
    QImage Image(int Slot) const;
    // Draws the image in Slot at At; its transparent pixels leave what is below unchanged.
    void Draw(QPainter &Painter, const QPoint &At, int Slot) const;

private:
    int FWidth;
    int FHeight;
    QImage FStrip; // ARGB32, Count() images side by side
    std::vector<bool> FSlotUsed;
    int FUsedCount = 0;
};
