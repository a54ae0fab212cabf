#pragma once

#include "platform/Form.h"

// The subject dialog: name, abbreviation, start semester and year, interval.
// Created once at start-up and kept hidden until a command shows it modally.
class TFachForm : public platform::TForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFachForm)
public:
    TFachForm();
    ~TFachForm() override;
};

// The one instance, set by the program while it runs (null before and after).
extern TFachForm *FachForm;
