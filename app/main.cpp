#include "app/MainUnit.h"
#include "platform/Application.h"
#include "platform/MessageBoxes.h"
#include "ui/AboutBoxUnit.h"
#include "ui/AusgabeFUnit.h"
#include "ui/FachFUnit.h"
#include "ui/ProfFUnit.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Semtaro"));
    platform::SetApplicationTitle(QStringLiteral("Semtaro"));
    platform::InstallSystemMessageBox();

    int Result = 0;
    {
        // Created in this order, each once; the main window's creation loads the data file, so it
        // runs before the other windows exist. They are destroyed in the reverse order.
        auto Main = std::make_unique<TMainForm>();
        MainForm = Main.get();
        auto Prof = std::make_unique<TProfForm>();
        ProfForm = Prof.get();
        auto Fach = std::make_unique<TFachForm>();
        FachForm = Fach.get();
        auto Ausgabe = std::make_unique<TAusgabeForm>();
        AusgabeForm = Ausgabe.get();
        auto About = std::make_unique<TAboutBox>();
        AboutBox = About.get();

        Main->setAttribute(Qt::WA_QuitOnClose, true);
        Main->show();
        Result = App.exec();

        AboutBox = nullptr;
        AusgabeForm = nullptr;
        FachForm = nullptr;
        ProfForm = nullptr;
        MainForm = nullptr;
    }
    return Result;
}
