// SPDX-License-Identifier: GPL-3.0-or-later
// The glyph holder: image counts, state images and their colours, the shared image lists, the
// layout of picture and caption, and what painting puts where.

#include "controls/ButtonGlyph.h"
#include "controls/GlyphCache.h"
#include "controls/GlyphList.h"
#include "controls/Pictures.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QtTest>

#include <memory>

// Builds small pictures whose pixels are known, hands them to a TButtonGlyph and reads the result
// back pixel by pixel. A source picture sets the image count and mask colour, ImageForState then
// makes a state's image on demand in a slot of a list, and lists come from a cache that holders of
// the same image size share. Since that cache is global, each test has to let its holders go
// before it ends. Placing is tested apart from painting, with plain sizes. The metatype declared
// here lets a TButtonLayout pass through the test data table.
Q_DECLARE_METATYPE(TButtonLayout)

namespace {

// The background of the drawn strips. It also fills their bottom-left pixel, so it becomes the
// mask colour unless a test changes that pixel or sets a fixed colour.
const QColor Olive(128, 128, 0);
const QColor Face(10, 20, 30);
const QColor Light(250, 240, 230);
const QColor Dark(100, 90, 80);
const QColor Frame(1, 2, 3);
const QColor Text(40, 50, 60);

// Every system colour distinct, so a pixel tells which one painted it.
QPalette TestPalette()
{
    // setColor without a colour group sets the role for active, inactive and disabled alike, so
    // the tests see the same colours whichever group the painting reads.
    QPalette Palette;
    Palette.setColor(QPalette::Button, Face);
    Palette.setColor(QPalette::Light, Light);
    Palette.setColor(QPalette::Dark, Dark);
    Palette.setColor(QPalette::Shadow, Frame);
    Palette.setColor(QPalette::ButtonText, Text);
    return Palette;
}

// Count images of Size side by side, olive, image i with a square of Colours[i] from (4, 4) to (13, 13).
QImage Strip(QSize Size, const QList<QColor> &Colours)
{
    // RGB32 carries no alpha, so transparency found later in a state image must come from the mask
    // colour. Two images of 18 x 18 give a strip of 36 x 18.
    QImage Image(Size.width() * Colours.size(), Size.height(), QImage::Format_RGB32);
    Image.fill(Olive);
    QPainter Painter(&Image);
    // Image 1 of an 18 wide strip gets its square at x = 22 to 31. The 4 pixel border stays olive,
    // including the bottom-left corner that the mask colour is read from.
    for (int I = 0; I < Colours.size(); ++I)
        Painter.fillRect(I * Size.width() + 4, 4, 10, 10, Colours[I]);
    return Image;
}

TBitmap Bitmap(const QImage &Image)
{
    return TBitmap(Image);
}

// Keeps the alpha value, so a fully transparent pixel never equals one of the opaque colours the
// tests compare with.
QColor At(const QImage &Image, int X, int Y)
{
    return QColor::fromRgba(Image.pixel(X, Y));
}

bool Transparent(const QImage &Image, int X, int Y)
{
    return qAlpha(Image.pixel(X, Y)) == 0;
}

QFont PlainFont()
{
    QFont Font(QStringLiteral("DejaVu Sans"), 9);
    // Exact colours: every text pixel is the pen's.
    Font.setStyleStrategy(QFont::NoAntialias);
    return Font;
}

QImage FaceImage(QSize Size)
{
    QImage Image(Size, QImage::Format_ARGB32);
    Image.fill(Face);
    return Image;
}

// The points come row by row, each row from left to right. Tests compare such lists directly, so a
// list built another way must be in the same order.
QList<QPoint> PixelsOf(const QImage &Image, const QColor &Colour)
{
    QList<QPoint> Pixels;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if (At(Image, X, Y) == Colour)
                Pixels << QPoint(X, Y);
    return Pixels;
}

} // namespace

// The tests run from the source picture through state images and shared lists to placing and
// painting. Each one makes its own holders as locals, so that their destructors have run when
// cleanup looks at the cache.
class TestButtonGlyph : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and data row. A holder that outlived its test would keep the
    // cache and its lists alive and spoil the list and slot counts of later tests.
    void cleanup() { QVERIFY2(!SharedGlyphCache, "a test left the shared cache behind"); }

    // Qt Test calls the function ending in _data first, then runs the one without the ending once
    // for each row.
    void imageCountFromShape_data();
    void imageCountFromShape();
    void imageCountSetDirectly();
    void transparentColour_data();
    void transparentColour();
    void directChangeNotifies();

    void pressedImage_data();
    void pressedImage();
    void normalImageTransparency();
    void fixedTransparentColour();
    void kindDisabledImageRecoloured_data();
    void kindDisabledImageRecoloured();
    void singleImageDisabledEmbossed();
    void emptyGlyphMakesNothing();
    void picturesDecodedOnceAndShared_data();
    void picturesDecodedOnceAndShared();

    void holdersOfOneSizeShareAList();
    void releasedSlotIsTakenAgain();
    void listAndCacheGoWithLastHolder();
    void cacheSearchesNewestFirstAndKeepsListsInUse();

    void placeBoxes_data();
    void placeBoxes();
    void captionMeasure_data();
    void captionMeasure();

    void glyphAndCaptionLand();
    void disabledCaptionEtched();
    void ampersandUnderlines();
};

