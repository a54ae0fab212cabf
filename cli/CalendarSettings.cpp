// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CalendarSettings.h"

#include "datafile/DataPlace.h"
#include "platform/Application.h"
#include "platform/ErrorText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace {

// The first place among Files whose settings have Key gives its day; a bad value there is said and the
// next place asked.
void ReadDay(const std::vector<std::string> &Files, const QString &Key, TMonthDay &Day,
             std::vector<TCalendarSettings::TProblem> &Problems)
{
    // The order of Files is their precedence. When no place has a valid day, Day keeps the value
    // the caller gave it.
    for (const std::string &File : Files) {
        const QString Path = platform::QtPath(File);
        if (!QFileInfo::exists(Path))
            continue;
        const QSettings Settings(Path, QSettings::IniFormat);
        const QVariant Value = Settings.value(QStringLiteral("Kalender/") + Key);
        // A missing key is normal and goes unreported, unlike a value that cannot be read.
        if (!Value.isValid())
            continue;
        if (const std::optional<TMonthDay> Parsed = ParseMonthDay(Value.toString().toStdString())) {
            Day = *Parsed;
            // Later places are not looked at any more, so a bad value there is not reported. With
            // a bad day in the first file and a good one in the second, the second's is used and
            // one problem is noted.
            return;
        }
        Problems.push_back({File, Key, Value.toString()});
    }
}

} // namespace

QStringList TCalendarSettings::ProblemTexts() const
{
    QStringList Texts;
    // Both texts go in by one call of arg, so a percent sign in a value or path is not taken for a
    // placeholder.
    for (const TProblem &Problem : Problems)
        Texts << QCoreApplication::translate("CalendarSettings",
                                             "%1 in %2 ist kein Tag (MM-TT) jedes Jahres und wird nicht beachtet.")
                     .arg(platform::Quoted(Problem.Key + '=' + Problem.Value),
                          platform::Quoted(platform::QtPath(Problem.File)));
    return Texts;
}

TCalendarSettings ReadCalendarSettings()
{
    // The user's file stands first and so wins over the machine's.
    std::vector<std::string> Files{UserSettingsFile()};
    for (std::string &Machine : MachineSettingsFiles())
        Files.push_back(std::move(Machine));
    TCalendarSettings Settings;
    // Each day is looked up on its own: summer may come from the user's file and winter from a
    // machine's. Problems of both gather in one list, summer's first.
    ReadDay(Files, QStringLiteral("Sommersemester"), Settings.Starts.Summer, Settings.Problems);
    ReadDay(Files, QStringLiteral("Wintersemester"), Settings.Starts.Winter, Settings.Problems);
    return Settings;
}
