// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DesktopEntry.h"

#include <QGuiApplication>

// Hands the compiled-in application id to Qt as the desktop file name.
QString DesktopEntryName()
{
    return QStringLiteral(SEMTARO_APP_ID);
}

void InstallDesktopEntryName()
{
    QGuiApplication::setDesktopFileName(DesktopEntryName());
}
