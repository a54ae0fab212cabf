// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/FachValues.h"
#include "platform/Form.h"
#include "schedule/LoadPlan.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QWidget;

class TBitBtnXP;

namespace platform {
class TEdit;
class TListView;
} // namespace platform

// The professor dialog: the name field and the subject table, the editing buffer of one professor.
// It never touches the model: the main window fills it before showing it and builds the professor
// from what it shows after it has closed. Its subject commands work on the table alone, through the
// subject dialog (FachForm). Created once at start-up and kept hidden until a command shows it
// modally; there is no way to cancel it.
class TProfForm : public platform::TForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TProfForm)
public:
    TProfForm();
    ~TProfForm() override;

    // Controls, in their order of creation. "Fach löschen" is the only Cancel button, so Escape
    // asks its question, wherever the focus is, and never closes the dialog.
    QLabel *Label1;
    platform::TEdit *Edit1;
    QWidget *Panel1;
    TBitBtnXP *NewBtn;
    TBitBtnXP *EditBtn;
    TBitBtnXP *DelBtn;
    platform::TListView *ListView1;
    QWidget *Panel2;
    TBitBtnXP *OkBtn;

    // The load of the 12 semesters from semester SemesterIndex of Year on that a subject of this
    // dialog is planned against, given the subjects of its other rows: set by the command that shows
    // the dialog (the model's subjects, those of the professor being edited replaced by Rows). Empty:
    // the rows alone.
    std::function<TPlanCounts(const std::vector<TFachValues> &Rows, std::int32_t SemesterIndex, std::int32_t Year)>
        Load;

    // Each time the dialog is shown, the focus goes to the name field.
    void FormShow();

    // "Neues Fach": presets the subject dialog (empty texts, "SS", the current year; the interval
    // keeps its last value), shows it and appends its subject as a new row.
    void NewBtnClick();
    // "Fach bearbeiten": with a row selected, fills the subject dialog from it, shows it and writes
    // the row again from what it shows; the row keeps its place.
    void EditBtnClick();
    // "Fach löschen": asks, and on Yes removes the selected row, if any.
    void DelBtnClick();
    void ListView1DblClick();

    // The table's rows as subject row cells, from first to last. An in-place edit of a caption that
    // is still open is taken over first.
    QList<QStringList> Rows();
    // Replaces all rows, with the table's redrawing suspended once for the whole refill.
    void SetRows(const QList<QStringList> &Rows);

protected:
    void showEvent(QShowEvent *Event) override;

private:
    // Shows the subject dialog with its load taken from every row but Editing (-1 for none).
    void ShowFachForm(int Editing);
};

// The one instance, set by the program while it runs (null before and after).
extern TProfForm *ProfForm;
