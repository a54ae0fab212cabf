// SPDX-License-Identifier: GPL-3.0-or-later
// Times the professor list's refill (ListProfs and the one redraw that follows it) for 100 and for
// 10,000 professors of 10 subjects each, side by side in one run, and prints the ratio. A refill
// that builds something per professor shows a ratio near 100; one that stays flat, near 1.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise; works in a temporary
// directory of its own.

#include "app/MainUnit.h"
#include "bench/ProfsFile.h"
#include "platform/Application.h"
#include "platform/ReportView.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The main window on its own program directory with Count professors, shown.
struct TWindow
{
    QTemporaryDir Dir;
    std::unique_ptr<TMainForm> Form;

    explicit TWindow(int Count)
    {
        const std::string Path = Dir.path().toStdString() + "/";
        WriteProfsFile(Path, Count);
        platform::SetExeFileName(Path + "semtaro");
        Form = std::make_unique<TMainForm>();
        platform::SetExeFileName({});
        Form->show();
        QApplication::processEvents();
    }

    double RefillMilliseconds()
    {
        const auto Start = std::chrono::steady_clock::now();
        Form->ListProfs();
        Form->ListView1->repaint();
        const auto End = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::milli>(End - Start).count();
    }
};

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    TWindow Small(100);
    TWindow Large(10000);

    constexpr int Rounds = 41;
    std::vector<double> SmallTimes, LargeTimes, Ratios;
    for (int Round = 0; Round < Rounds; ++Round) {
        // Alternating, so a change of the machine's speed touches both alike.
        const double S = Small.RefillMilliseconds();
        const double L = Large.RefillMilliseconds();
        if (Round == 0)
            continue; // warm-up
        SmallTimes.push_back(S);
        LargeTimes.push_back(L);
        Ratios.push_back(L / S);
    }
    const double Ratio = Median(Ratios);
    std::printf("ListProfs with its redraw, median of %d alternating rounds:\n", Rounds - 1);
    std::printf("  100 professors:    %.3f ms\n  10,000 professors: %.3f ms\n", Median(SmallTimes), Median(LargeTimes));
    std::printf("  ratio 10,000/100:  %.2f (%s)\n", Ratio, Ratio < 2.0 ? "under 2" : "NOT under 2");
    return 0;
}
