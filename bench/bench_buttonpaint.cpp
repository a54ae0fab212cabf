// SPDX-License-Identifier: GPL-3.0-or-later
// Paints a picture button (kind OK, 75 x 25) 10,000 times into an image, next to a plain QPushButton
// painted the same way (QWidget::render), in one run, alternating, and prints both times and their
// ratio, for the themed face and for the classic one. It also checks that no paint after the first
// made a state image or took a new slot in the image list: a face that made its images again at each
// paint would show here before it shows in a ratio.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "controls/ButtonsXP.h"
#include "controls/GlyphList.h"
#include "platform/Themes.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rounds = 20;
constexpr int PaintsPerRound = 500; // 10,000 paints of each button in all

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

// Microseconds per paint for Count paints of Button into Image.
double PaintMicroseconds(QWidget &Button, QImage &Image, int Count)
{
    const auto Start = std::chrono::steady_clock::now();
    for (int I = 0; I < Count; ++I)
        Button.render(&Image);
    const auto End = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(End - Start).count() / Count;
}

struct TResult
{
    double Picture;
    double Plain;
    double Ratio;
    bool NoNewImages;
};

TResult Measure(bool Themed)
{
    const bool Previous = platform::SetAppThemed(Themed);
    TBitBtnXP Picture;
    Picture.SetKind(bkOK);
    Picture.resize(75, 25);
    QPushButton Plain(QStringLiteral("OK"));
    Plain.resize(75, 25);
    QImage Image(75, 25, QImage::Format_ARGB32_Premultiplied);

    // The first paints make what later ones reuse.
    PaintMicroseconds(Picture, Image, 1);
    PaintMicroseconds(Plain, Image, 1);
    const TGlyphList *Store = Picture.GlyphSet().Store();
    const int Slots = Store ? Store->Count() : -1;
    const int UpSlot = Picture.GlyphSet().StateSlot(gsUp);
    const int Made = TButtonGlyph::MadeImageCount();

    std::vector<double> PictureTimes, PlainTimes, Ratios;
    for (int Round = 0; Round < Rounds; ++Round) {
        // Alternating, so a change of the machine's speed touches both alike.
        const double P = PaintMicroseconds(Picture, Image, PaintsPerRound);
        const double Q = PaintMicroseconds(Plain, Image, PaintsPerRound);
        PictureTimes.push_back(P);
        PlainTimes.push_back(Q);
        Ratios.push_back(P / Q);
    }
    const bool NoNewImages = Store && Picture.GlyphSet().Store() == Store && Store->Count() == Slots &&
                             Picture.GlyphSet().StateSlot(gsUp) == UpSlot && UpSlot != -1 &&
                             TButtonGlyph::MadeImageCount() == Made;
    platform::SetAppThemed(Previous);
    return {Median(PictureTimes), Median(PlainTimes), Median(Ratios), NoNewImages};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);

    std::printf("75 x 25 button, kind OK, %d paints each into an image, median of %d alternating rounds:\n",
                Rounds * PaintsPerRound, Rounds);
    bool AllReused = true;
    for (const bool Themed : {true, false}) {
        const TResult R = Measure(Themed);
        AllReused = AllReused && R.NoNewImages;
        std::printf("  %-8s picture button %.2f us, QPushButton %.2f us, ratio %.2f; after the first paint %s\n",
                    Themed ? "themed:" : "classic:", R.Picture, R.Plain, R.Ratio,
                    R.NoNewImages ? "no new image" : "NEW IMAGES MADE");
    }
    // The plain button knows nothing of the switch: it paints in the application style both times.
    std::printf("  QPushButton painted by the style \"%s\" in both rows\n", qPrintable(QApplication::style()->name()));
    return AllReused ? 0 : 1;
}
