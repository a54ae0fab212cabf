// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every button picture onto one sheet, to look at them the way a user will: each picture
// enlarged four times, once as stored and once on a button face with olive see-through, and the
// same on the face at 1:1. Usage: picture_sheet <out.png>

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

namespace {

const QRgb Olive = qRgb(0x80, 0x80, 0x00);
const QRgb Face = qRgb(0xC0, 0xC0, 0xC0);
constexpr int Zoom = 4;

// What the button does at paint time: olive is the face, the rest is painted as drawn.
QImage OnFace(const QImage &Strip)
{
    QImage Out = Strip.convertToFormat(QImage::Format_RGB32);
    for (int Y = 0; Y < Out.height(); ++Y)
        for (int X = 0; X < Out.width(); ++X)
            if (Out.pixel(X, Y) == Olive)
                Out.setPixel(X, Y, Face);
    return Out;
}

QImage Enlarged(const QImage &Image)
{
    return Image.scaled(Image.size() * Zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication App(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: picture_sheet <out.png>\n";
        return 2;
    }
    const QStringList Files = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files, QDir::Name);
    const int Columns = 3;
    const int CellW = 2 * 36 * Zoom + 3 * 12 + 80; // stored, on the face, and the 1:1 strip
    const int CellH = 19 * Zoom + 34;
    const int Rows = (int(Files.size()) + Columns - 1) / Columns;
    QImage Sheet(Columns * CellW + 12, Rows * CellH + 12, QImage::Format_RGB32);
    Sheet.fill(Face);
    QPainter P(&Sheet);
    QFont Font = P.font();
    Font.setPixelSize(13);
    P.setFont(Font);
    for (int I = 0; I < Files.size(); ++I) {
        const QImage Strip(QStringLiteral(":/pictures/") + Files[I]);
        const int X0 = 12 + (I % Columns) * CellW;
        const int Y0 = 8 + (I / Columns) * CellH;
        P.setPen(Qt::black);
        P.drawText(X0, Y0 + 13, Files[I]);
        const QImage Stored = Enlarged(Strip);
        P.drawImage(X0, Y0 + 20, Stored);
        const QImage Drawn = OnFace(Strip);
        P.drawImage(X0 + Stored.width() + 12, Y0 + 20, Enlarged(Drawn));
        P.drawImage(X0 + 2 * Stored.width() + 24, Y0 + 20, Drawn);
    }
    P.end();
    if (!Sheet.save(QString::fromLocal8Bit(argv[1]))) {
        QTextStream(stderr) << "cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
