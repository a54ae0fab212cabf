// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QPrinter;
class QTextDocument;

namespace platform {

// What became of a print job. Reason holds the print system's own words for a refusal.
struct TPrintResult
{
    enum TOutcome
    {
        Printed,    // handed over and, for a queue, accepted
        NotStarted, // no job could be begun (no temporary file, printer gone)
        Failed,     // begun, but a page or the end of the job failed
        Refused,    // handed over, and the queue refused it
    };
    TOutcome Outcome = Printed;
    QString Reason;
};

// Prints Doc as one job named Title on Printer, page after page. Printer is ready to print (a
// queue or a PDF file chosen, its resolution set); its margins become the unprintable edges the
// printer reports, so the text area is the printable area and the text starts at its top left
// corner. Doc is cloned and laid out afresh for the printer's page and resolution, so Doc and any
// view showing it stay as they are. ScreenDpi is the resolution of the screen Doc was made for: a
// default font sized in pixels is converted to points with it, or it would shrink to nothing at
// the printer's resolution.
TPrintResult PrintDocument(QPrinter &Printer, const QTextDocument &Doc, const QString &Title, int ScreenDpi);

// For a job just handed to a CUPS queue: the queue's reason for refusing it, or an empty string
// when it took the job. Qt hands the finished job to CUPS but drops the answer, so without this a
// refused job would look printed. Reads the status of the last CUPS request of this thread, so it
// must come right after the job, before any other printer query.
QString CupsJobRefusal();

} // namespace platform
