#pragma once

#include "platform/Form.h"

// The About box.
// Created once at start-up and kept hidden until a command shows it modally.
class TAboutBox : public platform::TForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAboutBox)
public:
    TAboutBox();
    ~TAboutBox() override;
};

// The one instance, set by the program while it runs (null before and after).
extern TAboutBox *AboutBox;
