// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Bitmap.h"

// Holds a button picture and settles which of its colours counts as transparent. The setters and
// the assignment store the new value first and then run OnChange, so the holder it calls already
// sees the new picture; constructors call nobody.
TBitmap::TBitmap(const QImage &Image) : FImage(Image) {}

TBitmap::TBitmap(const TBitmap &Other) : FImage(Other.FImage), FFixedTransparent(Other.FFixedTransparent) {}

TBitmap &TBitmap::operator=(const TBitmap &Other)
{
    if (this != &Other) {
        FImage = Other.FImage;
        FFixedTransparent = Other.FFixedTransparent;
        Changed();
    }
    return *this;
}

void TBitmap::SetImage(const QImage &Image)
{
    FImage = Image;
    Changed();
}

void TBitmap::SetTransparentColor(std::optional<QColor> Color)
{
    FFixedTransparent = Color;
    Changed();
}

QColor TBitmap::TransparentColor() const
{
    if (FFixedTransparent)
        return *FFixedTransparent;
    if (FImage.depth() == 1)
        return Qt::white;
    return BottomLeftColor(FImage);
}

void TBitmap::Changed()
{
    // OnChange may be unset, and calling an empty std::function throws.
    if (OnChange)
        OnChange();
}

QColor BottomLeftColor(const QImage &Image)
{
    // An empty picture has no row Height - 1 to read a pixel from.
    if (Image.width() == 0 || Image.height() == 0)
        return Qt::black;
    return QColor::fromRgb(Image.pixel(0, Image.height() - 1));
}
