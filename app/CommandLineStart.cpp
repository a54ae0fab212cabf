// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLineStart.h"

#include "app/Language.h"
#include "cli/CommandContext.h"
#include "platform/Application.h"

#include <QGuiApplication>

namespace {

// Qt's own notes (a missing runtime folder and the like) are not the command's output.
void QuietMessages(QtMsgType Type, const QMessageLogContext &, const QString &Message)
{
    if (Type == QtCriticalMsg || Type == QtFatalMsg)
        WriteText(stderr, Message + '\n');
}

} // namespace

int RunCommandLine(int argc, char **argv, const TCommandLine &Line)
{
    // Nothing is shown: the list is laid out for PDF and printing on the offscreen platform, which
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QGuiApplication App(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Semtaro"));
    QCoreApplication::setApplicationVersion(platform::ApplicationVersion());
    // The command line speaks German: only German's plural forms are installed.
    InstallProgramTranslation(App, TLanguage::German);
    return Line.Run(stdout, stderr);
}
