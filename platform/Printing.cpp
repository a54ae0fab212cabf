// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Printing.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <cups/cups.h>
#include <dlfcn.h>

#include <memory>
#include <utility>

namespace platform {

namespace {

// The page loop: each page draws the part of the laid-out document that falls on it.
bool PaintPages(QPainter &Painter, QPrinter &Printer, QTextDocument &Doc, const QSizeF &PageSize)
{
    QAbstractTextDocumentLayout::PaintContext Context;
    Context.palette.setColor(QPalette::Text, Qt::black);
    const int Pages = Doc.pageCount();
    for (int Page = 0; Page < Pages; ++Page) {
        if (Page > 0 && !Printer.newPage())
            return false;
        const QRectF View(0, Page * PageSize.height(), PageSize.width(), PageSize.height());
        Painter.save();
        Painter.translate(0, -View.top());
        Painter.setClipRect(View);
        Context.clip = View;
        Doc.documentLayout()->draw(&Painter, Context);
        Painter.restore();
    }
    return true;
}

} // namespace

TPrintResult PrintDocument(QPrinter &Printer, const QTextDocument &Doc, const QString &Title, int ScreenDpi)
{
    Printer.setDocName(Title);
    // Qt refuses margins smaller than the unprintable edges and would keep its own defaults, so
    // the smallest it accepts are set; painter coordinates then start at the printable area.
    Printer.setFullPage(false);
    const QPageLayout Layout = Printer.pageLayout();
    Printer.setPageMargins(Layout.minimumMargins(), Layout.units());

    const std::unique_ptr<QTextDocument> Copy(Doc.clone());
    Copy->documentLayout()->setPaintDevice(&Printer);
    Copy->setDocumentMargin(0);
    QFont DefaultFont = Copy->defaultFont();
    if (DefaultFont.pixelSize() > 0) {
        DefaultFont.setPointSizeF(DefaultFont.pixelSize() * 72.0 / ScreenDpi);
        Copy->setDefaultFont(DefaultFont);
    }
    const QRectF Body = Printer.pageRect(QPrinter::DevicePixel);
    const QSizeF PageSize(Body.width(), Body.height());
    Copy->setPageSize(PageSize);

    QPainter Painter;
    if (!Painter.begin(&Printer))
        return {TPrintResult::NotStarted, {}};
    if (!PaintPages(Painter, Printer, *Copy, PageSize)) {
        Printer.abort();
        Painter.end();
        return {TPrintResult::Failed, {}};
    }
    if (!Painter.end() || Printer.printerState() == QPrinter::Error)
        return {TPrintResult::Failed, {}};
    // Only a job for a queue goes through CUPS; a PDF file is done when it is written.
    if (Printer.outputFormat() == QPrinter::NativeFormat) {
        if (QString Refusal = CupsJobRefusal(); !Refusal.isEmpty())
            return {TPrintResult::Refused, std::move(Refusal)};
    }
    return {};
}

QString CupsJobRefusal()
{
    // The program does not link CUPS: its library and the score of libraries it needs would be loaded
    // at every start, only to be asked this after a print. A job for a queue goes through Qt's CUPS
    // printing plugin, which has the library loaded; when it is not loaded, no job went to CUPS.
    void *const Cups = ::dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!Cups)
        return {};
    const auto LastError = reinterpret_cast<decltype(&cupsLastError)>(::dlsym(Cups, "cupsLastError"));
    const auto LastErrorString = reinterpret_cast<decltype(&cupsLastErrorString)>(::dlsym(Cups, "cupsLastErrorString"));
    const auto ErrorString = reinterpret_cast<decltype(&ippErrorString)>(::dlsym(Cups, "ippErrorString"));
    QString Refusal;
    if (LastError && LastErrorString && ErrorString) {
        const ipp_status_t Status = LastError();
        // Status codes from 0x0400 on are client and server errors, and CUPS's own internal ones.
        if (Status >= IPP_STATUS_ERROR_BAD_REQUEST) {
            const char *Text = LastErrorString();
            Refusal = QString::fromUtf8(Text && *Text ? Text : ErrorString(Status));
        }
    }
    ::dlclose(Cups);
    return Refusal;
}

} // namespace platform