// The count is width divided by height when that is a whole number: 72 / 18 = 4. Five is above the
// limit of four and falls back to one. The count before always differs from the result where a
// change is expected, so a SetSource that did nothing would fail those rows.
void TestButtonGlyph::imageCountFromShape_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("36 x 18: two images") << QSize(36, 18) << 1 << 2;
    QTest::newRow("18 x 18: one image") << QSize(18, 18) << 3 << 1;
    QTest::newRow("72 x 18: four images") << QSize(72, 18) << 1 << 4;
    QTest::newRow("90 x 18: five are too many, one") << QSize(90, 18) << 2 << 1;
    QTest::newRow("36 x 19: no whole multiple, unchanged") << QSize(36, 19) << 3 << 3;
    QTest::newRow("0 x 18: no images, unchanged") << QSize(0, 18) << 2 << 2;
}

void TestButtonGlyph::imageCountFromShape()
{
    QFETCH(QSize, size);
    QFETCH(int, before);
    QFETCH(int, after);
    TButtonGlyph Glyph;
    // Set before the source, so that SetSource has an earlier count either to replace or to keep.
    Glyph.SetImageCount(before);
    QImage Image(size, QImage::Format_RGB32);
    Image.fill(Olive);
    const TBitmap Source(Image);
    Glyph.SetSource(&Source);
    QCOMPARE(Glyph.ImageCount(), after);
    // The picture is taken over even when its shape leaves the count alone.
    QCOMPARE(Glyph.GlyphBitmap().Width(), size.width());
}

// A new count makes the images already cut out worthless, so it must drop them and notify. A count
// that changes nothing must do neither.
void TestButtonGlyph::imageCountSetDirectly()
{
    TButtonGlyph Glyph;
    const TBitmap Source = Bitmap(Strip({18, 18}, {Qt::red, Qt::green}));
    Glyph.SetSource(&Source);
    const QPalette Palette = TestPalette();
    // Makes an image first, so that the holder owns a slot and a list whose loss can be seen
    // below.
    QVERIFY(Glyph.ImageForState(gsUp, Palette) >= 0);
    int Notified = 0;
    Glyph.ChangeNotify = [&] { ++Notified; };

    // Zero is no valid count and is ignored: the two found from the 36 x 18 shape stay.
    Glyph.SetImageCount(0);
    QCOMPARE(Glyph.ImageCount(), 2);
    Glyph.SetImageCount(2);
    QCOMPARE(Notified, 0);
    QVERIFY(Glyph.Store());

    // One real change gives exactly one notification, the slot goes back to -1 and the list is let
    // go. New images are made at the next ImageForState.
    Glyph.SetImageCount(3);
    QCOMPARE(Glyph.ImageCount(), 3);
    QCOMPARE(Notified, 1);
    QCOMPARE(Glyph.StateSlot(gsUp), -1);
    QVERIFY(!Glyph.Store());
}

// The order of choice: a fixed colour comes first, then white for a 1-bit picture, otherwise the
// bottom-left pixel.
void TestButtonGlyph::transparentColour_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QColor>("expected");

    QImage Corner = Strip({18, 18}, {Qt::red});
    // Blue occurs nowhere else in this picture, so the result can come from this one pixel alone.
    Corner.setPixel(0, 17, qRgb(0, 0, 255));
    QTest::newRow("colour picture: bottom-left pixel") << Corner << false << QColor(0, 0, 255);
    QTest::newRow("fixed colour wins") << Corner << true << QColor(Qt::magenta);
    QImage Mono(16, 16, QImage::Format_Mono);
    // Index 0 is black in Qt's default table for this format, so the expected white cannot have
    // been read from the bottom-left pixel.
    Mono.fill(0);
    QTest::newRow("1-bit picture: white") << Mono << false << QColor(Qt::white);
}

void TestButtonGlyph::transparentColour()
{
    QFETCH(QImage, image);
    QFETCH(bool, fixed);
    QFETCH(QColor, expected);
    TBitmap Source(image);
    if (fixed)
        Source.SetTransparentColor(QColor(Qt::magenta));
    // Checked on the bitmap and again on the holder, which shows that a fixed colour survives
    // SetSource.
    QCOMPARE(Source.TransparentColor(), expected);
    TButtonGlyph Glyph;
    Glyph.SetSource(&Source);
    QCOMPARE(Glyph.MaskColor(), expected);
}

