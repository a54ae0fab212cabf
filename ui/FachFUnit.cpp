#include "ui/FachFUnit.h"

TFachForm *FachForm = nullptr;

TFachForm::TFachForm() : platform::TForm(Qt::Dialog)
{
    setWindowTitle(QStringLiteral("Fach bearbeiten"));
    setFixedSize(483, 213);
    SetCenterOnScreen(true);
}

TFachForm::~TFachForm() = default;
