#pragma once

#include "platform/Form.h"
#include "schedule/ListSemester.h"

#include <stdexcept>
#include <vector>

class QTextEdit;
class QWidget;

namespace platform {
class TButton;
}

// A print job that could not be started or handed to the system. Its message goes to the standard
// error box unchanged.
class EPrinterError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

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
    platform::TButton *BitBtn1;
    platform::TButton *BitBtn2;
    QTextEdit *RichEdit1;

    // Replaces the view's content by Lines, one paragraph each: a line with attributes makes them
    // the insertion attributes first, a line without takes those in effect. Each line ends its
    // paragraph, so an empty paragraph follows the last one. Then shows the window modally and
    // returns when it is closed.
    void ShowList(const std::vector<TListLine> &Lines);

    // "Drucken": prints the view's whole content, as it is now, as one job titled
    // "Evalutions-Liste" on the system's default printer, without a dialog. Throws EPrinterError
    // when there is no default printer or the job cannot be made.
    void BitBtn2Click();
};

// The one instance, set by the program while it runs (null before and after).
extern TAusgabeForm *AusgabeForm;
