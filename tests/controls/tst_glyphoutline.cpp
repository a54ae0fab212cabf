// SPDX-License-Identifier: GPL-3.0-or-later
// The light outline of a picture on a dark button face: when it is drawn, where its pixels go, that it
// is made once per picture and face, and that a light face shows the picture exactly as drawn.
#include "controls/ButtonGlyph.h"
#include "controls/ButtonsXP.h"
#include "controls/GlyphCache.h"
#include "controls/GlyphList.h"
#include "controls/GlyphOutline.h"
#include "controls/Pictures.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>

#include <memory>

namespace {

const QRgb Olive = qRgb(128, 128, 0);
const QColor DarkFace(0x32, 0x32, 0x32);
const QColor LightFace(0xef, 0xef, 0xef);
const QColor Ring(0xf0, 0xf0, 0xf0);

// Size x Size olive with the pixels of Shape in Colour.
QImage Drawing(int Size, const QList<QPoint> &Shape, QRgb Colour)
{
    QImage Image(Size, Size, QImage::Format_RGB32);
    Image.fill(Olive);
    for (const QPoint &P : Shape)
        Image.setPixel(P, Colour);
    return Image;
}

// A button palette: Face for the face, Ring as the caption colour (the outline's colour).
QPalette FacePalette(const QColor &Face)
{
    const std::unique_ptr<QStyle> Fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette Palette = Fusion->standardPalette();
    Palette.setColor(QPalette::Button, Face);
    if (Face != LightFace)
        Palette.setColor(QPalette::ButtonText, Ring);
    return Palette;
}

// The normal image of Name's picture as the holder makes it for Palette, with its transparency.
QImage StateImage(const QString &Name, const QPalette &Palette)
{
    TButtonGlyph Glyph;
    const TBitmap Source = ResourcePicture(Name);
    Glyph.SetSource(&Source);
    const int Slot = Glyph.ImageForState(gsUp, Palette);
    return Glyph.Store()->Image(Slot);
}

int CountOf(const QImage &Image, QRgb Colour)
{
    int Count = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            Count += (Image.pixel(X, Y) | 0xff000000u) == (Colour | 0xff000000u) && qAlpha(Image.pixel(X, Y)) != 0;
    return Count;
}

} // namespace

class TstGlyphOutline : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(!SharedGlyphCache, "a test left the shared cache behind"); }
    void ringAroundTheShape();
    void outermostRingStays();
    void needsOutline_data();
    void needsOutline();
    void lightFaceShowsThePictureAsDrawn_data();
    void lightFaceShowsThePictureAsDrawn();
    void darkFaceRingsTheFaintPictures_data();
    void darkFaceRingsTheFaintPictures();
    void madeOncePerPictureAndFace();
    void buttonFollowsAPaletteChange();
};

void TstGlyphOutline::ringAroundTheShape()
{
    // One pixel in the middle of 7 x 7: its eight neighbours become the ring, nothing else changes.
    const QImage Out = WithOutline(Drawing(7, {{3, 3}}, qRgb(0, 0, 0)), Olive, Ring);
    for (int Y = 0; Y < 7; ++Y)
        for (int X = 0; X < 7; ++X) {
            const bool Centre = X == 3 && Y == 3;
            const bool Neighbour = !Centre && std::abs(X - 3) <= 1 && std::abs(Y - 3) <= 1;
            const QRgb Expected = Centre ? qRgb(0, 0, 0) : Neighbour ? Ring.rgb() : Olive;
            QVERIFY2(Out.pixel(X, Y) == Expected, qPrintable(QStringLiteral("%1,%2").arg(X).arg(Y)));
        }
}

void TstGlyphOutline::outermostRingStays()
{
    // A shape next to the edge: the ring stops short of the outermost pixels, so the bottom-left corner
    // keeps the see-through colour that the program takes from it.
    const QImage Out = WithOutline(Drawing(5, {{1, 3}}, qRgb(0, 0, 0)), Olive, Ring);
    QCOMPARE(Out.pixel(0, 4), Olive);
    QCOMPARE(Out.pixel(0, 3), Olive);
    QCOMPARE(Out.pixel(1, 4), Olive);
    QCOMPARE(Out.pixel(2, 2), Ring.rgb());
    QCOMPARE(Out.pixel(1, 3), qRgb(0, 0, 0));
}

void TstGlyphOutline::needsOutline_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<bool>("expected");
    const QList<QPoint> Square{{2, 2}, {3, 2}, {2, 3}, {3, 3}};
    QTest::newRow("black on a light face: never") << Drawing(6, Square, qRgb(0, 0, 0)) << LightFace << false;
    QTest::newRow("black on a dark face") << Drawing(6, Square, qRgb(0, 0, 0)) << DarkFace << true;
    QTest::newRow("dark green on a dark face") << Drawing(6, Square, qRgb(0, 128, 0)) << DarkFace << true;
    QTest::newRow("white on a dark face: reads already")
        << Drawing(6, Square, qRgb(255, 255, 255)) << DarkFace << false;
    QTest::newRow("yellow on a dark face: reads already") << Drawing(6, Square, qRgb(255, 255, 0)) << DarkFace << false;
    // The edge decides, not the inside: a white square in a black frame is a black shape.
    QList<QPoint> Framed;
    for (int Y = 1; Y <= 5; ++Y)
        for (int X = 1; X <= 5; ++X)
            Framed << QPoint(X, Y);
    QImage Boxed = Drawing(7, Framed, qRgb(0, 0, 0));
    QPainter(&Boxed).fillRect(2, 2, 3, 3, Qt::white);
    QTest::newRow("white inside a black edge") << Boxed << DarkFace << true;
    QTest::newRow("nothing drawn") << Drawing(6, {}, 0) << DarkFace << false;
}

