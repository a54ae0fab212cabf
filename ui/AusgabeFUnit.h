// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DynaArray.h"
#include "output/ExportFile.h"
#include "output/ListOutput.h"
#include "platform/Form.h"
#include "schedule/ListSemester.h"

#include <QString>

#include <cstdint>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class QTextEdit;
class QWidget;

class TBitBtnXP;

// The output window: shows the evaluation list as rich text and prints it on the default printer.
// Created once at start-up and kept hidden until a command shows it modally. The view keeps its
// content, typed changes included, until the next listing replaces it.
class TAusgabeForm : public platform::TForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAusgabeForm)
public:
    TAusgabeForm();
    ~TAusgabeForm() override;

    // Controls, in their order of creation.
    QWidget *Panel1;
    TBitBtnXP *BitBtn1;
    TBitBtnXP *BitBtn2;
    QTextEdit *RichEdit1;
    TBitBtnXP *SaveBtn;

    // Replaces the view's content by Lines, one paragraph each: a line with attributes makes them
    // the insertion attributes first, a line without takes those in effect. Each line ends its
    // paragraph, so an empty paragraph follows the last one. Then shows the window modally and
    // returns when it is closed.
    void ShowList(const std::vector<TListLine> &Lines);
    // As ShowList(Lines), keeping the due entries the lines were made from and the name of their
    // semester ("WS 2026/2027") for "Speichern unter...".
    void ShowList(const std::vector<TListLine> &Lines, const std::vector<TDueEntry> &Entries,
                  const std::string &SemesterName);

    // "Drucken": prints the view's whole content, as it is now, as one job titled
    // "Evalutions-Liste" on the system's default printer, without a dialog. Throws EPrinterError
    // when there is no default printer or the job cannot be made.
    void BitBtn2Click();

    // "Speichern unter...": asks for a file, proposing "Evalutions-Liste <semester>.pdf" in the user's
    // documents folder, and saves there as SaveAs does, in the kind of the filter chosen, whose extension
    // a name without it gets. Nothing happens when the user cancels.
    void SaveBtnClick();
    // Saves the list in FileName: a name ending in ".csv" (in any case) gets the due entries as
    // semicolon-separated rows in UTF-8 with a byte-order mark, any other name the view as a PDF
    // file, page for page as "Drucken" prints it (ui/ListOutput.h). Written through the program's one safe
    // writer, so a failure leaves no partial file and the old one untouched; it throws ESaveError.
    void SaveAs(const QString &FileName);

private:
    // What the last ShowList was given besides the lines (empty after ShowList(Lines)).
    std::vector<TDueEntry> FEntries;
    std::string FSemesterName;

    void ShowModalWith(const std::vector<TListLine> &Lines);
};

// The one instance, set by the program while it runs (null before and after).
extern TAusgabeForm *AusgabeForm;

// The evaluation list of semester SemesterIndex (0 = "SS", 1 = "WS") of Year in the output window, as
// "Semester auflisten" shows it. Walks Profs, so its cursor variables move.
void ShowSemesterList(TDynaArray &Profs, std::int32_t SemesterIndex, std::int32_t Year);
