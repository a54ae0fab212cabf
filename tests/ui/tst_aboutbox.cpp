// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ButtonsXP.h"
#include "platform/Application.h"
#include "tests/support/HookGuards.h"
#include "tests/support/ShowActive.h"
#include "tests/support/WhenModal.h"
#include "ui/AboutBoxUnit.h"

#include <QtTest>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>

// The About box: the year in its copyright line, its keys and buttons, the web button's address,
// its panel and picture.

namespace {

using TUrlOpenerGuard = THookGuard<TUrlOpener, &SetUrlOpener>;

const QColor PanelColor(240, 202, 166);

platform::TClock YearClock(int Year)
{
    return [Year] { return platform::TDate{Year, 6, 15}; };
}

QByteArray CompiledPicture()
{
    QFile File(QStringLiteral(":/about.jpg"));
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// Opens the box modally, runs Act in it and closes it with OK if Act left it open; the result of
// ShowModal, or -1 when Act never ran.
int OpenAndClose(TAboutBox &Box, const std::function<void()> &Act)
{
    TWhenModal When(&Box, [&] {
        Act();
        if (Box.IsModalShowing() && Box.ModalResult() == platform::mrNone)
            Box.BitBtn1->click();
    });
    const int Result = Box.ShowModal();
    return When.Ran() ? Result : -1;
}

} // namespace

class TstAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void fillInYear_data();
    void fillInYear();
    void copyrightKeepsCreationYear_data();
    void copyrightKeepsCreationYear();
    void tabOrderFromWebButton();
    void keys_data();
    void keys();
    void panelAndPicture();
    void headingIsNarrow();
    void damagedPictureLeavesItOut_data();
    void damagedPictureLeavesItOut();
};

void TstAboutBox::fillInYear_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<int>("Year");
    QTest::addColumn<QString>("Expected");

    QTest::newRow("one placeholder") << "Copyright © XXXX Brenwick" << 2025 << "Copyright © 2025 Brenwick";
    QTest::newRow("only the first of two") << "XXXX bis XXXX" << 2031 << "2031 bis XXXX";
    QTest::newRow("first four of five X") << "(XXXXX)" << 1999 << "(1999X)";
    QTest::newRow("a shorter year takes its place") << "Jahr XXXX." << 987 << "Jahr 987.";
    QTest::newRow("three X are no placeholder") << "XXX Brenwick" << 2025 << "XXX Brenwick";
    QTest::newRow("lower case is no placeholder") << "xxxx" << 2025 << "xxxx";
    QTest::newRow("empty") << "" << 2025 << "";
}

void TstAboutBox::fillInYear()
{
    QFETCH(QString, Text);
    QFETCH(int, Year);
    QFETCH(QString, Expected);
    QCOMPARE(FillInYear(Text, Year), Expected);
}

void TstAboutBox::copyrightKeepsCreationYear_data()
{
    QTest::addColumn<int>("Year");
    QTest::newRow("2025") << 2025;
    QTest::newRow("2031") << 2031;
}

// The year is the clock's at creation, at every opening, even after the clock has moved on.
void TstAboutBox::copyrightKeepsCreationYear()
{
    QFETCH(int, Year);
    TClockGuard Clock(YearClock(Year));
    TAboutBox Box;
    const QString YearText = QString::number(Year);
    const QString Created = Box.Copyright->text();
    QCOMPARE(Created.count(YearText), 1);
    QVERIFY2(!Created.contains(QStringLiteral("XXXX")), qPrintable(Created));
    QVERIFY(Created.contains(QStringLiteral("Brenwick")));

    QString Shown;
    QCOMPARE(OpenAndClose(Box, [&] { Shown = Box.Copyright->text(); }), int(platform::mrOk));
    QCOMPARE(Shown, Created);

    TClockGuard Later(YearClock(Year + 7));
    QCOMPARE(platform::Today().Year, Year + 7);
    QCOMPARE(OpenAndClose(Box, [&] { Shown = Box.Copyright->text(); }), int(platform::mrOk));
    QCOMPARE(Shown, Created);
}