// The holder's bitmap can be changed in place, without SetSource. That must have the same effect:
// mask colour read again, made images dropped, one notification.
void TestButtonGlyph::directChangeNotifies()
{
    TButtonGlyph Glyph;
    const TBitmap Source = Bitmap(Strip({18, 18}, {Qt::red, Qt::green}));
    Glyph.SetSource(&Source);
    QVERIFY(Glyph.ImageForState(gsUp, TestPalette()) >= 0);
    int Notified = 0;
    Glyph.ChangeNotify = [&] { ++Notified; };

    QImage Other = Strip({18, 18}, {Qt::blue, Qt::green});
    // A new bottom-left pixel, so that a mask colour left over from the first picture would show.
    Other.setPixel(0, 17, qRgb(255, 0, 255));
    Glyph.GlyphBitmap().SetImage(Other);

    QCOMPARE(Notified, 1);
    QCOMPARE(Glyph.MaskColor(), QColor(255, 0, 255));
    QCOMPARE(Glyph.StateSlot(gsUp), -1);
    QVERIFY(!Glyph.Store());
}

// Images count from 0, so a pressed image of its own needs at least three in the strip.
void TestButtonGlyph::pressedImage_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("ownImage");
    QTest::newRow("two images: the normal one") << 2 << false;
    QTest::newRow("three images: image 2") << 3 << true;
    QTest::newRow("four images: image 2") << 4 << true;
}

void TestButtonGlyph::pressedImage()
{
    QFETCH(int, count);
    QFETCH(bool, ownImage);
    const QList<QColor> Colours{Qt::red, Qt::white, Qt::blue, Qt::yellow};
    TButtonGlyph Glyph;
    const TBitmap Source = Bitmap(Strip({18, 18}, Colours.mid(0, count)));
    Glyph.SetSource(&Source);
    QCOMPARE(Glyph.ImageCount(), count);
    const QPalette Palette = TestPalette();

    const int Up = Glyph.ImageForState(gsUp, Palette);
    const int Down = Glyph.ImageForState(gsDown, Palette);
    // With two images the pressed state returns the slot of the normal one and records none for
    // itself, so StateSlot(gsDown) stays -1.
    QCOMPARE(Down != Up, ownImage);
    QCOMPARE(Glyph.StateSlot(gsDown) != -1, ownImage);
    // (8, 8) lies inside the coloured square. Blue is entry 2 of Colours, red entry 0.
    QCOMPARE(At(Glyph.Store()->Image(Down), 8, 8), ownImage ? QColor(Qt::blue) : QColor(Qt::red));
}

void TestButtonGlyph::normalImageTransparency()
{
    TButtonGlyph Glyph;
    const TBitmap Source = Bitmap(Strip({18, 18}, {Qt::red, Qt::white}));
    Glyph.SetSource(&Source);
    const int Slot = Glyph.ImageForState(gsUp, TestPalette());
    const QImage Image = Glyph.Store()->Image(Slot);
    // One image is cut from the 36 x 18 strip, not the whole strip.
    QCOMPARE(Image.size(), QSize(18, 18));
    // The first and last pixel of the square stay opaque, while (14, 14), one step beyond, is
    // already transparent. A cut shifted by one pixel would fail here.
    QCOMPARE(At(Image, 4, 4), QColor(Qt::red));
    QCOMPARE(At(Image, 13, 13), QColor(Qt::red));
    QVERIFY(Transparent(Image, 0, 0));
    QVERIFY(Transparent(Image, 14, 14));
}

void TestButtonGlyph::fixedTransparentColour()
{
    // With a fixed colour the normal image uses it, not its own bottom-left pixel.
    TBitmap Source = Bitmap(Strip({18, 18}, {Qt::red}));
    // Red is the colour of the square, so the fixed colour turns the roles round: the square
    // vanishes and the olive around it stays opaque.
    Source.SetTransparentColor(QColor(Qt::red));
    TButtonGlyph Glyph;
    Glyph.SetSource(&Source);
    const int Slot = Glyph.ImageForState(gsUp, TestPalette());
    const QImage Image = Glyph.Store()->Image(Slot);
    QVERIFY(Transparent(Image, 8, 8));
    QCOMPARE(At(Image, 0, 17), Olive);
}

void TestButtonGlyph::kindDisabledImageRecoloured_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("count");

    // Image 1 brings the disabled look in white and grey on olive; any other colour keeps its colour.
    QImage Drawn = Strip({18, 18}, {Qt::red, QColor(128, 128, 128)});
    // Image 1 starts at x = 18, so white covers x = 26 to 32 and y = 8 to 14, partly over the grey
    // square. The temporary painter ends with this statement, before setPixel writes to the image.
    QPainter(&Drawn).fillRect(18 + 8, 8, 7, 7, Qt::white);
    // Red stands for the colours that are neither mask, white nor grey and must come through
    // unchanged.
    Drawn.setPixel(18 + 2, 2, qRgb(255, 0, 0));
    QTest::newRow("drawn here") << Drawn << 2;
    for (const char *Name : {"BBOKX", "BBCANCELX", "BBHELPX", "NEWPROF", "PRINTER", "WEBSITE"})
        QTest::newRow(Name) << ResourcePicture(QString::fromLatin1(Name)).Image() << 2;
    // 36 x 19 gives no count by its shape; two images are set as a kind sets them.
    QTest::newRow("BBALLX") << ResourcePicture(QStringLiteral("BBALLX")).Image() << 1;
}

