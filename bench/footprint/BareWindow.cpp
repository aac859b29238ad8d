// The yardstick for the assistant's start-up and memory: a plain Qt main window of the same size,
// shown, with nothing in it. Says "set-up finished" once its event loop runs, and with
// --seconds N stays up N seconds and prints its resident memory.
#include "ResidentMemory.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("Stay up N s."),
                                     QStringLiteral("N"), QStringLiteral("0"));
    parser.addOption(seconds);
    parser.process(app);

    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("bare")));
    window.resize(1024, 720);
    window.show();
    QTimer::singleShot(0, [] { qInfo("set-up finished"); });
    QTimer::singleShot(parser.value(seconds).toInt() * 1000, [&app] {
        std::printf("bare window: resident memory %ld kB\n", kz::bench::residentKb());
        app.quit();
    });
    return app.exec();
}
