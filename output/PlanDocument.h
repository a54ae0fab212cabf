// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DynaArray.h"
#include "output/PlanChartState.h"

#include <QDate>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QPaintDevice;

// The plan for the faculty board: an A4 document in German, as the evaluation list is, for the window
// ("Drucken", "Speichern unter..." of "Planung...") and the command line (plan --pdf, --drucken) alike.
// A title naming the first and the last semester, when and from which data file it was made, the chart
// as vector graphics, then one section per semester with its due evaluations in the order of its
// evaluation list, and "Seite 2 von 5" at each page's foot.

// One semester's section: "SS 2027", "3 Evaluationen fällig", one line per due evaluation.
struct TPlanSection
{
    QString Heading;
    QString Count;
    QStringList Lines;
};

// What the document shows, before it is laid out on pages.
struct TPlanDocument
{
    QString Title;
    QString Made;
    TPlanChartState Chart; // its Rect is set by the layout
    std::vector<TPlanSection> Sections;
};

// The document of Profs (TProfRec) for Count semesters from semester SemesterIndex (0 or 1) of Year on,
// made on Made from the data file DataFile (its name alone is shown).
TPlanDocument MakePlanDocument(const TDynaArray &Profs, std::int32_t SemesterIndex, std::int32_t Year,
                               std::size_t Count, const QString &DataFile, const QDate &Made);

// One thing placed on a page, in points from the page's top left corner.
struct TPlacedItem
{
    enum TKind
    {
        Title,
        Made,
        Chart,
        Heading,
        Count,
        Line,
        Footer,
    };
    TKind Kind;
    QRectF Box;
    QString Text;
};
using TPlacedPage = std::vector<TPlacedItem>;

// The document laid out on pages of PageSize points with Margin points all round, its text measured
// for Device: the title, the date and the chart on the first page, then the sections. A section that
// fits on a page never starts on one it does not fit on; a longer one starts where its heading and two
// lines fit, and goes on over the next pages. Each page ends with its footer "Seite N von M".
std::vector<TPlacedPage> LayOutPlanDocument(const TPlanDocument &Doc, const QSizeF &PageSize, double Margin,
                                            QPaintDevice &Device);

// The bytes of the document as an A4 PDF file, drawn as vectors. Throws EPdfError (output/ListOutput.h).
std::string PlanDocumentPdf(const TPlanDocument &Doc);
// Saves PlanDocumentPdf in FileName through the program's one safe writer; throws ESaveError.
void SavePlanDocumentPdf(const QString &FileName, const TPlanDocument &Doc);
// Prints the document as one job titled with its title on the default printer, without a dialog; throws
// EPrinterError as PrintList does.
void PrintPlanDocument(const TPlanDocument &Doc);