// The first opening has the focus on the web button; Tab goes to OK and back.
void TstAboutBox::tabOrderFromWebButton()
{
    TAboutBox Box;
    QList<QWidget *> Seen;
    const int Result = OpenAndClose(Box, [&] {
        Seen << Focused();
        QTest::keyClick(Focused(), Qt::Key_Tab);
        Seen << Focused();
        QTest::keyClick(Focused(), Qt::Key_Tab);
        Seen << Focused();
    });
    QCOMPARE(Result, int(platform::mrOk));
    const QList<QWidget *> Expected{Box.BitBtnXP1, Box.BitBtn1, Box.BitBtnXP1};
    QCOMPARE(Seen, Expected);
}

// Enter presses the focused button: the web button opens the configured address and the box
// stays; OK closes it. Escape does nothing, there being no Cancel button. The title bar closes it.
void TstAboutBox::keys_data()
{
    QTest::addColumn<bool>("OnOk");
    QTest::addColumn<int>("Key"); // 0: the title bar's close button
    QTest::addColumn<bool>("StaysOpen");
    QTest::addColumn<int>("Result");
    QTest::addColumn<QStringList>("Opened");

    const QStringList Site{QStringLiteral(SEMTARO_WEBSITE)};
    QTest::newRow("Enter on the web button") << false << int(Qt::Key_Return) << true << int(platform::mrOk) << Site;
    QTest::newRow("keypad Enter on the web button")
        << false << int(Qt::Key_Enter) << true << int(platform::mrOk) << Site;
    QTest::newRow("Enter on OK") << true << int(Qt::Key_Return) << false << int(platform::mrOk) << QStringList();
    QTest::newRow("Escape on the web button")
        << false << int(Qt::Key_Escape) << true << int(platform::mrOk) << QStringList();
    QTest::newRow("Escape on OK") << true << int(Qt::Key_Escape) << true << int(platform::mrOk) << QStringList();
    QTest::newRow("title bar") << false << 0 << false << int(platform::mrCancel) << QStringList();
}

void TstAboutBox::keys()
{
    QFETCH(bool, OnOk);
    QFETCH(int, Key);
    QFETCH(bool, StaysOpen);
    QFETCH(int, Result);
    QFETCH(QStringList, Opened);

    QStringList Urls;
    TUrlOpenerGuard Opener([&Urls](const QUrl &Url) { Urls << Url.toString(); });
    TAboutBox Box;
    QCOMPARE(Box.BitBtnXP1->text(), QStringLiteral(SEMTARO_WEBSITE));
    bool Open = false;
    QCOMPARE(OpenAndClose(Box,
                          [&] {
                              (OnOk ? Box.BitBtn1 : Box.BitBtnXP1)->setFocus();
                              if (Key)
                                  QTest::keyClick(Focused(), Qt::Key(Key));
                              else
                                  Box.close();
                              Open = Box.IsModalShowing() && Box.ModalResult() == platform::mrNone;
                          }),
             Result);
    QCOMPARE(Open, StaysOpen);
    QCOMPARE(Urls, Opened);
    QVERIFY(!Box.isVisible());
}

