// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <clocale>
#include <cstring>

namespace {

QString Code(TLanguage Language)
{
    return Language == TLanguage::English ? QStringLiteral("en") : QStringLiteral("de");
}

// Whether the LC_MESSAGES locale now set speaks the language Prefix ("de", "en"). The C locale's
// messages are English.
bool MessagesSpeak(const char *Prefix)
{
    const char *Current = std::setlocale(LC_MESSAGES, nullptr);
    if (Current == nullptr)
        return false;
    if (std::strcmp(Prefix, "en") == 0 &&
        (std::strcmp(Current, "C") == 0 || std::strcmp(Current, "POSIX") == 0 || std::strncmp(Current, "C.", 2) == 0))
        return true;
    return std::strncmp(Current, Prefix, 2) == 0;
}

} // namespace

TLanguage ChooseLanguage(const QStringList &UiLanguages, const QString &Requested)
{
    if (Requested == QLatin1String("en"))
        return TLanguage::English;
    if (Requested == QLatin1String("de"))
        return TLanguage::German;
    // "en", "en-GB", "en_US": the language is what stands before the first separator.
    if (!UiLanguages.isEmpty() && UiLanguages.front()
                                          .section(QRegularExpression(QStringLiteral("[-_]")), 0, 0)
                                          .compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
        return TLanguage::English;
    return TLanguage::German;
}

bool InstallQtTranslation(QCoreApplication &App, TLanguage Language, const QString &Folder)
{
    // Qt's source texts are English: an English program needs none.
    if (Language == TLanguage::English)
        return false;
    auto *Translator = new QTranslator(&App);
    if (!Translator->load(QStringLiteral("qtbase_") + Code(Language), Folder)) {
        delete Translator;
        return false;
    }
    QCoreApplication::installTranslator(Translator);
    return true;
}

namespace {

// Installs the program's translation into Code, compiled in by app/CMakeLists.txt from
// translations/semtaro_<code>.ts; the one installed last is asked first.
bool InstallCompiledTranslation(QCoreApplication &App, const QString &Code)
{
    auto *Translator = new QTranslator(&App);
    if (!Translator->load(QStringLiteral(":/i18n/semtaro_") + Code)) {
        delete Translator;
        return false;
    }
    QCoreApplication::installTranslator(Translator);
    return true;
}

} // namespace

bool InstallProgramTranslation(QCoreApplication &App, TLanguage Language)
{
    // German's own plural forms, under any other language: a text with a count is written once, for
    // "%n Fächer", and the source text alone would say "1 Fächer".
    const bool German = InstallCompiledTranslation(App, Code(TLanguage::German));
    if (Language == TLanguage::German)
        return German;
    return InstallCompiledTranslation(App, Code(Language));
}

bool UseSystemMessagesIn(TLanguage Language)
{
    if (Language == TLanguage::English) {
        if (MessagesSpeak("en"))
            return true;
        return std::setlocale(LC_MESSAGES, "C.UTF-8") != nullptr;
    }
    if (MessagesSpeak("de"))
        return true;
    for (const char *Name : {"de_DE.UTF-8", "de_AT.UTF-8", "de_CH.UTF-8", "de_LU.UTF-8", "de_BE.UTF-8", "de_DE"})
        if (std::setlocale(LC_MESSAGES, Name) != nullptr)
            return true;
    return false;
}

TLanguage InstallLanguage(QCoreApplication &App, const QString &Requested)
{
    const TLanguage Language = ChooseLanguage(QLocale::system().uiLanguages(), Requested);
    InstallProgramTranslation(App, Language);
    InstallQtTranslation(App, Language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    UseSystemMessagesIn(Language);
    return Language;
}
