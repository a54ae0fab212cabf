#pragma once

#include "platform/Form.h"
#include "schedule/ListSemester.h"

#include <vector>

// The output window: shows the evaluation list as rich text and prints it.
// Created once at start-up and kept hidden until a command shows it modally.
class TAusgabeForm : public platform::TForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAusgabeForm)
public:
    TAusgabeForm();
    ~TAusgabeForm() override;

    // Replaces the window's content with Lines and shows it modally; returns when it is closed.
    void ShowList(const std::vector<TListLine> &Lines);
};

// The one instance, set by the program while it runs (null before and after).
extern TAusgabeForm *AusgabeForm;
