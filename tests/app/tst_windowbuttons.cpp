// SPDX-License-Identifier: GPL-3.0-or-later
// Every push button of every window: the caption its window gives, the kind or picture it shows,
// and the roles and result that come with them.

#include "controls/ButtonsXP.h"
#include "controls/Pictures.h"
#include "tests/support/MainFixture.h"
#include "ui/AboutBoxUnit.h"
#include "ui/AusgabeFUnit.h"
#include "ui/FachFUnit.h"
#include "ui/PlanFUnit.h"
#include "ui/ProfFUnit.h"
#include "ui/VersionenFUnit.h"

#include <QtTest>

#include <map>

// Builds the windows of the program once and checks the push buttons found in them against fixed
// expectations. initTestCase creates the windows and files each button to be checked in Buttons
// under a name made of window and member; the tests then look buttons up by that name instead of
// walking the windows. button compares one button for each row of button_data, and
// everyButtonIsAPictureButton takes the entries that have no row there, then sweeps all the
// windows for push buttons of another class. Both tests only read the shared windows, so neither
// depends on the other having run.
class TestWindowButtons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void button_data();
    void button();
    void everyButtonIsAPictureButton();

private:
    // These pointers own the windows, apart from the main window and its window of earlier
    // versions, which are reached through Main.
    std::unique_ptr<TMainFixture> Main;
    std::unique_ptr<TProfForm> Prof;
    std::unique_ptr<TFachForm> Fach;
    std::unique_ptr<TAusgabeForm> Ausgabe;
    std::unique_ptr<TAboutBox> About;
    std::unique_ptr<TPlanForm> Plan;
    // Borrowed pointers, valid only while the windows above live. The key, such as "prof OkBtn",
    // is also the value of the "name" column in button_data.
    std::map<QString, TBitBtnXP *> Buttons;
};

void TestWindowButtons::initTestCase()
{
    Main = std::make_unique<TMainFixture>();
    // The form stays with the fixture; this pointer only serves to fill the map.
    TMainForm *Form = Main->Create();
    Prof = std::make_unique<TProfForm>();
    Fach = std::make_unique<TFachForm>();
    Ausgabe = std::make_unique<TAusgabeForm>();
    About = std::make_unique<TAboutBox>();
    Plan = std::make_unique<TPlanForm>();
    Buttons = {
        {"main NewBtn", Form->NewBtn},         {"main EditBtn", Form->EditBtn},
        {"main DelBtn", Form->DelBtn},         {"main ListBtn", Form->ListBtn},
        {"main EndeBtn", Form->EndeBtn},       {"main AboutBtn", Form->AboutBtn},
        {"prof NewBtn", Prof->NewBtn},         {"prof EditBtn", Prof->EditBtn},
        {"prof DelBtn", Prof->DelBtn},         {"prof OkBtn", Prof->OkBtn},
        {"fach OkBtn", Fach->OkBtn},           {"ausgabe BitBtn1", Ausgabe->BitBtn1},
        {"ausgabe BitBtn2", Ausgabe->BitBtn2}, {"ausgabe SaveBtn", Ausgabe->SaveBtn},
        {"about BitBtnXP1", About->BitBtnXP1}, {"about BitBtn1", About->BitBtn1},
        {"main ImportBtn", Form->ImportBtn},   {"main ExportBtn", Form->ExportBtn},
        {"main PlanBtn", Form->PlanBtn},       {"plan ListBtn", Plan->ListBtn},
        {"plan CloseBtn", Plan->CloseBtn},
    };
    // The window of earlier versions, which the main window makes at its first use.
    TVersionenForm *Versionen = Form->VersionenForm();
    // insert leaves an existing key as it is, so these names must differ from those above or the
    // new button would be dropped silently.
    Buttons.insert({{"main VersionenBtn", Form->VersionenBtn},
                    {"versions RestoreBtn", Versionen->RestoreBtn},
                    {"versions CloseBtn", Versionen->CloseBtn}});
}

void TestWindowButtons::cleanupTestCase()
{
    // The windows go in the reverse order of their creation, the fixture with the main window
    // last. From here on the pointers in Buttons are dead, which does no harm because Qt Test
    // calls this slot after the last test.
    Plan.reset();
    About.reset();
    Ausgabe.reset();
    Fach.reset();
    Prof.reset();
    Main.reset();
}

