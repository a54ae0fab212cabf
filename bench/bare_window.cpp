// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of bench_startup: a bare Qt window of the main window's size, nothing else, that ends
// its process once it has been painted for the first time. It links Qt's widgets alone, so a start of
// it costs what any Qt program's start costs.

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

class TBareWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *Event) override
    {
        QWidget::paintEvent(Event);
        if (!Painted)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        Painted = true;
    }

private:
    bool Painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication App(argc, argv);
    TBareWindow Window;
    Window.resize(854, 564);
    Window.show();
    return App.exec();
}
