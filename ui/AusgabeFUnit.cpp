#include "ui/AusgabeFUnit.h"

TAusgabeForm *AusgabeForm = nullptr;

TAusgabeForm::TAusgabeForm() : platform::TForm(Qt::Window)
{
    setWindowTitle(QStringLiteral("Ausgabe"));
    resize(854, 564);
    move(203, 122);
}

TAusgabeForm::~TAusgabeForm() = default;

void TAusgabeForm::ShowList(const std::vector<TListLine> &)
{
    ShowModal();
}
