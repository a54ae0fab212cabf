// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/ImportFile.h"

#include "model/PlanCsv.h"
#include "output/ExportFile.h"
#include "output/ImportTexts.h"
#include "platform/ErrorText.h"

#include <QFileInfo>

#include <exception>
#include <string>

// Turns a plan file into professors or into a text for the user: the bytes are read, parsed by
// ReadPlanCsv, and its errors and warnings put into words. MergeLimitText words the errors of a
// later merge the same way.
TImportFile ReadImportFile(const QString &FileName, std::size_t ShownErrors, const TCsvProgress &Progress)
{
    TImportFile File;
    TPlanImport Import;
    {
        std::string Bytes;
        try {
            Bytes = ReadFileBytes(FileName);
        } catch (const std::exception &E) {
            // Only the reading is inside the try; what ReadPlanCsv throws goes to the caller.
            File.Error = ImportReadErrorText(FileName, platform::ExceptionText(E));
            return File;
        }
        Import = ReadPlanCsv(Bytes, Progress);
        // The file's bytes go before the caller makes records of what it holds.
    }
    File.Cancelled = Import.Cancelled;
    // One error is enough to leave Profs empty, so a faulty file is never taken in part.
    if (!Import.Errors.empty()) {
        File.Error = ImportErrorsText(QFileInfo(FileName).fileName(), Import.Errors, ShownErrors, Import.MoreErrors);
        return File;
    }
    File.Profs = std::move(Import.Profs);
    File.Numbered = Import.Numbered;
    File.Warnings = ImportWarningsText(Import.Warnings, ShownErrors, Import.MoreWarnings);
    return File;
}

QString MergeLimitText(const QString &FileName, const TDynaArray &Profs, const TPlanMerge &Merge,
                       std::size_t ShownErrors)
{
    const std::vector<TCsvError> Errors = MergeLimitErrors(Profs, Merge);
    if (Errors.empty())
        return {};
    return ImportErrorsText(QFileInfo(FileName).fileName(), Errors, ShownErrors);
}
