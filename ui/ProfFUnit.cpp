#include "ui/ProfFUnit.h"

TProfForm *ProfForm = nullptr;

TProfForm::TProfForm() : platform::TForm(Qt::Dialog)
{
    setWindowTitle(QStringLiteral("Professor bearbeiten"));
    setFixedSize(478, 313);
    SetCenterOnScreen(true);
}

TProfForm::~TProfForm() = default;
