// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a printed PDF holds, as the poppler tools read it. A test that needs them skips when they
// are missing (Debian package poppler-utils, installed by scripts/setup).

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// The names of the PDF tools that are not installed, empty when all are.
inline QStringList MissingPdfTools()
{
    QStringList Missing;
    for (const QString &Tool : {QStringLiteral("pdftotext"), QStringLiteral("pdfinfo")})
        if (QStandardPaths::findExecutable(Tool).isEmpty())
            Missing << Tool;
    return Missing;
}

// The text of a PDF file as pdftotext gives it (reading order, no layout), or a null string.
inline QString PdfText(const QString &Path)
{
    QProcess P;
    P.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), Path, QStringLiteral("-")});
    if (!P.waitForFinished(30000) || P.exitCode() != 0)
        return {};
    return QString::fromUtf8(P.readAllStandardOutput());
}

// The printed text's lines, blanks around them and empty lines dropped.
inline QStringList PdfLines(const QString &Path)
{
    QStringList Result;
    // A form feed ends each page.
    static const QRegularExpression LineEnd(QStringLiteral("[\n\f]"));
    for (const QString &Line : PdfText(Path).split(LineEnd))
        if (!Line.trimmed().isEmpty())
            Result << Line.trimmed();
    return Result;
}

// One field of pdfinfo's report ("Title", "Pages", ...), or a null string.
inline QString PdfInfo(const QString &Path, const QString &Field)
{
    QProcess P;
    P.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), Path});
    if (!P.waitForFinished(30000) || P.exitCode() != 0)
        return {};
    const QString Prefix = Field + QLatin1Char(':');
    for (const QString &Line : QString::fromUtf8(P.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (Line.startsWith(Prefix))
            return Line.mid(Prefix.size()).trimmed();
    return {};
}

// A word of a PDF page and its box in points from the top left corner of the sheet.
struct TPdfWord
{
    QString Text;
    QRectF Box;
};

// Every word of the file in reading order (pdftotext -bbox), or none when it cannot be read.
inline QList<TPdfWord> PdfWords(const QString &Path)
{
    QProcess P;
    P.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), Path, QStringLiteral("-")});
    if (!P.waitForFinished(30000) || P.exitCode() != 0)
        return {};
    static const QRegularExpression WordBox(QStringLiteral(
        "<word xMin=\"(-?[0-9.]+)\" yMin=\"(-?[0-9.]+)\" xMax=\"(-?[0-9.]+)\" yMax=\"(-?[0-9.]+)\">([^<]*)<"));
    QList<TPdfWord> Words;
    for (auto It = WordBox.globalMatch(QString::fromUtf8(P.readAllStandardOutput())); It.hasNext();) {
        const auto M = It.next();
        Words << TPdfWord{M.captured(5), QRectF(QPointF(M.captured(1).toDouble(), M.captured(2).toDouble()),
                                                QPointF(M.captured(3).toDouble(), M.captured(4).toDouble()))};
    }
    return Words;
}