void TstGlyphOutline::needsOutline()
{
    QFETCH(QImage, picture);
    QFETCH(QColor, face);
    QFETCH(bool, expected);
    QCOMPARE(NeedsOutline(picture, Olive, face), expected);
}

void TstGlyphOutline::lightFaceShowsThePictureAsDrawn_data()
{
    QTest::addColumn<QString>("name");
    for (const char *Name : {"BBOKX", "BBRETRYX", "NEWPROF", "EDITFACH", "PLANUNG", "IMPORT", "EXPORT", "VERSIONEN"})
        QTest::newRow(Name) << QString::fromLatin1(Name);
}

// Pixel for pixel the drawing: its colours where it is drawn, see-through where it is olive.
void TstGlyphOutline::lightFaceShowsThePictureAsDrawn()
{
    QFETCH(QString, name);
    const QImage Shown = StateImage(name, FacePalette(LightFace));
    const QImage Drawn = ResourcePicture(name).Image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(Shown.width(), Drawn.width() / 2);
    for (int Y = 0; Y < Shown.height(); ++Y)
        for (int X = 0; X < Shown.width(); ++X) {
            const QRgb D = Drawn.pixel(X, Y) | 0xff000000u;
            const QRgb S = Shown.pixel(X, Y);
            QVERIFY(D == Olive ? qAlpha(S) == 0 : S == D);
        }
}

void TstGlyphOutline::darkFaceRingsTheFaintPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ringed");
    // The green tick of "Semester auflisten", the arrows of "Professor bearbeiten", the black-edged ones.
    QTest::newRow("BBOKX, green tick") << "BBOKX" << true;
    QTest::newRow("BBRETRYX, green arrows") << "BBRETRYX" << true;
    QTest::newRow("NEWPROF, black edge") << "NEWPROF" << true;
    QTest::newRow("PLANUNG, black axes") << "PLANUNG" << true;
    // Bright aqua and navy: the navy edge is faint, so it is ringed too.
    QTest::newRow("WEBSITE, navy edge") << "WEBSITE" << true;
    QTest::newRow("BBCANCELX, red cross: reads") << "BBCANCELX" << false;
}

// On the dark face the picture keeps every drawn pixel, and gains the ring on see-through ones next to
// its shape; the edge then stands out from the face.
void TstGlyphOutline::darkFaceRingsTheFaintPictures()
{
    QFETCH(QString, name);
    QFETCH(bool, ringed);
    const QImage Shown = StateImage(name, FacePalette(DarkFace));
    const QImage Drawn = ResourcePicture(name).Image().convertToFormat(QImage::Format_RGB32);
    int Ringed = 0;
    for (int Y = 0; Y < Shown.height(); ++Y)
        for (int X = 0; X < Shown.width(); ++X) {
            const QRgb D = Drawn.pixel(X, Y) | 0xff000000u;
            const QRgb S = Shown.pixel(X, Y);
            if (D != Olive) {
                QCOMPARE(S, D);
            } else if (qAlpha(S) != 0) {
                QCOMPARE(S, Ring.rgb());
                ++Ringed;
            }
        }
    QCOMPARE(Ringed > 0, ringed);
    if (ringed)
        QCOMPARE(Ringed,
                 CountOf(WithOutline(Drawn.copy(0, 0, Shown.width(), Shown.height()), Olive, Ring), Ring.rgb()));
}

void TstGlyphOutline::madeOncePerPictureAndFace()
{
    const QPalette Dark = FacePalette(QColor(0x31, 0x30, 0x30)); // a face no other test uses
    const int Before = MadeOutlineCount();
    StateImage(QStringLiteral("BBRETRYX"), Dark);
    QCOMPARE(MadeOutlineCount(), Before + 1);
    // A second holder of the same picture, on the same face: taken from the cache.
    StateImage(QStringLiteral("BBRETRYX"), Dark);
    QCOMPARE(MadeOutlineCount(), Before + 1);
    // Another face is another outline.
    StateImage(QStringLiteral("BBRETRYX"), FacePalette(QColor(0x30, 0x31, 0x30)));
    QCOMPARE(MadeOutlineCount(), Before + 2);
}

// A change of the application's colours reaches a button that is up: its picture gains the ring on the
// dark desktop and loses it again on the light one.
void TstGlyphOutline::buttonFollowsAPaletteChange()
{
    const QPalette Previous = QApplication::palette();
    QApplication::setPalette(FacePalette(LightFace));
    {
        // No caption: only the picture and its ring show the outline's colour.
        TBitBtnXP Button;
        Button.SetGlyph(ResourcePicture(QStringLiteral("BBOKX")));
        Button.resize(160, 27);
        Button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Button));
        QCOMPARE(CountOf(Button.grab().toImage(), Ring.rgb()), 0);
        // The change reaches the widgets through the event loop.
        QApplication::setPalette(FacePalette(DarkFace));
        QTRY_VERIFY(CountOf(Button.grab().toImage(), Ring.rgb()) > 20);
        QApplication::setPalette(FacePalette(LightFace));
        QTRY_COMPARE(CountOf(Button.grab().toImage(), Ring.rgb()), 0);
    }
    QApplication::setPalette(Previous);
}

QTEST_MAIN(TstGlyphOutline)
#include "tst_glyphoutline.moc"
