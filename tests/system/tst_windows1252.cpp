// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/Windows1252.h"

#include <QtTest>

#include <string>

// Whether bytes are UTF-8 decides how an import file is read, so a wrong answer turns a whole file
// into mojibake. The answer must not depend on where a sequence falls relative to the eight-byte
// steps that ASCII is taken in.
class TstWindows1252 : public QObject
{
    Q_OBJECT

private slots:
    void isUtf8_data()
    {
        QTest::addColumn<QByteArray>("Sequence");
        QTest::addColumn<bool>("Utf8");
        QTest::newRow("ASCII") << QByteArray("a") << true;
        QTest::newRow("ü, two bytes") << QByteArray("\xC3\xBC") << true;
        QTest::newRow("€, three bytes") << QByteArray("\xE2\x82\xAC") << true;
        QTest::newRow("emoji, four bytes") << QByteArray("\xF0\x9F\x98\x80") << true;
        QTest::newRow("Windows-1252 ü") << QByteArray("\xFC") << false;
        QTest::newRow("lone continuation byte") << QByteArray("\x80") << false;
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
        QTest::newRow("lead byte without its continuation") << QByteArray("\xC3") << false;
        QTest::newRow("three-byte lead with one continuation") << QByteArray("\xE2\x82") << false;
    }
    // Sequence is put at every offset from 0 to 17 in ASCII text, once with ASCII after it and once at
    // the very end, so that it falls at the start, inside and across the eight-byte steps.
    void isUtf8()
    {
        QFETCH(QByteArray, Sequence);
        QFETCH(bool, Utf8);
        const std::string Inner = Sequence.toStdString();
        for (std::size_t Offset = 0; Offset < 18; ++Offset) {
            const std::string Before(Offset, 'x');
            for (const std::string &After : {std::string(), std::string(11, 'y')}) {
                const std::string Text = Before + Inner + After;
                QVERIFY2(sys::IsUtf8(Text) == Utf8,
                         qPrintable(QStringLiteral("offset %1, %2 bytes after").arg(Offset).arg(After.size())));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TstWindows1252)
#include "tst_windows1252.moc"
