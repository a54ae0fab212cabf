#include "platform/SystemColors.h"

namespace platform {

QColor SysColor(TSysColor Color, const QPalette &Palette)
{
    switch (Color) {
    case TSysColor::BtnFace:
        return Palette.color(QPalette::Button);
    case TSysColor::BtnHighlight:
        return Palette.color(QPalette::Light);
    case TSysColor::BtnShadow:
        return Palette.color(QPalette::Dark);
    case TSysColor::WindowFrame:
        return Palette.color(QPalette::Shadow);
    }
    return Palette.color(QPalette::Button);
}

} // namespace platform
