// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/ImportFile.h"

#include "model/PlanCsv.h"
#include "output/ExportFile.h"
#include "output/ImportTexts.h"
#include "platform/ErrorText.h"

#include <QFileInfo>

#include <exception>
#include <string>

TImportFile ReadImportFile(const QString &FileName, std::size_t ShownErrors)
{
    TImportFile File;
    std::string Bytes;
    try {
        Bytes = ReadFileBytes(FileName);
    } catch (const std::exception &E) {
        File.Error = ImportReadErrorText(FileName, platform::ExceptionText(E));
        return File;
    }
    TPlanImport Import = ReadPlanCsv(Bytes);
    if (!Import.Errors.empty())
        File.Error = ImportErrorsText(QFileInfo(FileName).fileName(), Import.Errors, ShownErrors);
    else
        File.Profs = std::move(Import.Profs);
    return File;
}
