// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/JpegImage.h"

#include <QtTest>

#include <QFile>

#include <cstdio> // jpeglib.h uses FILE and size_t without declaring them
#include <cstdlib>
#include <jpeglib.h>

// JPEG decoding with libjpeg: the About box's picture, pictures made here by libjpeg's encoder, and
// damaged data, which must give no picture and leave nothing behind (the sanitizer build checks
// for leaks).

namespace {

using TBytes = std::vector<std::uint8_t>;

// A colour; the core tests have no QtGui.
struct TRgb
{
    int R, G, B;
};

QByteArray Name(TRgb C)
{
    return QByteArray::number(C.R) + ',' + QByteArray::number(C.G) + ',' + QByteArray::number(C.B);
}

std::optional<sys::TJpegImage> Decode(const TBytes &Bytes)
{
    return sys::DecodeJpeg(Bytes.data(), Bytes.size());
}

TBytes CommittedPicture()
{
    QFile File(QStringLiteral(SEMTARO_ABOUT_JPEG));
    if (!File.open(QIODevice::ReadOnly))
        return {};
    const QByteArray Bytes = File.readAll();
    return TBytes(Bytes.begin(), Bytes.end());
}

// A picture whose left half has the colour Left and right half Right, encoded by libjpeg; Gray
// takes only the first component of each colour.
TBytes Encode(int Width, int Height, bool Progressive, bool Gray, TRgb Left, TRgb Right)
{
    jpeg_compress_struct Info{};
    jpeg_error_mgr Errors{};
    Info.err = jpeg_std_error(&Errors);
    jpeg_create_compress(&Info);
    unsigned char *Out = nullptr;
    unsigned long OutSize = 0;
    jpeg_mem_dest(&Info, &Out, &OutSize);
    Info.image_width = JDIMENSION(Width);
    Info.image_height = JDIMENSION(Height);
    Info.input_components = Gray ? 1 : 3;
    Info.in_color_space = Gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&Info);
    jpeg_set_quality(&Info, 95, TRUE);
    if (Progressive)
        jpeg_simple_progression(&Info);
    jpeg_start_compress(&Info, TRUE);
    std::vector<JSAMPLE> Row(std::size_t(Width) * Info.input_components);
    for (int X = 0; X < Width; ++X) {
        const TRgb C = X < Width / 2 ? Left : Right;
        const int Channels[3] = {C.R, C.G, C.B};
        for (int K = 0; K < Info.input_components; ++K)
            Row[std::size_t(X) * Info.input_components + K] = JSAMPLE(Channels[K]);
    }
    while (Info.next_scanline < Info.image_height) {
        JSAMPROW Rows[1] = {Row.data()};
        jpeg_write_scanlines(&Info, Rows, 1);
    }
    jpeg_finish_compress(&Info);
    jpeg_destroy_compress(&Info);
    TBytes Bytes(Out, Out + OutSize);
    std::free(Out);
    return Bytes;
}

TRgb PixelAt(const sys::TJpegImage &Image, int X, int Y)
{
    const std::uint8_t *P = Image.Rgb.data() + (std::size_t(Y) * Image.Width + X) * 3;
    return {P[0], P[1], P[2]};
}

// JPEG is lossy: flat areas come back within a few steps of what went in.
bool Near(TRgb A, TRgb B, int Tolerance)
{
    return std::abs(A.R - B.R) <= Tolerance && std::abs(A.G - B.G) <= Tolerance && std::abs(A.B - B.B) <= Tolerance;
}

// The offset of the frame header's segment (a start-of-frame marker, 0xFFC0 to 0xFFC2), or -1.
int FrameHeader(const TBytes &Bytes)
{
    for (std::size_t I = 2; I + 9 < Bytes.size(); ++I)
        if (Bytes[I] == 0xFF && Bytes[I + 1] >= 0xC0 && Bytes[I + 1] <= 0xC2)
            return int(I);
    return -1;
}

// The picture's size as the frame header gives it: height at offset 5, width at 7, big-endian.
TBytes WithFrameSize(TBytes Bytes, int Width, int Height)
{
    const int At = FrameHeader(Bytes);
    if (At < 0)
        return {};
    Bytes[At + 5] = std::uint8_t(Height >> 8);
    Bytes[At + 6] = std::uint8_t(Height);
    Bytes[At + 7] = std::uint8_t(Width >> 8);
    Bytes[At + 8] = std::uint8_t(Width);
    return Bytes;
}

TBytes Prefix(const TBytes &Bytes, std::size_t Size)
{
    return TBytes(Bytes.begin(), Bytes.begin() + std::min(Size, Bytes.size()));
}

TBytes Overwritten(TBytes Bytes, std::size_t At, const TBytes &With)
{
    for (std::size_t I = 0; I < With.size() && At + I < Bytes.size(); ++I)
        Bytes[At + I] = With[I];
    return Bytes;
}

} // namespace

Q_DECLARE_METATYPE(TRgb)

class TstJpegImage : public QObject
{
    Q_OBJECT

private slots:
    void committedPictureIsProgressive();
    void encodedPictures_data();
    void encodedPictures();
    void damagedDataGivesNoPicture_data();
    void damagedDataGivesNoPicture();
};

