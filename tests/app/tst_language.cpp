// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Language.h"
#include "app/MainUnit.h"
#include "controls/ButtonsXP.h"
#include "platform/FileDialogs.h"
#include "tests/support/MainFixture.h"

#include <QtTest>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <clocale>
#include <string>

// The program's language: Qt's own texts and the system's reasons in German, nothing failing where a
// translation or a locale is missing.

namespace {

// Puts the LC_MESSAGES locale back as it was, so that one test's language does not leak into the next.
class TMessagesLocaleGuard
{
public:
    // Passing nullptr only asks for the current locale. The answer is copied into a string because
    // a later setlocale call may overwrite the buffer it points to.
    TMessagesLocaleGuard() : FName(std::setlocale(LC_MESSAGES, nullptr)) {}
    ~TMessagesLocaleGuard() { std::setlocale(LC_MESSAGES, FName.c_str()); }
    TMessagesLocaleGuard(const TMessagesLocaleGuard &) = delete;
    TMessagesLocaleGuard &operator=(const TMessagesLocaleGuard &) = delete;

private:
    std::string FName;
};

// Sorted because the order of a box's buttons depends on the platform's style. The sort goes by
// character code, so "&" comes before letters: "&No", "&Yes", "Cancel".
QStringList ButtonTexts(const QList<QAbstractButton *> &Buttons)
{
    QStringList Texts;
    for (const QAbstractButton *Button : Buttons)
        Texts << Button->text();
    Texts.sort();
    return Texts;
}

// The box is built anew at each call and never shown, so its texts come from the translators
// installed at that moment.
QStringList QuestionBoxButtons()
{
    QMessageBox Box(QMessageBox::Question, QStringLiteral("Semtaro"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return ButtonTexts(Box.buttons());
}

QString QtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

} // namespace

class TstLanguage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, also after a failed or skipped
    // one, so no translator reaches the next test.
    void cleanup();
    void missingQtTranslationLeavesQtEnglish();
    void qtTranslationMakesQtsTextsGerman();
    void reasonsComeInGerman_data();
    void reasonsComeInGerman();
};

void TstLanguage::cleanup()
{
    // The translators belong to the application; deleting one uninstalls it.
    qDeleteAll(qApp->findChildren<QTranslator *>());
}

void TstLanguage::missingQtTranslationLeavesQtEnglish()
{
    // A fresh temporary folder holds no .qm file, so there is nothing to load.
    const QTemporaryDir Empty;
    QVERIFY(!InstallQtTranslation(*qApp, TLanguage::German, Empty.path()));
    QCOMPARE(QuestionBoxButtons(), (QStringList{"&No", "&Yes", "Cancel"}));
    // The failed attempt must not leave a translator object behind as a child of the application.
    QVERIFY(qApp->findChildren<QTranslator *>().isEmpty());
}

void TstLanguage::qtTranslationMakesQtsTextsGerman()
{
    if (!QFileInfo::exists(QtTranslationsFolder() + "/qtbase_de.qm"))
        QSKIP("qtbase_de.qm is not installed (Debian: qt6-translations-l10n)");
    QVERIFY(InstallQtTranslation(*qApp, TLanguage::German, QtTranslationsFolder()));
    QCOMPARE(QuestionBoxButtons(), (QStringList{"&Ja", "&Nein", "Abbrechen"}));

    QFileDialog Dialog(nullptr, QStringLiteral("Speichern unter"));
    // Only Qt's own dialog has child widgets; with a native one the search for the button box
    // below could find nothing.
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    const auto *Box = Dialog.findChild<QDialogButtonBox *>();
    QVERIFY(Box);
    QCOMPARE(ButtonTexts(Box->buttons()), (QStringList{"Abbrechen", "S&peichern"}));

    // English needs no translation of Qt's texts, which are English already.
    QVERIFY(!InstallQtTranslation(*qApp, TLanguage::English, QtTranslationsFolder()));
}

// Where the system's reason reaches the user: the import's read and the export's write, each on a
// path that names nothing and on a folder.
void TstLanguage::reasonsComeInGerman_data()
{
    QTest::addColumn<bool>("Import");
    QTest::addColumn<QString>("Name");
    // "%1" stands for the full path, known only once the fixture has made its temporary folder.
    QTest::addColumn<QString>("Expected");

    QTest::newRow("import of a missing file")
        << true << "fehlt.csv"
        << "Die Datei „%1“ kann nicht gelesen werden: Datei oder Verzeichnis nicht gefunden.";
    QTest::newRow("import of a folder") << true << "Ordner"
                                        << "Die Datei „%1“ kann nicht gelesen werden: Ist ein Verzeichnis.";
    QTest::newRow("export into a missing folder")
        << false << "fehlt/Plan.csv"
        << "Die Datei „%1“ kann nicht gespeichert werden: Datei oder Verzeichnis nicht gefunden.";
    QTest::newRow("export over a folder") << false << "Ordner.csv"
                                          << "Die Datei „%1“ kann nicht gespeichert werden: Ist ein Verzeichnis.";
}

void TstLanguage::reasonsComeInGerman()
{
    QFETCH(bool, Import);
    QFETCH(QString, Name);
    QFETCH(QString, Expected);

    // Must come before the setlocale call below, or it would save "C" instead of the locale found.
    // Its destructor also runs when QSKIP returns early.
    const TMessagesLocaleGuard Locale;
    // Starts from "C" so that German can come only from the call under test, not from the
    // environment the tests run in.
    std::setlocale(LC_MESSAGES, "C");
    if (!UseSystemMessagesIn(TLanguage::German))
        QSKIP("no German locale is installed (Debian: locales, de_DE.UTF-8)");

    TMainFixture F;
    TMainForm *Form = F.Create();
    QVERIFY(QDir(F.Dir.path()).mkdir("Ordner"));
    QVERIFY(QDir(F.Dir.path()).mkdir("Ordner.csv"));
    // This only joins the names and creates nothing, so "fehlt.csv" and the folder "fehlt" stay
    // missing.
    const QString Path = F.Dir.filePath(Name);
    // Answers the import's and the export's dialog alike with Path, so the click runs through
    // without waiting for a user.
    const TFileDialogGuard Dialog{
        [&Path](platform::TFileDialogKind, const QString &, const QString &, const QString &Filters) {
            return platform::TFileChoice{Path, Filters};
        }};
    (Import ? Form->ImportBtn : Form->ExportBtn)->click();
    // Compares the whole list, so a second error box would fail too. For "Ordner", the entry is
    // "Semtaro|Die Datei „", the path, then "“ kann nicht gelesen werden: Ist ein Verzeichnis."
    QCOMPARE(F.Errors, QStringList{"Semtaro|" + Expected.arg(Path)});
}

QTEST_MAIN(TstLanguage)
#include "tst_language.moc"
