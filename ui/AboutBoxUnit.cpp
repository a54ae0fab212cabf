#include "ui/AboutBoxUnit.h"

TAboutBox *AboutBox = nullptr;

TAboutBox::TAboutBox() : platform::TForm(Qt::Dialog)
{
    setWindowTitle(QStringLiteral("Info"));
    setFixedSize(664, 453);
    SetCenterOnScreen(true);
}

TAboutBox::~TAboutBox() = default;
