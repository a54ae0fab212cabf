// SPDX-License-Identifier: GPL-3.0-or-later
// The WCAG contrast of two colours and the mix that makes a palette colour read on what lies behind it.
#include "platform/SystemColors.h"

#include <QtTest>

using platform::ContrastRatio;
using platform::FarthestExtreme;
using platform::WithContrast;

class TstContrastColours : public QObject
{
    Q_OBJECT

private slots:
    void ratio_data();
    void ratio();
    void mix_data();
    void mix();
    void unreachableGivesTheTarget();
    void farthestExtreme_data();
    void farthestExtreme();
};

void TstContrastColours::ratio_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("expected");
    QTest::newRow("black on white, the largest") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black, the same either way") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("a colour on itself") << QColor(0x30, 0x8c, 0xc6) << QColor(0x30, 0x8c, 0xc6) << 1.0;
    // The usual reference values: #767676 is the lightest grey that passes 4.5:1 on white, #777777 fails.
    QTest::newRow("#767676 on white") << QColor(0x767676) << QColor(Qt::white) << 4.54;
    QTest::newRow("#777777 on white") << QColor(0x777777) << QColor(Qt::white) << 4.48;
    // Green weighs most: pure green is far lighter than pure blue.
    QTest::newRow("green on black") << QColor(0x00ff00) << QColor(Qt::black) << 15.3;
    QTest::newRow("blue on black") << QColor(0x0000ff) << QColor(Qt::black) << 2.44;
    QTest::newRow("black text on a dark grey page") << QColor(Qt::black) << QColor(0x242424) << 1.35;
}

void TstContrastColours::ratio()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, expected);
    QVERIFY2(std::abs(ContrastRatio(a, b) - expected) < 0.01, qPrintable(QString::number(ContrastRatio(a, b))));
}

void TstContrastColours::mix_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("behind");
    QTest::addColumn<QColor>("towards");
    QTest::addColumn<double>("wanted");
    QTest::addColumn<bool>("unchanged");
    QTest::newRow("passing already: kept") << QColor(0x212121) << QColor(Qt::white) << QColor(Qt::black) << 3.0 << true;
    QTest::newRow("light bar on white, towards black text")
        << QColor(0x9f9f9f) << QColor(Qt::white) << QColor(Qt::black) << 3.0 << false;
    QTest::newRow("dark bar on dark base, towards light text")
        << QColor(0x212121) << QColor(0x242424) << QColor(0xf0f0f0) << 4.5 << false;
    QTest::newRow("blue highlight on a near-black base")
        << QColor(0x0f3b71) << QColor(0x2d2d2d) << QColor(Qt::white) << 3.0 << false;
}

// The result passes, lies on the way from the colour to the target, and is the first such mix: the mix
// one step back towards the colour does not pass.
void TstContrastColours::mix()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, behind);
    QFETCH(QColor, towards);
    QFETCH(double, wanted);
    QFETCH(bool, unchanged);
    const QColor Result = WithContrast(colour, behind, towards, wanted);
    QVERIFY2(ContrastRatio(Result, behind) >= wanted, qPrintable(Result.name()));
    if (unchanged) {
        QCOMPARE(Result, colour);
        return;
    }
    QVERIFY(Result != colour);
    const auto Between = [](int C, int From, int To) { return std::min(From, To) <= C && C <= std::max(From, To); };
    QVERIFY(Between(Result.red(), colour.red(), towards.red()));
    QVERIFY(Between(Result.green(), colour.green(), towards.green()));
    QVERIFY(Between(Result.blue(), colour.blue(), towards.blue()));
    // Share of the target in the result, from the channel that moved most.
    const auto Share = [&](const QColor &C) {
        double Best = 0;
        for (auto [V, F, T] :
             {std::tuple{C.red(), colour.red(), towards.red()}, std::tuple{C.green(), colour.green(), towards.green()},
              std::tuple{C.blue(), colour.blue(), towards.blue()}})
            if (T != F)
                Best = std::max(Best, double(V - F) / double(T - F));
        return Best;
    };
    const double Step = Share(Result) - 0.05;
    const QColor Before(int(std::lround(colour.red() + (towards.red() - colour.red()) * Step)),
                        int(std::lround(colour.green() + (towards.green() - colour.green()) * Step)),
                        int(std::lround(colour.blue() + (towards.blue() - colour.blue()) * Step)));
    QVERIFY2(ContrastRatio(Before, behind) < wanted, qPrintable(Before.name() + " passes already"));
}

void TstContrastColours::unreachableGivesTheTarget()
{
    // Grey towards a grey as faint: no mix reaches 4.5:1, so the target itself is what is left.
    QCOMPARE(WithContrast(QColor(0x808080), QColor(0x888888), QColor(0x909090), 4.5), QColor(0x909090));
}

void TstContrastColours::farthestExtreme_data()
{
    QTest::addColumn<QColor>("behind");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("white page: black") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("light button face: black") << QColor(0xefefef) << QColor(Qt::black);
    QTest::newRow("dark button face: white") << QColor(0x323232) << QColor(Qt::white);
    QTest::newRow("Fusion's blue highlight: black") << QColor(0x308cc6) << QColor(Qt::black);
    QTest::newRow("dark blue highlight: white") << QColor(0x0f3b71) << QColor(Qt::white);
}

void TstContrastColours::farthestExtreme()
{
    QFETCH(QColor, behind);
    QFETCH(QColor, expected);
    QCOMPARE(FarthestExtreme(behind), expected);
}

QTEST_MAIN(TstContrastColours)
#include "tst_contrastcolours.moc"
