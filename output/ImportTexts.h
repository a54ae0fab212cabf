// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/PlanCsv.h"

#include <QString>

#include <cstddef>
#include <vector>

// What an import found, in words, for the window and the command line alike. The texts go through the
// translator installed: the window in English gets English, the command line gets the German source
// texts (with their plural forms) from the same functions.

// "Die Datei „plan.csv“ kann nicht gelesen werden: No such file or directory": FileName as the user
// named it, Cause in the system's words.
QString ImportReadErrorText(const QString &FileName, const QString &Cause);

// One error of an import file: "Zeile 14, Startjahr: „20x6“ ist keine Zahl". The column is the file's
// own header name, in every language.
QString CsvErrorText(const TCsvError &Error);

// The errors of the import file Name: a sentence that nothing was changed, then the first Shown errors,
// one a line, and how many more there are (More of them not even in Errors).
QString ImportErrorsText(const QString &Name, const std::vector<TCsvError> &Errors, std::size_t Shown,
                         std::size_t More = 0);

// What an import takes as it is though it is unusual (TPlanImport::Warnings): a sentence that says so,
// then the first Shown warnings, one a line, and how many more there are. Empty without warnings.
QString ImportWarningsText(const std::vector<TCsvError> &Warnings, std::size_t Shown, std::size_t More = 0);

// What the merge of the import file Name does: "Der Import aus „plan.csv“ fügt 1 Professor und
// 2 Fächer hinzu und ändert 1 Fach."
QString ImportSummary(const QString &Name, const TPlanMerge &Merge);
