// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DynaArray.h"
#include "model/FachValues.h"
#include "model/PlanCsvReader.h"
#include "model/PlanMerge.h"

#include <QString>

#include <cstddef>
#include <vector>

// The plan file of an import, read and checked the one way both faces read it: its bytes through the
// careful reader (a pipe or a device is refused, never waited on), parsed by ReadPlanCsv.
struct TImportFile
{
    // The professors the file holds, when it holds no error.
    std::vector<TProfValues> Profs;
    // Whether the file groups its rows by the professor's number (TPlanImport::Numbered).
    bool Numbered = false;
    // Empty when the file was read without an error; otherwise what the user is told (ui/ImportTexts.h):
    // why it could not be read, or its errors, the first ShownErrors of them.
    QString Error;
    // What the file holds that is taken as it is though unusual (ImportWarningsText); often empty.
    QString Warnings;
    // The reading was stopped by its progress function: nothing else holds.
    bool Cancelled = false;
};

TImportFile ReadImportFile(const QString &FileName, std::size_t ShownErrors, const TCsvProgress &Progress = {});

// The errors of FileName's merge into Profs that the data file could not take (MergeLimitErrors) in the
// words of ImportErrorsText; empty when it fits. A probe checks them as the import does.
QString MergeLimitText(const QString &FileName, const TDynaArray &Profs, const TPlanMerge &Merge,
                       std::size_t ShownErrors);
