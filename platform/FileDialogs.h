// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform {

// The file dialogs of the program, with one seam for tests: a hook installed in their place answers
// instead of the user.

enum class TFileDialogKind
{
    Open,
    Save,
};

// What the user chose: the file and the filter that was selected; an empty FileName means cancelled.
struct TFileChoice
{
    QString FileName;
    QString Filter;
};

// Asks for a file to open or to save in, as QFileDialog does: Caption, the name (or folder) proposed,
// the filters offered, separated by ";;". The save dialog asks before replacing a file.
TFileChoice AskFileName(TFileDialogKind Kind, QWidget *Parent, const QString &Caption, const QString &Proposed,
                        const QString &Filters);

// Asks for a file to save in, as AskFileName does, and adds the extension of the filter chosen
// (WithFilterExtension), until Refusal says nothing against the name: what it says is shown in an error
// box, and the dialog opens again on the name refused, where the user was. Returns the name, or an
// empty one when the user cancelled.
QString AskSaveFileName(QWidget *Parent, const QString &Caption, const QString &Proposed, const QString &Filters,
                        const std::function<QString(const QString &FileName)> &Refusal);

using TFileDialogHook = std::function<TFileChoice(TFileDialogKind Kind, const QString &Caption, const QString &Proposed,
                                                  const QString &Filters)>;
// Installs Hook in place of the dialogs (an empty one puts them back); returns the hook installed before.
TFileDialogHook SetFileDialogHook(TFileDialogHook Hook);

// The extension a filter such as "CSV-Dateien (*.csv)" stands for (".csv"); empty when it names none.
QString FilterExtension(const QString &Filter);
// FileName with the extension of Filter added when it does not end in it: the filter chosen decides the
// kind of file, also for a name typed with another extension ("liste.txt" becomes "liste.txt.csv").
QString WithFilterExtension(const QString &FileName, const QString &Filter);

} // namespace platform
