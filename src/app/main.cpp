#include "app/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    kz::MainWindow window;
    window.show();
    return app.exec();
}
