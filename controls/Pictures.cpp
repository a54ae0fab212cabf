// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Pictures.h"

#include "PictureTable.h"

#include <QHash>

#include <algorithm>
#include <iterator>

TBitmap ResourcePicture(const QString &Name)
{
    // Decoding XPM text is the slow part of making a window's buttons, and windows share pictures:
    // each is decoded once, and every holder gets the same implicitly shared image. The pictures are
    // made straight from the arrays compiled in: an image read from a file name would first look
    // through the image format plugins for one that claims the name.
    static QHash<QString, QImage> Decoded;
    auto It = Decoded.constFind(Name);
    if (It != Decoded.cend())
        return TBitmap(*It);
    const auto Source = std::find_if(std::begin(PictureSources), std::end(PictureSources),
                                     [&Name](const TPictureSource &S) { return Name == QLatin1String(S.Name); });
    const QImage Image = Source != std::end(PictureSources) ? QImage(Source->Xpm) : QImage();
    return TBitmap(*Decoded.insert(Name, Image));
}
