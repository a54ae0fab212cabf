// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's language: which one, and the translators and system messages that make every screen
// speak it. German is the program's own language; its texts are the source texts.

#include <QString>
#include <QStringList>

class QCoreApplication;

enum class TLanguage
{
    German,
    English
};

// Requested ("de" or "en", the value of --sprache) when given, else English when the desktop's first UI language (as
// QLocale::uiLanguages lists them) is English, else German: the program stays German unless asked.
TLanguage ChooseLanguage(const QStringList &UiLanguages, const QString &Requested);

// Loads Qt's own translation of its texts (buttons, file dialog, print progress) for Language from
// Folder and installs it in App, which owns it; false when there is none, which leaves Qt's texts as
// they were.
bool InstallQtTranslation(QCoreApplication &App, TLanguage Language, const QString &Folder);

// Installs the translation of the program's own texts into Language, compiled into the program: for
// German, whose texts are the source texts, only their plural forms ("1 Fach", "2 Fächer"); for
// another language those and its own over them. False when the one for Language cannot be loaded.
bool InstallProgramTranslation(QCoreApplication &App, TLanguage Language);

// Makes the system's messages (strerror, which the data file's errors and the exports' reasons
// show) speak Language when a locale of that language is installed; otherwise they stay as the
// user's locale gives them. Returns whether they speak it now.
bool UseSystemMessagesIn(TLanguage Language);

// Chooses the language (see ChooseLanguage) and installs everything it needs; call once, right after
// the application object is made and before any window or message exists. Nothing missing fails:
// without a translation the program keeps its German texts.
TLanguage InstallLanguage(QCoreApplication &App, const QString &Requested);
