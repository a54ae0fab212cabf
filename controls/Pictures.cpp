#include "controls/Pictures.h"

#include <QHash>

TBitmap ResourcePicture(const QString &Name)
{
    // Decoding XPM text is the slow part of making a window's buttons, and windows share pictures:
    // each is decoded once, and every holder gets the same implicitly shared image.
    static QHash<QString, QImage> Decoded;
    auto It = Decoded.constFind(Name);
    if (It == Decoded.cend())
        It = Decoded.insert(Name, QImage(QStringLiteral(":/pictures/%1.xpm").arg(Name)));
    return TBitmap(*It);
}
