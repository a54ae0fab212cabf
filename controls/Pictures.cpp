#include "controls/Pictures.h"

TBitmap ResourcePicture(const QString &Name)
{
    return TBitmap(QImage(QStringLiteral(":/pictures/%1.xpm").arg(Name)));
}