void TestButtonGlyph::kindDisabledImageRecoloured()
{
    QFETCH(QImage, image);
    QFETCH(int, count);
    QVERIFY(!image.isNull());
    const TBitmap Source(image);
    TButtonGlyph Glyph;
    Glyph.SetSource(&Source);
    QCOMPARE(Glyph.ImageCount(), count);
    // The rules checked below treat olive as the background, so they hold for a picture only if
    // its mask colour is olive.
    QCOMPARE(Glyph.MaskColor(), Olive);
    // Changes nothing for the rows that already have two images. BBALLX needs it to have an image
    // 1 at all.
    Glyph.SetImageCount(2);

    const int Width = image.width() / 2;
    const int Slot = Glyph.ImageForState(gsDisabled, TestPalette());
    const QImage Disabled = Glyph.Store()->Image(Slot);
    QCOMPARE(Disabled.size(), QSize(Width, image.height()));
    // The expected pixel is worked out from the source each time, so no reference pictures are
    // needed. With the test palette white becomes (250, 240, 230) and grey (100, 90, 80).
    for (int Y = 0; Y < image.height(); ++Y) {
        for (int X = 0; X < Width; ++X) {
            const QColor Source1 = At(image, Width + X, Y);
            const QString Where = QStringLiteral("%1, %2").arg(X).arg(Y);
            if (Source1 == Olive)
                QVERIFY2(Transparent(Disabled, X, Y), qPrintable(Where)); // became face, the transparent colour
            else if (Source1 == Qt::white)
                QVERIFY2(At(Disabled, X, Y) == Light, qPrintable(Where));
            else if (Source1 == QColor(128, 128, 128))
                QVERIFY2(At(Disabled, X, Y) == Dark, qPrintable(Where));
            else
                QVERIFY2(At(Disabled, X, Y) == Source1, qPrintable(Where));
        }
    }
}

// With a single image the disabled look has to be made from the normal one: black turns to the
// dark colour, with a light copy one pixel to the right and below.
void TestButtonGlyph::singleImageDisabledEmbossed()
{
    // A plus of black pixels, one red pixel, on olive: only black is etched.
    QImage Image(18, 18, QImage::Format_RGB32);
    Image.fill(Olive);
    for (int I = 4; I <= 12; ++I) {
        Image.setPixel(I, 8, qRgb(0, 0, 0));
        Image.setPixel(8, I, qRgb(0, 0, 0));
    }
    // Not black, so it leaves no trace in the disabled image, neither a dark pixel nor a light
    // one.
    Image.setPixel(2, 2, qRgb(255, 0, 0));
    TButtonGlyph Glyph;
    const TBitmap Source = Bitmap(Image);
    Glyph.SetSource(&Source);
    QCOMPARE(Glyph.ImageCount(), 1);

    const int Slot = Glyph.ImageForState(gsDisabled, TestPalette());
    const QImage Disabled = Glyph.Store()->Image(Slot);
    // The check for negative values is needed because the loop asks for X - 1 and Y - 1, and
    // QImage::pixel must not be called outside the image.
    const auto Black = [&](int X, int Y) { return X >= 0 && Y >= 0 && At(Image, X, Y) == Qt::black; };
    for (int Y = 0; Y < 18; ++Y) {
        for (int X = 0; X < 18; ++X) {
            const QString Where = QStringLiteral("%1, %2").arg(X).arg(Y);
            // Tested before the light case, because dark lies on top. Black (8, 7) would light (9,
            // 8), but that pixel is black itself and stays dark; black (12, 8) does light (13, 9).
            if (Black(X, Y))
                QVERIFY2(At(Disabled, X, Y) == Dark, qPrintable(Where));
            else if (Black(X - 1, Y - 1))
                QVERIFY2(At(Disabled, X, Y) == Light, qPrintable(Where));
            else
                QVERIFY2(Transparent(Disabled, X, Y), qPrintable(Where)); // button face, transparent
        }
    }
}

void TestButtonGlyph::picturesDecodedOnceAndShared_data()
{
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QSize>("Size");
    QTest::newRow("own picture") << QStringLiteral("NEWPROF") << QSize(36, 18);
    QTest::newRow("kind picture") << QStringLiteral("BBALLX") << QSize(36, 19);
    // An unknown name gives an empty picture, not a failure.
    QTest::newRow("no such picture") << QStringLiteral("NOSUCHPICTURE") << QSize(0, 0);
}

// Every window asks for its pictures by name; the second request gets the image decoded for the
// first, and what one holder does to its copy reaches no other.
void TestButtonGlyph::picturesDecodedOnceAndShared()
{
    QFETCH(QString, Name);
    QFETCH(QSize, Size);
    TBitmap First = ResourcePicture(Name);
    const QImage Original = First.Image();
    QCOMPARE(Original.size(), Size);
    const TBitmap Second = ResourcePicture(Name);
    // Equal cache keys mean that both images share the same pixel data, so nothing was decoded or
    // copied for the second request. For the missing picture both keys are 0.
    QCOMPARE(Second.Image().cacheKey(), Original.cacheKey());
    if (Size.isEmpty())
        return;
    QImage Changed = Original;
    // QImage copies on write, so filling detaches Changed and leaves Original as it was for the
    // comparisons below.
    Changed.fill(Qt::red);
    First.SetImage(Changed);
    // Asked for again after First was changed, the name still gives the original pixels.
    QCOMPARE(ResourcePicture(Name).Image(), Original);
    QVERIFY(ResourcePicture(Name).Image() != Changed);
}

