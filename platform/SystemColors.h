#pragma once

#include <QColor>
#include <QPalette>

namespace platform {

// The system colours that the picture buttons paint with. They are read from the palette of the
// widget that paints, at each use, so a palette or style change reaches the next paint.
enum class TSysColor
{
    BtnFace,      // the face of a button
    BtnHighlight, // the lit edge of a raised frame; the lower copy of an etched picture or caption
    BtnShadow,    // the shaded edge of a raised frame; the upper copy of an etched picture or caption
    WindowFrame,  // the outline of the button that Enter would press
};

// Where each system colour comes from in a Qt palette. The raised frame Qt draws in the classic look
// (qDrawWinButton) uses Light for the lit edge, Dark for the inner shaded edge and Shadow for the
// outer one, so these roles keep a picture button's edges and etchings the same colours as the frame.
QColor SysColor(TSysColor Color, const QPalette &Palette);

} // namespace platform
