// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

#include <initializer_list>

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

// The contrast ratio of two colours by the WCAG 2 formula: (L1 + 0.05) / (L2 + 0.05) of their relative
// luminances, the lighter over the darker; 1 for equal colours, 21 for black and white. Alpha is ignored.
double ContrastRatio(const QColor &A, const QColor &B);

// A colour that another must stand Ratio from.
struct TContrastNeed
{
    QColor Behind;
    double Ratio;
};

// Colour when it stands at least Ratio from Behind; otherwise Colour mixed towards Towards in small
// steps, the first mix that does, and Towards itself when none does. Towards should be the colour that
// already stands out from Behind (the palette's text colour on its base), so that the mix keeps
// something of Colour's hue while it reads.
QColor WithContrast(const QColor &Colour, const QColor &Behind, const QColor &Towards, double Ratio);
// The same for several needs at once: the first mix that meets them all; when none does, the first that
// meets the first need (the one that matters most), and Towards when none meets even that.
QColor WithContrast(const QColor &Colour, std::initializer_list<TContrastNeed> Needs, const QColor &Towards);

// Black or white, whichever stands further from Behind.
QColor FarthestExtreme(const QColor &Behind);

} // namespace platform
