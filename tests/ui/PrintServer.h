#pragma once

// The private print server of a print test, started once for the whole test case.

#include "platform/Application.h"
#include "tests/support/PdfText.h"
#include "tests/support/cups/PrivateCups.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Starts the private server in Dir as the default destination, with the application title the
// error box shows. Returns why the test must be skipped (a tool is missing), otherwise an empty
// text; Cups is then the server, or null with Error saying why it did not start.
inline QString StartPrintServer(QTemporaryDir &Dir, std::unique_ptr<TPrivateCups> &Cups, QString &Error)
{
    if (const QString Missing = TPrivateCups::MissingTools(); !Missing.isEmpty())
        return Missing;
    if (const QStringList Missing = MissingPdfTools(); !Missing.isEmpty())
        return QStringLiteral("not installed: ") + Missing.join(QLatin1Char(' '));
    Cups = TPrivateCups::StartIn(Dir, true, Error);
    platform::SetApplicationTitle(QStringLiteral("Semtaro"));
    return {};
}
