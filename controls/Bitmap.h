// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>

#include <functional>
#include <optional>

// A button picture: an image with an optional fixed transparent colour. Every change of the picture
// or of its transparent colour runs OnChange, so a holder can drop what it made from the old one.
// Copies take the picture and the transparent colour, never OnChange.
class TBitmap
{
public:
    TBitmap() = default;
    explicit TBitmap(const QImage &Image);
    TBitmap(const TBitmap &Other);
    TBitmap &operator=(const TBitmap &Other);
    ~TBitmap() = default;

    const QImage &Image() const { return FImage; }
    void SetImage(const QImage &Image);
    void Clear() { SetImage(QImage()); }

    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    // No picture, or one 0 wide or 0 high.
    bool Empty() const { return FImage.width() == 0 || FImage.height() == 0; }

    // A fixed transparent colour, or none; without one the picture's own colour serves (below).
    void SetTransparentColor(std::optional<QColor> Color);
    bool TransparentFixed() const { return FFixedTransparent.has_value(); }
    // The fixed colour if there is one; otherwise white for a 1-bit picture and the colour of the
    // bottom-left pixel for any other (black for an empty picture).
    QColor TransparentColor() const;

    std::function<void()> OnChange;

private:
    void Changed();

    QImage FImage;
    std::optional<QColor> FFixedTransparent;
};

// The colour of the bottom-left pixel of Image, black when it has none.
QColor BottomLeftColor(const QImage &Image);
