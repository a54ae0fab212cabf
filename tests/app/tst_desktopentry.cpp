// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DesktopEntry.h"

#include <QtTest>

#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>

// The program names itself after its menu entry, the file the install puts among the applications:
// a Wayland compositor finds the entry, and with it the icon, by that name alone.
class TstDesktopEntry : public QObject
{
    Q_OBJECT

private slots:
    void applicationCarriesTheEntrysName();
};

void TstDesktopEntry::applicationCarriesTheEntrysName()
{
    const QFileInfo Entry(QStringLiteral(SEMTARO_DESKTOP_FILE));
    QVERIFY2(Entry.isFile(), qPrintable(Entry.filePath()));
    QCOMPARE(Entry.suffix(), QStringLiteral("desktop"));

    QVERIFY(QGuiApplication::desktopFileName().isEmpty());
    InstallDesktopEntryName();
    QCOMPARE(QGuiApplication::desktopFileName(), Entry.completeBaseName());

    // The entry's icon carries the same name, so the window shows the menu's icon.
    const QSettings Desktop(Entry.filePath(), QSettings::IniFormat);
    QCOMPARE(Desktop.value(QStringLiteral("Desktop Entry/Icon")).toString(), Entry.completeBaseName());
}

QTEST_MAIN(TstDesktopEntry)
#include "tst_desktopentry.moc"