// The About box's picture: its size, progressive, and its margin in the panel's colour.
void TstJpegImage::committedPictureIsProgressive()
{
    const TBytes Bytes = CommittedPicture();
    QVERIFY2(!Bytes.empty(), SEMTARO_ABOUT_JPEG);
    const auto Image = Decode(Bytes);
    QVERIFY(Image);
    QCOMPARE(Image->Width, 306);
    QCOMPARE(Image->Height, 322);
    QVERIFY(Image->Progressive);
    QCOMPARE(Image->Rgb.size(), std::size_t(306 * 322 * 3));
    const TRgb Panel{240, 202, 166};
    for (const auto &[X, Y] : {std::pair(0, 0), std::pair(305, 0), std::pair(0, 321), std::pair(305, 321)})
        QVERIFY2(Near(PixelAt(*Image, X, Y), Panel, 3),
                 QByteArray("corner " + QByteArray::number(X) + ',' + QByteArray::number(Y) + " is " +
                            Name(PixelAt(*Image, X, Y))));
}

void TstJpegImage::encodedPictures_data()
{
    QTest::addColumn<int>("Width");
    QTest::addColumn<int>("Height");
    QTest::addColumn<bool>("Progressive");
    QTest::addColumn<bool>("Gray");
    QTest::addColumn<TRgb>("Left");
    QTest::addColumn<TRgb>("Right");

    const TRgb Red{200, 30, 40}, Teal{20, 140, 130}, Dark{40, 40, 40}, Light{220, 220, 220};
    QTest::newRow("baseline colour") << 64 << 32 << false << false << Red << Teal;
    QTest::newRow("progressive colour, sizes off the 8-pixel blocks") << 37 << 19 << true << false << Teal << Red;
    QTest::newRow("baseline grey comes out as RGB") << 32 << 16 << false << true << Dark << Light;
    QTest::newRow("progressive grey") << 48 << 24 << true << true << Light << Dark;
    QTest::newRow("one pixel") << 1 << 1 << false << false << Red << Red;
}

void TstJpegImage::encodedPictures()
{
    QFETCH(int, Width);
    QFETCH(int, Height);
    QFETCH(bool, Progressive);
    QFETCH(bool, Gray);
    QFETCH(TRgb, Left);
    QFETCH(TRgb, Right);

    const auto Image = Decode(Encode(Width, Height, Progressive, Gray, Left, Right));
    QVERIFY(Image);
    QCOMPARE(Image->Width, Width);
    QCOMPARE(Image->Height, Height);
    QCOMPARE(Image->Progressive, Progressive);
    QCOMPARE(Image->Rgb.size(), std::size_t(Width) * Height * 3);
    const auto Expected = [Gray](TRgb C) { return Gray ? TRgb{C.R, C.R, C.R} : C; };
    // A quarter of the way in from each side, away from the blurred edge between the halves.
    const TRgb AtLeft = PixelAt(*Image, Width / 4, Height / 2);
    const TRgb AtRight = PixelAt(*Image, Width - 1 - Width / 4, Height / 2);
    QVERIFY2(Near(AtLeft, Expected(Left), 8), Name(AtLeft));
    QVERIFY2(Near(AtRight, Expected(Right), 8), Name(AtRight));
}

void TstJpegImage::damagedDataGivesNoPicture_data()
{
    QTest::addColumn<QByteArray>("Bytes");

    const TBytes Good = CommittedPicture();
    QVERIFY(Decode(Good));
    const std::size_t Size = Good.size();
    const auto Row = [](const char *Name, const TBytes &Bytes) {
        QTest::newRow(Name) << QByteArray(reinterpret_cast<const char *>(Bytes.data()), qsizetype(Bytes.size()));
    };
    Row("empty", {});
    Row("start marker only", Prefix(Good, 2));
    Row("cut in the headers", Prefix(Good, 100));
    Row("cut in the first scan", Prefix(Good, Size / 4));
    Row("cut in a later scan", Prefix(Good, Size / 2));
    Row("end marker missing", Prefix(Good, Size - 2));
    Row("start marker damaged", Overwritten(Good, 1, {0x00}));
    Row("no picture at all", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0});
    Row("height zero", WithFrameSize(Good, 306, 0));
    Row("larger than the limit", WithFrameSize(Good, 65535, 65535));
    Row("frame header cut short", Overwritten(Good, std::size_t(FrameHeader(Good)) + 2, {0x00, 0x05}));
    Row("marker in the middle of the scan data", Overwritten(Good, Size / 2, {0xFF, 0xC4, 0x00, 0x02}));
    Row("scan data overwritten", Overwritten(Good, Size / 3, TBytes(600, 0xFF)));
    Row("picture larger than its data", WithFrameSize(Good, 306, 644));
}

void TstJpegImage::damagedDataGivesNoPicture()
{
    QFETCH(QByteArray, Bytes);
    const auto Image =
        sys::DecodeJpeg(reinterpret_cast<const std::uint8_t *>(Bytes.constData()), std::size_t(Bytes.size()));
    QVERIFY(!Image);
}

QTEST_GUILESS_MAIN(TstJpegImage)
#include "tst_jpegimage.moc"
