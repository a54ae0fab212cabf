// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/GlyphOutline.h"

#include "platform/SystemColors.h"

#include <map>
#include <tuple>

namespace {

// WCAG's least contrast of a graphic to what lies behind it.
constexpr double GraphicContrast = 3.0;

int MadeOutlines = 0;

bool SeeThrough(const QImage &Picture, int X, int Y, QRgb Transparent)
{
    return (Picture.pixel(X, Y) | 0xff000000u) == (Transparent | 0xff000000u);
}

// Whether a pixel at X, Y (inside the picture) has a neighbour of the other kind, shape or see-through.
bool OnBorder(const QImage &Picture, int X, int Y, QRgb Transparent)
{
    const bool Own = SeeThrough(Picture, X, Y, Transparent);
    for (int DY = -1; DY <= 1; ++DY)
        for (int DX = -1; DX <= 1; ++DX) {
            const int NX = X + DX;
            const int NY = Y + DY;
            if ((DX || DY) && Picture.rect().contains(NX, NY) && SeeThrough(Picture, NX, NY, Transparent) != Own)
                return true;
        }
    return false;
}

} // namespace

bool NeedsOutline(const QImage &Picture, QRgb Transparent, const QColor &Face)
{
    if (platform::FarthestExtreme(Face) != QColor(Qt::white))
        return false;
    int Edge = 0;
    int Faint = 0;
    for (int Y = 0; Y < Picture.height(); ++Y)
        for (int X = 0; X < Picture.width(); ++X) {
            if (SeeThrough(Picture, X, Y, Transparent) || !OnBorder(Picture, X, Y, Transparent))
                continue;
            ++Edge;
            if (platform::ContrastRatio(QColor::fromRgb(Picture.pixel(X, Y)), Face) < GraphicContrast)
                ++Faint;
        }
    return Faint * 2 > Edge;
}

QImage WithOutline(const QImage &Picture, QRgb Transparent, const QColor &Outline)
{
    const QImage Source = Picture.convertToFormat(QImage::Format_RGB32);
    QImage Result = Source;
    for (int Y = 1; Y < Source.height() - 1; ++Y)
        for (int X = 1; X < Source.width() - 1; ++X)
            if (SeeThrough(Source, X, Y, Transparent) && OnBorder(Source, X, Y, Transparent))
                Result.setPixel(X, Y, Outline.rgb());
    return Result;
}

QImage PictureForFace(const QImage &Picture, QRgb Transparent, const QColor &Face, const QColor &Outline,
                      quint64 SourceKey, int Index)
{
    // A few pictures times the faces of one or two desktops: small enough to keep for the program's life.
    using TKey = std::tuple<quint64, int, QRgb, QRgb, QRgb>;
    static std::map<TKey, QImage> Made;
    const TKey Entry{SourceKey, Index, Transparent, Face.rgb(), Outline.rgb()};
    if (const auto It = Made.find(Entry); It != Made.end())
        return It->second;
    QImage Shown = Picture;
    if (NeedsOutline(Picture, Transparent, Face)) {
        Shown = WithOutline(Picture, Transparent, Outline);
        ++MadeOutlines;
    }
    Made.emplace(Entry, Shown);
    return Shown;
}

int MadeOutlineCount()
{
    return MadeOutlines;
}