// Without pixels there is no image to make: the slot is -1, no list is taken from the cache, and
// painting leaves the canvas alone.
void TestButtonGlyph::emptyGlyphMakesNothing()
{
    TButtonGlyph Glyph;
    const QPalette Palette = TestPalette();
    QCOMPARE(Glyph.ImageForState(gsUp, Palette), -1);
    // A QImage with a height of 0 is a null image, which makes this a second way to have nothing:
    // a source is set, but it is empty.
    QImage Flat(18, 0, QImage::Format_RGB32);
    const TBitmap Source(Flat);
    Glyph.SetSource(&Source);
    QCOMPARE(Glyph.ImageForState(gsDisabled, Palette), -1);
    QVERIFY(!Glyph.Store());
    QImage Canvas = FaceImage({40, 30});
    QPainter Painter(&Canvas);
    Glyph.PaintGlyph(Painter, {0, 0}, gsUp, Palette);
    Painter.end();
    QCOMPARE(PixelsOf(Canvas, Face).size(), 40 * 30);
}

// Lists go by the size of one image, not of the strip: 36 x 18 with two images leads to the 18 x
// 18 list, 32 x 16 to the 16 x 16 one.
void TestButtonGlyph::holdersOfOneSizeShareAList()
{
    const TBitmap Ok = Bitmap(Strip({18, 18}, {Qt::green, Qt::white}));
    const TBitmap Printer = Bitmap(Strip({16, 16}, {Qt::blue, Qt::white}));
    const QPalette Palette = TestPalette();
    TButtonGlyph A, B, C;
    A.SetSource(&Ok);
    B.SetSource(&Ok);
    C.SetSource(&Printer);
    const int SlotA = A.ImageForState(gsUp, Palette);
    const int SlotB = B.ImageForState(gsUp, Palette);
    C.ImageForState(gsUp, Palette);

    QVERIFY(A.Store());
    QCOMPARE(A.Store(), B.Store());
    QVERIFY(C.Store() != A.Store());
    QCOMPARE(SharedGlyphCache->ListCount(), 2);
    // Even for the same picture each holder has its own slot, so one can release or replace its
    // image without touching the other's.
    QVERIFY(SlotA != SlotB);
    QCOMPARE(A.Store()->Count(), 2);
    QCOMPARE(A.Store()->UsedCount(), 2);
    QCOMPARE(A.Store()->Image(SlotA), A.Store()->Image(SlotB));
}

void TestButtonGlyph::releasedSlotIsTakenAgain()
{
    const TBitmap Green = Bitmap(Strip({18, 18}, {Qt::green}));
    const TBitmap Red = Bitmap(Strip({18, 18}, {Qt::red}));
    const QPalette Palette = TestPalette();
    // Holds a slot throughout, which keeps the list alive when Gone gives its own back. Without it
    // List would dangle.
    TButtonGlyph Keeper;
    Keeper.SetSource(&Green);
    Keeper.ImageForState(gsUp, Palette);
    TGlyphList *List = Keeper.Store();
    int Freed = -1;
    {
        TButtonGlyph Gone;
        Gone.SetSource(&Green);
        Freed = Gone.ImageForState(gsUp, Palette);
        QCOMPARE(List->Count(), 2);
    }
    // Count still includes free slots and stays at 2, while UsedCount drops to 1.
    QCOMPARE(List->UsedCount(), 1);
    QVERIFY(!List->SlotUsed(Freed));

    TButtonGlyph Next;
    Next.SetSource(&Red);
    // The freed slot is filled before the list grows. Red at (8, 8) below shows that the old green
    // image was really replaced.
    QCOMPARE(Next.ImageForState(gsUp, Palette), Freed);
    QCOMPARE(Next.Store(), List);
    QCOMPARE(List->Count(), 2);
    QCOMPARE(At(List->Image(Freed), 8, 8), QColor(Qt::red));
}

// A list lives as long as one of its slots is used, the shared cache as long as there is a holder.
// The pointers let the test choose when each holder goes.
void TestButtonGlyph::listAndCacheGoWithLastHolder()
{
    const TBitmap Source = Bitmap(Strip({18, 18}, {Qt::green, Qt::white}));
    const QPalette Palette = TestPalette();
    auto A = std::make_unique<TButtonGlyph>();
    auto B = std::make_unique<TButtonGlyph>();
    A->SetSource(&Source);
    B->SetSource(&Source);
    A->ImageForState(gsUp, Palette);
    A->ImageForState(gsDisabled, Palette);
    B->ImageForState(gsUp, Palette);
    // Two slots for A, up and disabled, and one for B.
    QCOMPARE(A->Store()->UsedCount(), 3);

    A.reset();
    QVERIFY(SharedGlyphCache);
    QCOMPARE(SharedGlyphCache->ListCount(), 1);
    QCOMPARE(B->Store()->UsedCount(), 1);

    // A change of picture drops the images and gives the list back: with no slot left it goes.
    B->SetSource(nullptr);
    QVERIFY(!B->Store());
    // The last list is gone, but the cache itself stays while B exists, even though B has no
    // picture.
    QVERIFY(SharedGlyphCache->IsEmpty());
    B.reset();
    QVERIFY(!SharedGlyphCache);

    // The cache is made again by the next holder that needs it.
    TButtonGlyph Again;
    QVERIFY(SharedGlyphCache);
}

