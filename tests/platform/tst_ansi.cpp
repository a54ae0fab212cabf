// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Ansi.h"
#include "platform/Edit.h"

#include "tests/support/TypeText.h"

#include <QtTest>

// Checks the conversion between single-byte text and QString in both directions, and the edit
// control that holds its content to the same characters. FromAnsi and ToAnsi must undo each other,
// and what IsAnsiText denies, ToAnsi must refuse with an exception. TEdit is then driven by keys
// and by insert to show that such characters never reach its text. QtTest runs a slot once for
// each row of the slot with the same name plus _data.
class TstAnsi : public QObject
{
    Q_OBJECT

private slots:
    void everyByteRoundTrips();
    void knownCharacters_data();
    void knownCharacters();
    void unstorableCharactersThrow_data();
    void unstorableCharactersThrow();
    void editRefusesTyping_data();
    void editRefusesTyping();
    void editRefusesPasteWithUnstorableCharacter();
};

void TstAnsi::everyByteRoundTrips()
{
    std::string All;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end. Byte 0 is left out, which gives the 255 characters expected below.
    for (int B = 1; B < 256; ++B)
        All.push_back(static_cast<char>(B));
    const QString Text = platform::FromAnsi(All);
    QCOMPARE(Text.size(), qsizetype(255));
    QVERIFY(platform::IsAnsiText(Text));
    QCOMPARE(platform::ToAnsi(Text), All);
    // No two bytes may share a character, or the round trip above could not hold byte by byte.
    QSet<QChar> Seen;
    for (QChar C : Text)
        Seen.insert(C);
    QCOMPARE(Seen.size(), qsizetype(255));
}

void TstAnsi::knownCharacters_data()
{
    QTest::addColumn<int>("Byte");
    QTest::addColumn<int>("CodePoint");
    QTest::newRow("euro sign") << 0x80 << 0x20AC;
    QTest::newRow("low double quote") << 0x84 << 0x201E;
    QTest::newRow("S with caron") << 0x8A << 0x0160;
    QTest::newRow("en dash") << 0x96 << 0x2013;
    QTest::newRow("Y with diaeresis") << 0x9F << 0x0178;
    // A byte without a character of its own still converts, to the code point of the same number,
    // so that it survives a round trip.
    QTest::newRow("undefined 0x81 keeps its number") << 0x81 << 0x0081;
    QTest::newRow("undefined 0x9D keeps its number") << 0x9D << 0x009D;
    QTest::newRow("no-break space") << 0xA0 << 0x00A0;
    QTest::newRow("u umlaut") << 0xFC << 0x00FC;
    QTest::newRow("sharp s") << 0xDF << 0x00DF;
    QTest::newRow("ASCII A") << 0x41 << 0x0041;
}

void TstAnsi::knownCharacters()
{
    QFETCH(int, Byte);
    QFETCH(int, CodePoint);
    const std::string Bytes(1, static_cast<char>(Byte));
    const QString Text = platform::FromAnsi(Bytes);
    QCOMPARE(Text, QString(QChar(CodePoint)));
    QCOMPARE(platform::ToAnsi(QString(QChar(CodePoint))), Bytes);
}

void TstAnsi::unstorableCharactersThrow_data()
{
    QTest::addColumn<QString>("Text");
    QTest::newRow("l with stroke") << QStringLiteral("Łukasz");
    QTest::newRow("arrow") << QStringLiteral("a → b");
    // U+0080 has no byte to go to, since 0x80 already stands for U+20AC. U+0081 differs: its byte
    // is undefined and so keeps its number.
    QTest::newRow("C1 control 0x80 (0x80 is the euro sign)") << QString(QChar(0x80));
    QTest::newRow("emoji, a surrogate pair") << QStringLiteral("Prof \U0001F600");
    QTest::newRow("cyrillic") << QStringLiteral("Москва");
}

void TstAnsi::unstorableCharactersThrow()
{
    QFETCH(QString, Text);
    QVERIFY(!platform::IsAnsiText(Text));
    QVERIFY_THROWS_EXCEPTION(platform::EConvertError, platform::ToAnsi(Text));
}

void TstAnsi::editRefusesTyping_data()
{
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("Shown");
    QTest::newRow("umlauts and euro are kept") << QStringLiteral("Müller 5€") << QStringLiteral("Müller 5€");
    // Refusal works character by character: Ł and ź are dropped, while ó and d between them stay.
    QTest::newRow("l with stroke is refused") << QStringLiteral("Łódź") << QStringLiteral("ód");
    QTest::newRow("arrow is refused") << QStringLiteral("a→b") << QStringLiteral("ab");
    QTest::newRow("typographic quotes are kept") << QStringLiteral("„Zitat“") << QStringLiteral("„Zitat“");
}

void TstAnsi::editRefusesTyping()
{
    QFETCH(QString, Typed);
    QFETCH(QString, Shown);
    platform::TEdit Edit;
    Edit.show();
    TypeText(&Edit, Typed);
    QCOMPARE(Edit.text(), Shown);
    QVERIFY(platform::IsAnsiText(Edit.text()));
}

void TstAnsi::editRefusesPasteWithUnstorableCharacter()
{
    platform::TEdit Edit;
    Edit.setText(QStringLiteral("Name"));
    Edit.end(false);
    // Text inserted in one piece is refused as a whole: one Ł keeps out all seven characters, so
    // not even the space is added.
    Edit.insert(QStringLiteral(" Łukasz"));
    QCOMPARE(Edit.text(), QStringLiteral("Name"));
    Edit.insert(QStringLiteral(" Lukas"));
    QCOMPARE(Edit.text(), QStringLiteral("Name Lukas"));
}

QTEST_MAIN(TstAnsi)
#include "tst_ansi.moc"
