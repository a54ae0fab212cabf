#pragma once

#include "platform/Form.h"

// The professor dialog: name field and subject table, the editing buffer of one professor.
// Created once at start-up and kept hidden until a command shows it modally.
class TProfForm : public platform::TForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TProfForm)
public:
    TProfForm();
    ~TProfForm() override;
};

// The one instance, set by the program while it runs (null before and after).
extern TProfForm *ProfForm;