void TestWindowButtons::button_data()
{
    // Each row streams its values in the order of these columns, and the types must match: the
    // kind is therefore cast to int, while plain literals are turned into QString by Qt Test.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("picture"); // its own picture; empty: the kind's
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<bool>("isCancel");
    QTest::addColumn<int>("result");

    // Fills the picture column of the rows whose image comes from their kind; button() then asks
    // KindBitmap instead of ResourcePicture.
    const QString Kinds;
    QTest::newRow("Neuer Professor: own picture")
        << "main NewBtn"
        << "Neuer Professor" << int(bkCustom) << "NEWPROF" << false << false << 0;
    QTest::newRow("Professor bearbeiten: Retry")
        << "main EditBtn"
        << "Professor bearbeiten" << int(bkRetry) << Kinds << false << false << 4;
    // The Cancel role and the result 2 come with the kind here, although the button deletes.
    // Compare "prof DelBtn" below: a custom kind with the role set on its own, so its result stays
    // 0.
    QTest::newRow("Professor löschen: Cancel") << "main DelBtn"
                                               << "Professor löschen" << int(bkCancel) << Kinds << false << true << 2;
    QTest::newRow("Semester auflisten: All") << "main ListBtn"
                                             << "Semester auflisten" << int(bkAll) << Kinds << false << false << 8;
    QTest::newRow("Beenden: Cancel") << "main EndeBtn"
                                     << "Beenden" << int(bkCancel) << Kinds << false << true << 2;
    // A kind of its own does not imply a result: Help gives 0, just as the custom buttons do.
    QTest::newRow("Über das Programm...: Help")
        << "main AboutBtn"
        << "Über das Programm..." << int(bkHelp) << Kinds << false << false << 0;
    QTest::newRow("Neues Fach: the picture of Neuer Professor")
        << "prof NewBtn"
        << "Neues Fach" << int(bkCustom) << "NEWPROF" << false << false << 0;
    QTest::newRow("Fach bearbeiten") << "prof EditBtn"
                                     << "Fach bearbeiten" << int(bkCustom) << "EDITFACH" << false << false << 0;
    QTest::newRow("Fach löschen: Cancel set by hand")
        << "prof DelBtn"
        << "Fach löschen" << int(bkCustom) << "DELFACH" << false << true << 0;
    QTest::newRow("professor dialog: OK") << "prof OkBtn"
                                          << "OK" << int(bkOK) << Kinds << true << false << 1;
    QTest::newRow("subject dialog: OK") << "fach OkBtn"
                                        << "OK" << int(bkOK) << Kinds << true << false << 1;
    QTest::newRow("output window: OK") << "ausgabe BitBtn1"
                                       << "OK" << int(bkOK) << Kinds << true << false << 1;
    QTest::newRow("Drucken: the printer") << "ausgabe BitBtn2"
                                          << "Drucken" << int(bkCustom) << "PRINTER" << false << false << 0;
    QTest::newRow("About box: OK") << "about BitBtn1"
                                   << "OK" << int(bkOK) << Kinds << true << false << 1;
    // Only the picture is that of All. The "main ListBtn" row has the real kind, with result 8 and
    // no Default; this one is custom, so it has result 0 and is Default.
    QTest::newRow("plan window: Auflisten, Default, the picture of All")
        << "plan ListBtn"
        << "Auflisten" << int(bkCustom) << "BBALLX" << true << false << 0;
    QTest::newRow("plan window: Schließen, Cancel") << "plan CloseBtn"
                                                    << "Schließen" << int(bkCancel) << Kinds << false << true << 2;
    QTest::newRow("earlier versions: Wiederherstellen, the picture of Frühere Stände")
        << "versions RestoreBtn"
        << "Wiederherstellen" << int(bkCustom) << "VERSIONEN" << false << false << 0;
    QTest::newRow("earlier versions: Schließen, Cancel") << "versions CloseBtn"
                                                         << "Schließen" << int(bkCancel) << Kinds << false << true << 2;
}