void TestButtonGlyph::cacheSearchesNewestFirstAndKeepsListsInUse()
{
    // A cache of its own, apart from the shared one, so that lists can be given back by hand.
    TGlyphCache Cache;
    TGlyphList *First = Cache.ListForSize(18, 18);
    TGlyphList *Other = Cache.ListForSize(16, 16);
    QCOMPARE(Cache.ListForSize(18, 18), First);
    QCOMPARE(Cache.ListCount(), 2);
    const int Slot = First->AddImage(Strip({18, 18}, {Qt::red}), std::nullopt);
    // GiveBack removes a list only when none of its slots is used. One is, so both lists stay.
    Cache.GiveBack(First);
    QCOMPARE(Cache.ListCount(), 2);
    First->ReleaseSlot(Slot);
    First->ReleaseSlot(Slot); // a second release changes nothing
    QCOMPARE(First->UsedCount(), 0);
    // Now First has no used slot and is removed, so the pointer must not be used after this.
    // Giving back null changes nothing.
    Cache.GiveBack(First);
    Cache.GiveBack(nullptr);
    QCOMPARE(Cache.ListCount(), 1);
    QCOMPARE(Cache.ListForSize(16, 16), Other);
    Cache.GiveBack(Other);
    QVERIFY(Cache.IsEmpty());
}

// A margin of -1 centres picture and caption together. With spacing -1 as well, the free room is
// split in three; with a fixed margin, spacing -1 puts the caption in the middle of what is left
// beside the picture.
void TestButtonGlyph::placeBoxes_data()
{
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QSize>("glyph");
    QTest::addColumn<QSize>("text");
    QTest::addColumn<TButtonLayout>("layout");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QPoint>("glyphAt");
    QTest::addColumn<QPoint>("textAt");

    const QSize G(18, 18);
    const QSize T(30, 13);
    // The content is 18 + 4 + 15 = 37 wide, so the margin is (75 - 37 + 1) / 2 = 19 and the
    // caption starts at 19 + 18 + 4 = 41. Across, the picture sits at (25 - 18 + 1) / 2 = 4.
    QTest::newRow("75 x 25, caption 15 x 13, margin -1, spacing 4")
        << QRect(0, 0, 75, 25) << G << QSize(15, 13) << blGlyphLeft << -1 << 4 << QPoint(19, 4) << QPoint(41, 6);
    // 120 - 18 - 30 leaves 72, so margin and spacing are 24 each and the caption starts at 24 + 18
    // + 24 = 66.
    QTest::newRow("120 wide, margin and spacing -1: thirds of 72")
        << QRect(0, 0, 120, 25) << G << T << blGlyphLeft << -1 << -1 << QPoint(24, 4) << QPoint(66, 6);

    // Each layout with fixed margin 3 and spacing 4 in a rectangle away from the origin.
    const QRect Q(10, 20, 100, 40);
    QTest::newRow("left") << Q << G << T << blGlyphLeft << 3 << 4 << QPoint(13, 31) << QPoint(35, 34);
    // Measured from the far edge: the picture is at 110 - 3 - 18 = 89 and the caption at 89 - 4 -
    // 30 = 55.
    QTest::newRow("right") << Q << G << T << blGlyphRight << 3 << 4 << QPoint(89, 31) << QPoint(55, 34);
    QTest::newRow("top") << Q << G << T << blGlyphTop << 3 << 4 << QPoint(51, 23) << QPoint(45, 45);
    QTest::newRow("bottom") << Q << G << T << blGlyphBottom << 3 << 4 << QPoint(51, 39) << QPoint(45, 22);

    // Margin and spacing, each fixed or -1.
    const QRect W(0, 0, 100, 30);
    QTest::newRow("margin -1, spacing -1") << W << G << T << blGlyphLeft << -1 << -1 << QPoint(17, 6) << QPoint(52, 9);
    QTest::newRow("margin -1, spacing 4") << W << G << T << blGlyphLeft << -1 << 4 << QPoint(24, 6) << QPoint(46, 9);
    // Right of the picture 100 - 5 - 18 = 77 pixels are left. The spacing is (77 - 30) / 2 = 23,
    // so the caption starts at 46.
    QTest::newRow("margin 5, spacing -1") << W << G << T << blGlyphLeft << 5 << -1 << QPoint(5, 6) << QPoint(46, 9);
    QTest::newRow("margin 5, spacing 4") << W << G << T << blGlyphLeft << 5 << 4 << QPoint(5, 6) << QPoint(27, 9);
    QTest::newRow("top, margin -1, spacing -1")
        << QRect(0, 0, 60, 80) << G << T << blGlyphTop << -1 << -1 << QPoint(21, 16) << QPoint(15, 50);
    QTest::newRow("right, margin 5, spacing -1")
        << W << G << T << blGlyphRight << 5 << -1 << QPoint(77, 6) << QPoint(24, 9);

    // Nothing to space: spacing counts as 0.
    QTest::newRow("empty caption: glyph centred")
        << QRect(0, 0, 75, 25) << G << QSize(0, 0) << blGlyphLeft << -1 << 4 << QPoint(29, 4) << QPoint(47, 13);
    // The empty picture takes no width and no spacing, so both boxes start at (75 - 15 + 1) / 2 =
    // 30.
    QTest::newRow("no glyph: caption centred") << QRect(0, 0, 75, 25) << QSize(0, 0) << QSize(15, 13) << blGlyphLeft
                                               << -1 << 4 << QPoint(30, 13) << QPoint(30, 6);

    // Larger than the rectangle: negative positions, truncated toward zero (not rounded down).
    const QRect Small(0, 0, 20, 10);
    // The margin is (20 - 52 + 1) / 2 = -31 / 2, which gives -15; rounding down would give -16.
    QTest::newRow("too large, margin -1")
        << Small << G << T << blGlyphLeft << -1 << 4 << QPoint(-15, -3) << QPoint(7, -1);
    // Here the room is 20 - 48 = -28, and a third of it is -9. The negative spacing makes the
    // boxes overlap: -9 + 18 - 9 = 0.
    QTest::newRow("too large, both -1") << Small << G << T << blGlyphLeft << -1 << -1 << QPoint(-9, -3)
                                        << QPoint(0, -1);
    QTest::newRow("too large, spacing -1")
        << Small << G << T << blGlyphLeft << 2 << -1 << QPoint(2, -3) << QPoint(5, -1);
}

