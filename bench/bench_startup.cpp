// Start-up to the first drawn window, as a whole process, for timing from outside:
//
//   bench_startup semtaro DIR   the main window on DIR/options.dat, as the program starts it
//   bench_startup bare          a bare Qt window of the same size, the yardstick
//   bench_startup write DIR N   writes a data file of N professors of 10 subjects each into DIR
//
// Both windows end their process once they have been drawn for the first time. Time the first two
// side by side, alternating, with a tool that times whole commands (for instance hyperfine, or
// /usr/bin/time in a loop), under the same display.

#include "app/MainUnit.h"
#include "bench/ProfsFile.h"
#include "platform/Application.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Ends the event loop after the watched window's first paint has been handled.
class TQuitAfterPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(Watched, Event);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "write") == 0) {
        WriteProfsFile(std::string(argv[2]) + "/", std::atoi(argv[3]));
        return 0;
    }
    const bool Semtaro = argc == 3 && std::strcmp(argv[1], "semtaro") == 0;
    if (!Semtaro && !(argc == 2 && std::strcmp(argv[1], "bare") == 0)) {
        std::fprintf(stderr, "usage: %s semtaro DIR | bare | write DIR COUNT\n", argv[0]);
        return 2;
    }
    QApplication App(argc, argv);
    std::unique_ptr<QWidget> Window;
    if (Semtaro) {
        platform::SetExeFileName(std::string(argv[2]) + "/semtaro");
        Window = std::make_unique<TMainForm>();
    } else {
        Window = std::make_unique<QWidget>();
        Window->resize(854, 564);
    }
    TQuitAfterPaint Quit;
    Window->installEventFilter(&Quit);
    Window->show();
    return App.exec();
}