void TestWindowButtons::button()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, kind);
    QFETCH(QString, picture);
    QFETCH(bool, isDefault);
    QFETCH(bool, isCancel);
    QFETCH(int, result);
    // at() throws for a name missing from the map, where operator[] would add a null pointer and
    // the next line would use it.
    TBitBtnXP *Button = Buttons.at(name);
    QCOMPARE(Button->Caption(), caption);
    QCOMPARE(int(Button->Kind()), kind);
    QCOMPARE(Button->Default(), isDefault);
    QCOMPARE(Button->Cancel(), isCancel);
    QCOMPARE(Button->ModalResult(), result);
    // Each custom row names a picture, so KindBitmap is asked only for the standard kinds. For
    // "main EditBtn" the column is empty and the image is that of bkRetry; for "prof DelBtn" it is
    // DELFACH.
    const QImage Expected =
        picture.isEmpty() ? KindBitmap(static_cast<TBitBtnXPKind>(kind)).Image() : ResourcePicture(picture).Image();
    // Two null images compare as equal, so a picture that could not be loaded on either side would
    // pass the next comparison without this check.
    QVERIFY(!Expected.isNull());
    QCOMPARE(Button->Glyph().Image(), Expected);
    QCOMPARE(Button->NumGlyphs(), 2);
}

void TestWindowButtons::everyButtonIsAPictureButton()
{
    // The web button carries the address as its caption and the globe.
    TBitBtnXP *Web = Buttons.at("about BitBtnXP1");
    // Only the start is compared, so the address itself can change without touching the test.
    QVERIFY(Web->Caption().startsWith("http"));
    QCOMPARE(Web->Glyph().Image(), ResourcePicture("WEBSITE").Image());
    // The save button carries its caption alone; the import, export and plan buttons their own pictures,
    // the earlier versions' button its picture alone. None has a role.
    const std::map<QString, std::pair<QString, QString>> Plain{
        {"ausgabe SaveBtn", {QStringLiteral("Speichern unter..."), QString()}},
        {"main ImportBtn", {QStringLiteral("Importieren..."), QStringLiteral("IMPORT")}},
        {"main ExportBtn", {QStringLiteral("Exportieren..."), QStringLiteral("EXPORT")}},
        {"main PlanBtn", {QStringLiteral("Planung..."), QStringLiteral("PLANUNG")}},
        {"main VersionenBtn", {QString(), QStringLiteral("VERSIONEN")}}};
    // A failed check leaves the whole method, so the entries after it and the sweep below are then
    // not reached.
    for (const auto &[Name, Expected] : Plain) {
        const auto &[Caption, Picture] = Expected;
        TBitBtnXP *Button = Buttons.at(Name);
        QCOMPARE(Button->Caption(), Caption);
        // An empty picture means no glyph at all here, unlike in button(), where it means the
        // picture of the kind.
        if (Picture.isEmpty()) {
            QVERIFY(Button->Glyph().Empty());
        } else {
            // Guards the comparison below, which would also hold if the resource and the glyph
            // were both empty.
            QVERIFY(!ResourcePicture(Picture).Empty());
            QCOMPARE(Button->Glyph().Image(), ResourcePicture(Picture).Image());
        }
        QCOMPARE(int(Button->Kind()), int(bkCustom));
        QVERIFY(!Button->Default() && !Button->Cancel());
        QCOMPARE(Button->ModalResult(), int(platform::mrNone));
    }
    // Without a caption, its words are its tip and its name.
    TBitBtnXP *Versionen = Buttons.at("main VersionenBtn");
    QCOMPARE(Versionen->toolTip(), QStringLiteral("Frühere Stände..."));
    QCOMPARE(Versionen->accessibleName(), QStringLiteral("Frühere Stände..."));

    // No push button of any window is anything else.
    for (QWidget *Window : std::initializer_list<QWidget *>{Main->Form.get(), Prof.get(), Fach.get(), Ausgabe.get(),
                                                            About.get(), Plan.get(), Main->Form->VersionenForm()}) {
        // findChildren searches the whole tree below each window, so buttons inside panels are
        // found too. Only the class is checked here: captions and pictures are compared just for
        // the buttons listed in Buttons. On failure the text of the button tells which one it was.
        for (QPushButton *Push : Window->findChildren<QPushButton *>())
            QVERIFY2(qobject_cast<TBitBtnXP *>(Push), qPrintable(Push->text()));
    }
}

// Creates the QApplication before the test object, as the widgets made in initTestCase need one.
// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestWindowButtons)
#include "tst_windowbuttons.moc"