void TestButtonGlyph::placeBoxes()
{
    QFETCH(QRect, client);
    QFETCH(QSize, glyph);
    QFETCH(QSize, text);
    QFETCH(TButtonLayout, layout);
    QFETCH(int, margin);
    QFETCH(int, spacing);
    QFETCH(QPoint, glyphAt);
    QFETCH(QPoint, textAt);
    const TContentPlace Place = PlaceBoxes(client, glyph, text, layout, margin, spacing);
    QCOMPARE(Place.GlyphPos, glyphAt);
    QCOMPARE(Place.CaptionRect.topLeft(), textAt);
    // The caption box keeps the size it was given, even where it is larger than the client
    // rectangle.
    QCOMPARE(Place.CaptionRect.size(), text);
}

// The column "shown" holds the text that sets the width: the caption without its marks, or its
// widest line.
void TestButtonGlyph::captionMeasure_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("lines");
    QTest::newRow("plain") << QStringLiteral("Drucken") << QStringLiteral("Drucken") << 1;
    QTest::newRow("accelerator mark takes no room") << QStringLiteral("&Help") << QStringLiteral("Help") << 1;
    QTest::newRow("two ampersands show one") << QStringLiteral("A && B") << QStringLiteral("A & B") << 1;
    QTest::newRow("line break: two lines") << QStringLiteral("Semester\nauflisten") << QStringLiteral("Semester") << 2;
}

void TestButtonGlyph::captionMeasure()
{
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    QFETCH(int, lines);
    const QFontMetrics Metrics(PlainFont());
    TButtonGlyph Glyph;
    const TBitmap Source = Bitmap(Strip({18, 18}, {Qt::red, Qt::white}));
    Glyph.SetSource(&Source);
    const TContentPlace Place = Glyph.PlaceContent(QRect(0, 0, 200, 80), caption, blGlyphLeft, -1, 4, Metrics);
    // With flags of 0 the metrics treat an ampersand as an ordinary character, so "A & B" is
    // measured as it appears on the button.
    QCOMPARE(Place.CaptionRect.width(), Metrics.size(0, shown).width());
    // A range, since line spacing may add to the font height: two lines must take at least two
    // heights and less than three.
    QVERIFY(Place.CaptionRect.height() >= lines * Metrics.height());
    QVERIFY(Place.CaptionRect.height() < (lines + 1) * Metrics.height());
}

