// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Themes.h"

#include <QApplication>
#include <QStyle>

namespace platform {

namespace {

// Holds the program-wide switch for themed painting and tells by name whether the application's
// style is a theme.
bool AppThemed = true;

} // namespace

bool IsAppThemed()
{
    return AppThemed;
}

bool SetAppThemed(bool Themed)
{
    const bool Previous = AppThemed;
    AppThemed = Themed;
    return Previous;
}

bool IsThemeActive()
{
    const QStyle *Style = QApplication::style();
    // Without a style the answer is false.
    return Style && Style->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

} // namespace platform
