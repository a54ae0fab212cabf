// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Pictures.h"

#include <QtTest>

#include <QDir>
#include <QImage>

// The button pictures as the program loads them: each one strip of equal images, the normal image
// first and the disabled one after it, drawn in the 16-colour palette with olive as the see-through
// colour (the program takes the bottom-left pixel as that colour).
class TstPictures : public QObject
{
    Q_OBJECT

private slots:
    void everyPictureIsListed();
    void picture_data();
    void picture();
};

namespace {

const QRgb Olive = qRgb(0x80, 0x80, 0x00);
const QRgb Grey = qRgb(0x80, 0x80, 0x80);
const QRgb White = qRgb(0xFF, 0xFF, 0xFF);

const QList<QRgb> Palette = {
    qRgb(0x00, 0x00, 0x00),
    qRgb(0x80, 0x00, 0x00),
    qRgb(0x00, 0x80, 0x00),
    Olive,
    qRgb(0x00, 0x00, 0x80),
    qRgb(0x80, 0x00, 0x80),
    qRgb(0x00, 0x80, 0x80),
    qRgb(0xC0, 0xC0, 0xC0),
    Grey,
    qRgb(0xFF, 0x00, 0x00),
    qRgb(0x00, 0xFF, 0x00),
    qRgb(0xFF, 0xFF, 0x00),
    qRgb(0x00, 0x00, 0xFF),
    qRgb(0xFF, 0x00, 0xFF),
    qRgb(0x00, 0xFF, 0xFF),
    White,
};

struct PictureRow
{
    const char *Name;
    int Width; // of one image
    int Height;
    const char *SameAs; // a picture this one must equal pixel for pixel, or ""
};

const PictureRow Pictures[] = {
    {"BBOKX", 18, 18, ""},     {"BBYESX", 18, 18, "BBOKX"},
    {"BBCANCELX", 18, 18, ""}, {"BBABORTX", 18, 18, "BBCANCELX"},
    {"BBHELPX", 18, 18, ""},   {"BBNOX", 18, 18, ""},
    {"BBCLOSEX", 18, 18, ""},  {"BBRETRYX", 18, 18, ""},
    {"BBIGNOREX", 18, 18, ""}, {"BBALLX", 18, 19, ""},
    {"NEWPROF", 18, 18, ""},   {"EDITFACH", 18, 18, ""},
    {"DELFACH", 18, 18, ""},   {"PRINTER", 16, 16, ""},
    {"WEBSITE", 16, 16, ""},   {"PLANUNG", 18, 18, ""},
    {"IMPORT", 18, 18, ""},    {"EXPORT", 18, 18, ""},
    {"VERSIONEN", 18, 18, ""}, {"KALENDER", 18, 18, ""},
};

QString Where(const QString &Image, int X, int Y)
{
    return QStringLiteral("%1 image at %2,%3").arg(Image).arg(X).arg(Y);
}

// The etched look, worked out here from the normal image alone: the dark pixels (luma below 160)
// turn grey, and white fills the olive one step right and down of each grey pixel, never on the
// outermost frame.
QImage Etched(const QImage &Normal)
{
    QImage Out(Normal.size(), QImage::Format_RGB32);
    Out.fill(Olive);
    for (int Y = 0; Y < Normal.height(); ++Y)
        for (int X = 0; X < Normal.width(); ++X) {
            const QRgb C = Normal.pixel(X, Y);
            const int Luma = 299 * qRed(C) + 587 * qGreen(C) + 114 * qBlue(C);
            if (C != Olive && Luma < 160 * 1000)
                Out.setPixel(X, Y, Grey);
        }
    for (int Y = 1; Y < Out.height() - 1; ++Y)
        for (int X = 1; X < Out.width() - 1; ++X)
            if (Out.pixel(X, Y) == Olive && Out.pixel(X - 1, Y - 1) == Grey)
                Out.setPixel(X, Y, White);
    return Out;
}

QString FirstDifference(const QImage &Got, const QImage &Want)
{
    for (int Y = 0; Y < Want.height(); ++Y)
        for (int X = 0; X < Want.width(); ++X)
            if (Got.pixel(X, Y) != Want.pixel(X, Y))
                return QStringLiteral("%1,%2 is #%3, expected #%4")
                    .arg(X)
                    .arg(Y)
                    .arg(Got.pixel(X, Y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                    .arg(Want.pixel(X, Y) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    return {};
}

// The picture as the buttons get it, from the program's own table of compiled-in pictures.
QImage Load(const QString &Name)
{
    const QImage Image = ResourcePicture(Name).Image();
    return Image.isNull() ? Image : Image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// A picture added to the resources but not to the table would escape every check.
void TstPictures::everyPictureIsListed()
{
    QStringList Listed;
    for (const PictureRow &Row : Pictures)
        Listed << QString::fromLatin1(Row.Name) + QStringLiteral(".xpm");
    QStringList Found = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files);
    Found.sort();
    Listed.sort();
    QCOMPARE(Found, Listed);
}

void TstPictures::picture_data()
{
    QTest::addColumn<int>("Width");
    QTest::addColumn<int>("Height");
    QTest::addColumn<QString>("SameAs");
    for (const PictureRow &Row : Pictures)
        QTest::newRow(Row.Name) << Row.Width << Row.Height << QString::fromLatin1(Row.SameAs);
}

void TstPictures::picture()
{
    QFETCH(int, Width);
    QFETCH(int, Height);
    QFETCH(QString, SameAs);
    const QString Name = QString::fromLatin1(QTest::currentDataTag());

    const QImage Strip = Load(Name);
    QVERIFY2(!Strip.isNull(), qPrintable(Name + QStringLiteral(".xpm does not load")));
    // Exactly two images, the normal and the disabled one: the button uses no others.
    QCOMPARE(Strip.size(), QSize(2 * Width, Height));

    for (int Y = 0; Y < Strip.height(); ++Y)
        for (int X = 0; X < Strip.width(); ++X)
            QVERIFY2(qAlpha(Strip.pixel(X, Y)) == 255 && Palette.contains(Strip.pixel(X, Y)),
                     qPrintable(Where(QStringLiteral("a colour outside the 16-colour palette in the"), X, Y)));

    const QImage Normal = Strip.copy(0, 0, Width, Height);
    const QImage Disabled = Strip.copy(Width, 0, Width, Height);

    for (const auto &[Label, Image] :
         {std::pair{QStringLiteral("normal"), Normal}, std::pair{QStringLiteral("disabled"), Disabled}}) {
        QVERIFY2(Image.pixel(0, Height - 1) == Olive, qPrintable(Label + QStringLiteral(": bottom-left is not olive")));
        // A one-pixel olive frame all round keeps the drawing off the button's edges.
        for (int X = 0; X < Width; ++X) {
            QVERIFY2(Image.pixel(X, 0) == Olive, qPrintable(Where(Label, X, 0)));
            QVERIFY2(Image.pixel(X, Height - 1) == Olive, qPrintable(Where(Label, X, Height - 1)));
        }
        for (int Y = 0; Y < Height; ++Y) {
            QVERIFY2(Image.pixel(0, Y) == Olive, qPrintable(Where(Label, 0, Y)));
            QVERIFY2(Image.pixel(Width - 1, Y) == Olive, qPrintable(Where(Label, Width - 1, Y)));
        }
    }

    bool NormalDrawn = false;
    bool NormalColoured = false;
    bool DisabledDrawn = false;
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X) {
            const QRgb N = Normal.pixel(X, Y);
            NormalDrawn |= N != Olive;
            NormalColoured |= N != Olive && N != Grey && N != White;
            const QRgb D = Disabled.pixel(X, Y);
            QVERIFY2(D == Olive || D == Grey || D == White,
                     qPrintable(Where(QStringLiteral("not white, grey or olive in the disabled"), X, Y)));
            DisabledDrawn |= D != Olive;
        }
    QVERIFY2(NormalDrawn, "the normal image is empty");
    QVERIFY2(NormalColoured, "the normal image has no colour besides white and grey");
    QVERIFY2(DisabledDrawn, "the disabled image is empty");

    const QString Etch = FirstDifference(Disabled.convertToFormat(QImage::Format_RGB32), Etched(Normal));
    QVERIFY2(Etch.isEmpty(), qPrintable(QStringLiteral("disabled image is not the etched normal one: ") + Etch));

    if (!SameAs.isEmpty()) {
        const QImage Partner = Load(SameAs);
        QVERIFY(!Partner.isNull());
        QCOMPARE(Partner.size(), Strip.size());
        const QString Diff = FirstDifference(Strip, Partner);
        QVERIFY2(Diff.isEmpty(),
                 qPrintable(Name + QStringLiteral(" differs from ") + SameAs + QStringLiteral(": ") + Diff));
    }
}

QTEST_MAIN(TstPictures)
#include "tst_pictures.moc"