void TestButtonGlyph::glyphAndCaptionLand()
{
    const QPalette Palette = TestPalette();
    TButtonGlyph Glyph;
    const TBitmap Source = Bitmap(Strip({18, 18}, {Qt::red, Qt::white}));
    Glyph.SetSource(&Source);
    // Away from the origin, so that painting which ignored the rectangle's position would miss.
    const QRect Client(3, 2, 90, 30);

    QImage Canvas = FaceImage({100, 40});
    QPainter Painter(&Canvas);
    Painter.setFont(PlainFont());
    const QRect Caption = Glyph.PaintContent(Painter, Palette, Client, QStringLiteral("OK"), blGlyphLeft, -1, 4, gsUp);
    // Placed again with the values used for painting and the painter's own metrics, which are
    // available only while the painter is active.
    const TContentPlace Place =
        Glyph.PlaceContent(Client, QStringLiteral("OK"), blGlyphLeft, -1, 4, Painter.fontMetrics());
    Painter.end();

    QCOMPARE(Caption, Place.CaptionRect);
    const QPoint G = Place.GlyphPos;
    // The whole 10 x 10 square is there, drawn once and not scaled.
    QCOMPARE(PixelsOf(Canvas, Qt::red).size(), 100);
    QCOMPARE(At(Canvas, G.x() + 4, G.y() + 4), QColor(Qt::red));
    QCOMPARE(At(Canvas, G.x() + 13, G.y() + 13), QColor(Qt::red));
    QCOMPARE(At(Canvas, G.x(), G.y()), Face); // olive is not drawn: the face shows through
    QCOMPARE(PixelsOf(Canvas, Olive).size(), 0);

    const QList<QPoint> TextPixels = PixelsOf(Canvas, Text);
    QVERIFY(!TextPixels.isEmpty());
    for (const QPoint &P : TextPixels)
        QVERIFY2(Caption.contains(P), qPrintable(QStringLiteral("%1, %2").arg(P.x()).arg(P.y())));
    // The picture is 18 wide and the spacing 4, so the caption begins clearly to the right of it.
    QVERIFY(Caption.left() > G.x() + 18);
}

// A disabled caption is the text in the dark colour over a light copy moved by (1, 1). The normal
// caption supplies the shape to compare with.
void TestButtonGlyph::disabledCaptionEtched()
{
    const QPalette Palette = TestPalette();
    const QRect Rect(10, 5, 60, 20);
    const QString Caption = QStringLiteral("Beenden");
    TButtonGlyph Glyph;
    const auto Paint = [&](TGlyphState State) {
        QImage Canvas = FaceImage({90, 40});
        QPainter Painter(&Canvas);
        Painter.setFont(PlainFont());
        Glyph.PaintCaption(Painter, Rect, Caption, State, Palette);
        return Canvas;
    };
    const QImage Normal = Paint(gsUp);
    const QImage Disabled = Paint(gsDisabled);

    // The shape of the text, once drawn in the button's text colour.
    const QList<QPoint> Shape = PixelsOf(Normal, Text);
    // Makes sure that there is text at all, since the comparisons below would also pass for an
    // empty shape.
    QVERIFY(Shape.size() > 20);
    QCOMPARE(PixelsOf(Disabled, Text).size(), 0);
    QCOMPARE(PixelsOf(Disabled, Dark), Shape);
    QList<QPoint> Lit;
    // Light shows only where the dark text does not cover it again, so points that belong to the
    // shape are left out.
    for (const QPoint &P : Shape)
        if (!Shape.contains(P + QPoint(1, 1)))
            Lit << P + QPoint(1, 1);
    QList<QPoint> Highlight = PixelsOf(Disabled, Light);
    // Sorted by row and then column, the order PixelsOf returns, because the lists are compared
    // element by element.
    std::sort(Lit.begin(), Lit.end(),
              [](QPoint A, QPoint B) { return std::pair(A.y(), A.x()) < std::pair(B.y(), B.x()); });
    QCOMPARE(Highlight, Lit);
}

void TestButtonGlyph::ampersandUnderlines()
{
    const QPalette Palette = TestPalette();
    TButtonGlyph Glyph;
    const auto Paint = [&](const QString &Caption) {
        QImage Canvas = FaceImage({90, 40});
        QPainter Painter(&Canvas);
        Painter.setFont(PlainFont());
        // Each caption is placed by its own measured size. The mark takes no room, so "Help" and
        // "&Help" land in the same place and can be compared pixel by pixel.
        const QRect Rect =
            Glyph.PlaceContent(QRect(0, 0, 90, 40), Caption, blGlyphLeft, -1, 4, Painter.fontMetrics()).CaptionRect;
        Glyph.PaintCaption(Painter, Rect, Caption, gsUp, Palette);
        return Canvas;
    };
    const QImage Plain = Paint(QStringLiteral("Help"));
    const QImage Marked = Paint(QStringLiteral("&Help"));
    const QImage Escaped = Paint(QStringLiteral("&&Help"));
    // The mark adds an underline under the first letter, and nothing else.
    const QList<QPoint> Extra = [&] {
        QList<QPoint> Added;
        for (const QPoint &P : PixelsOf(Marked, Text))
            if (At(Plain, P.x(), P.y()) != Text)
                Added << P;
        return Added;
    }();
    QVERIFY(!Extra.isEmpty());
    // Every pixel of the plain text must still be there, so the mark only adds to it.
    for (const QPoint &P : PixelsOf(Plain, Text))
        QCOMPARE(At(Marked, P.x(), P.y()), Text);
    // The added pixels lie in a single row, which makes them a line one pixel thick.
    const int Row = Extra.first().y();
    for (const QPoint &P : Extra)
        QCOMPARE(P.y(), Row);
    // "&&" shows an ampersand instead: a different picture from both.
    QVERIFY(Escaped != Plain);
    QVERIFY(Escaped != Marked);
}

// Creates the application object that Qt needs for fonts, then runs the tests. The moc file is
// included below because the class is declared in a source file.
QTEST_MAIN(TestButtonGlyph)
#include "tst_buttonglyph.moc"
