// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The palettes of the three desktops the windows are checked on, and the WCAG contrast of pixels.
//
// "Adwaita:dark" is the palette Qt's GTK platform theme hands the program under GTK_THEME=Adwaita:dark
// (read from QApplication::palette() under Xvfb with QT_QPA_PLATFORMTHEME=gtk3); "light" is Fusion's own,
// which the same theme gives for the light Adwaita. "HighContrastInverse" is made, as Qt makes a palette,
// from that GTK theme's colours: white text on a near-black base, a dark blue selection.

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

inline QPalette ThemePalette(const QString &Theme)
{
    if (Theme == QLatin1String("light")) {
        const std::unique_ptr<QStyle> Fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        return Fusion->standardPalette();
    }
    if (Theme == QLatin1String("Adwaita:dark")) {
        QPalette P(QColor(0xf0f0f0), QColor(0x323232), QColor(0x4b4b4b), QColor(0x212121), QColor(0x262626),
                   QColor(0xf0f0f0), QColor(0x4b4b4b), QColor(0x242424), QColor(0x323232));
        P.setColor(QPalette::Midlight, QColor(0x2a2a2a));
        P.setColor(QPalette::Shadow, QColor(0x191919));
        P.setColor(QPalette::Highlight, QColor(0x308cc6));
        P.setColor(QPalette::HighlightedText, QColor(0xf0f0f0));
        P.setColor(QPalette::AlternateBase, QColor(0x2b2b2b));
        P.setColor(QPalette::PlaceholderText, QColor(0xf0f0f0));
        return P;
    }
    // HighContrastInverse: theme_bg #303030, theme_base #2d2d2d, theme_fg #f3f3f1, theme_text white,
    // theme_selected_bg #0f3b71, theme_selected_fg white.
    QPalette P(QColor(0x303030), QColor(0x303030));
    P.setColor(QPalette::WindowText, QColor(0xf3f3f1));
    P.setColor(QPalette::ButtonText, QColor(0xf3f3f1));
    P.setColor(QPalette::Text, Qt::white);
    P.setColor(QPalette::Base, QColor(0x2d2d2d));
    P.setColor(QPalette::Highlight, QColor(0x0f3b71));
    P.setColor(QPalette::HighlightedText, Qt::white);
    return P;
}

inline const QStringList Themes{QStringLiteral("light"), QStringLiteral("Adwaita:dark"),
                                QStringLiteral("HighContrastInverse")};

// The WCAG 2 contrast ratio, worked out here apart from the program's own.
inline double WcagLuminance(QRgb C)
{
    const auto Linear = [](int V) {
        const double S = V / 255.0;
        return S <= 0.04045 ? S / 12.92 : std::pow((S + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Linear(qRed(C)) + 0.7152 * Linear(qGreen(C)) + 0.0722 * Linear(qBlue(C));
}

inline double Wcag(QRgb A, QRgb B)
{
    const double La = WcagLuminance(A);
    const double Lb = WcagLuminance(B);
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

// The colour most pixels of Area have: the background of text.
inline QRgb MostCommon(const QImage &Image, const QRect &Area)
{
    std::map<QRgb, int> Counts;
    const QRect R = Area & Image.rect();
    for (int Y = R.top(); Y <= R.bottom(); ++Y)
        for (int X = R.left(); X <= R.right(); ++X)
            ++Counts[Image.pixel(X, Y) | 0xff000000u];
    return std::max_element(Counts.begin(), Counts.end(), [](auto &A, auto &B) { return A.second < B.second; })->first;
}

// The contrast of the text in Area to Behind: that of its pixel furthest from Behind. The stems of a
// letter are drawn in the text's own colour, its edges in mixes of the two; so this is the text colour's
// contrast, and 1 where Area holds no text at all.
inline double TextContrast(const QImage &Image, const QRect &Area, QRgb Behind)
{
    double Best = 1.0;
    const QRect R = Area & Image.rect();
    for (int Y = R.top(); Y <= R.bottom(); ++Y)
        for (int X = R.left(); X <= R.right(); ++X)
            Best = std::max(Best, Wcag(Image.pixel(X, Y), Behind));
    return Best;
}
