// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemColors.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

// Looks up button colours in a palette and finds colours that stand out enough from others.
// WithContrast tries mixes from the given colour towards a target and measures each with
// ContrastRatio, which compares relative luminances. FarthestExtreme supplies black or white as
// such a target.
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
    // Reached only by a value outside the enumerators, which then gets the BtnFace colour.
    return Palette.color(QPalette::Button);
}

namespace {

// One sRGB channel (0..1) as linear light.
double Linear(double Channel)
{
    return Channel <= 0.04045 ? Channel / 12.92 : std::pow((Channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor &Colour)
{
    const QColor Rgb = Colour.toRgb();
    return 0.2126 * Linear(Rgb.redF()) + 0.7152 * Linear(Rgb.greenF()) + 0.0722 * Linear(Rgb.blueF());
}

// Share parts of B mixed into A, rounded per channel.
QColor Mix(const QColor &A, const QColor &B, double Share)
{
    // Share 0 gives A's channels and 1 gives B's; 0 towards 255 at 0.05 is 12.75, so 13. Alpha is
    // dropped: the mix is opaque.
    const auto Channel = [Share](int From, int To) { return int(std::lround(From + (To - From) * Share)); };
    return QColor(Channel(A.red(), B.red()), Channel(A.green(), B.green()), Channel(A.blue(), B.blue()));
}

} // namespace

double ContrastRatio(const QColor &A, const QColor &B)
{
    const double La = RelativeLuminance(A);
    const double Lb = RelativeLuminance(B);
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

QColor WithContrast(const QColor &Colour, const QColor &Behind, const QColor &Towards, double Ratio)
{
    // With a single need, meeting the first is meeting all, so the only fallback left is Towards.
    return WithContrast(Colour, {{Behind, Ratio}}, Towards);
}

QColor WithContrast(const QColor &Colour, std::initializer_list<TContrastNeed> Needs, const QColor &Towards)
{
    const QColor Start = Colour.toRgb();
    const QColor End = Towards.toRgb();
    const auto Meets = [](const QColor &C, const TContrastNeed &Need) {
        return ContrastRatio(C, Need.Behind) >= Need.Ratio;
    };
    std::optional<QColor> FirstOnly;
    // Twenty steps of 5 %: fine enough that the result passes by little, few enough to cost nothing.
    for (int Step = 0; Step <= 20; ++Step) {
        // Step 0 tests the colour unmixed, step 20 Towards itself.
        const QColor Mixed = Mix(Start, End, Step / 20.0);
        // An empty list of needs is met at once, which returns the starting colour.
        if (std::all_of(Needs.begin(), Needs.end(), [&](const TContrastNeed &Need) { return Meets(Mixed, Need); }))
            return Mixed;
        if (!FirstOnly && Needs.size() > 0 && Meets(Mixed, *Needs.begin()))
            FirstOnly = Mixed;
    }
    return FirstOnly.value_or(End);
}

QColor FarthestExtreme(const QColor &Behind)
{
    const QColor Black(0, 0, 0);
    const QColor White(255, 255, 255);
    // A tie goes to black. Grey 128 stands about 5.3:1 from black and 3.9:1 from white, so black
    // is chosen.
    return ContrastRatio(Black, Behind) >= ContrastRatio(White, Behind) ? Black : White;
}

} // namespace platform