// The layout's sizes, the panel's colour where nothing covers it, and the picture in it.
void TstAboutBox::panelAndPicture()
{
    TAboutBox Box;
    // The picture costs a start nothing: it is decoded when the box is first shown.
    QVERIFY(Box.ProgramIcon->pixmap().isNull());
    QVERIFY(ShowActive(&Box));
    QCOMPARE(Box.windowTitle(), QStringLiteral("Info"));
    QCOMPARE(Box.size(), QSize(664, 453));
    QCOMPARE(Box.Panel1->size(), QSize(649, 385));
    QCOMPARE(Box.BitBtn1->size(), QSize(181, 37));
    QVERIFY(Box.BitBtn1->Default());
    QVERIFY(Box.BitBtn1->geometry().top() > Box.Panel1->geometry().bottom());
    QVERIFY(qAbs(Box.BitBtn1->geometry().center().x() - Box.width() / 2) <= 1);
    QVERIFY(qAbs(Box.Panel1->geometry().center().x() - Box.width() / 2) <= 1);
    const QList<std::pair<const char *, QWidget *>> OnPanel{
        {"ProgramIcon", Box.ProgramIcon}, {"ProductName", Box.ProductName}, {"Copyright", Box.Copyright},
        {"Comments", Box.Comments},       {"Label1", Box.Label1},           {"Label2", Box.Label2},
        {"Label3", Box.Label3},           {"BitBtnXP1", Box.BitBtnXP1}};
    for (const auto &[Name, Control] : OnPanel) {
        QCOMPARE(Control->parentWidget(), Box.Panel1);
        QVERIFY2(Box.Panel1->contentsRect().contains(Control->geometry()), Name);
        // Every text shows whole: a one-line label is as wide as its text, a wrapped one as high.
        if (auto *Label = qobject_cast<QLabel *>(Control); Label && !Label->text().isEmpty()) {
            if (Label->wordWrap())
                QVERIFY2(Label->heightForWidth(Label->width()) <= Label->height(), Name);
            else
                QVERIFY2(Label->sizeHint().width() <= Label->width(), Name);
        }
    }
    QVERIFY(Box.BitBtnXP1->sizeHint().width() <= Box.BitBtnXP1->width());

    const QImage Panel = Box.Panel1->grab().toImage();
    QCOMPARE(QColor(Panel.pixel(Panel.width() - 6, Panel.height() - 6)), PanelColor);
    // The edge: dark outside at the top left, light just inside it.
    QVERIFY(qGray(Panel.pixel(0, Panel.height() / 2)) < qGray(Panel.pixel(1, Panel.height() / 2)));

    QCOMPARE(Box.ProgramIcon->size(), QSize(306, 322));
    const QPixmap Picture = Box.ProgramIcon->pixmap();
    QVERIFY(!Picture.isNull());
    QCOMPARE(Picture.size(), QSize(306, 322));
    // The picture's margin melts into the panel.
    const QColor Corner = Picture.toImage().pixelColor(0, 0);
    QVERIFY2(qAbs(Corner.red() - 240) <= 3 && qAbs(Corner.green() - 202) <= 3 && qAbs(Corner.blue() - 166) <= 3,
             qPrintable(Corner.name()));
    Box.hide();
}

// A bold heading of 24-pixel characters in Arial Narrow or, through fontconfig, a narrow stand-in.
void TstAboutBox::headingIsNarrow()
{
    TAboutBox Box;
    const QFont Font = Box.ProductName->font();
    QCOMPARE(Font.pixelSize(), 24);
    QVERIFY(Font.bold());
    QCOMPARE(Box.ProductName->palette().color(QPalette::WindowText), QColor(Qt::black));
    const QStringList Families = QFontDatabase::families();
    if (!Families.contains(QStringLiteral("Arial Narrow")) &&
        !Families.contains(QStringLiteral("Liberation Sans Narrow")))
        QSKIP("no Arial Narrow and no Liberation Sans Narrow: fonts-liberation is not installed (scripts/setup)");
    const QString Family = QFontInfo(Font).family();
    QVERIFY2(Family.contains(QStringLiteral("Narrow")), qPrintable(Family));
}

void TstAboutBox::damagedPictureLeavesItOut_data()
{
    QTest::addColumn<QByteArray>("Jpeg");
    const QByteArray Good = CompiledPicture();
    QVERIFY(!Good.isEmpty());
    QTest::newRow("none") << QByteArray();
    QTest::newRow("cut in half") << Good.left(Good.size() / 2);
    QTest::newRow("not a JPEG") << QByteArray("GIF89a and more");
}

// A picture that cannot be decoded leaves the picture out and nothing else: the box still opens
// and closes. A good one brings it back.
void TstAboutBox::damagedPictureLeavesItOut()
{
    QFETCH(QByteArray, Jpeg);
    TAboutBox Box;
    Box.LoadPicture(Jpeg);
    QVERIFY(Box.ProgramIcon->pixmap().isNull());
    QCOMPARE(OpenAndClose(Box, [] {}), int(platform::mrOk));
    // Showing the box does not put the compiled-in picture over the one it was given.
    QVERIFY(Box.ProgramIcon->pixmap().isNull());

    Box.LoadPicture(CompiledPicture());
    QCOMPARE(Box.ProgramIcon->pixmap().size(), QSize(306, 322));
}

QTEST_MAIN(TstAboutBox)
#include "tst_aboutbox.moc"
