// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/FachValues.h"

#include <QString>

#include <cstddef>
#include <vector>

// The plan file of an import, read and checked the one way both faces read it: its bytes through the
// careful reader (a pipe or a device is refused, never waited on), parsed by ReadPlanCsv.
struct TImportFile
{
    // The professors the file holds, when it holds no error.
    std::vector<TProfValues> Profs;
    // Empty when the file was read without an error; otherwise what the user is told (ui/ImportTexts.h):
    // why it could not be read, or its errors, the first ShownErrors of them.
    QString Error;
};

TImportFile ReadImportFile(const QString &FileName, std::size_t ShownErrors);
