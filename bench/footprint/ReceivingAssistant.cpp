// The assistant's main window as an engineer runs it: English texts, Start pressed, frames
// arriving on COM1 of the given program folder (pin it to kzsim's pty in Initial/Ports.ini).
// After --seconds N it prints its resident memory and what the operation tab shows.
#include "ResidentMemory.h"

#include "app/MainWindow.h"
#include "link/QtSerialPort.h"
#include "settings/AppFolders.h"
#include "ui/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Program folder."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("Receive N s."),
                                     QStringLiteral("N"), QStringLiteral("10"));
    parser.addOption(home);
    parser.addOption(seconds);
    parser.process(app);

    const auto folders = kz::AppFolders::fromProgramFolder(parser.value(home));
    kz::DialogPrompts prompts;
    kz::MainWindow window(folders, new kz::QtSerialPort(folders.programFolder), prompts);
    window.myLineInputTextFile(QStringLiteral(":/language/Language_English.ini"));
    window.show();
    window.findChild<QAction*>(QStringLiteral("Menu_Start"))->trigger();
    QTimer::singleShot(parser.value(seconds).toInt() * 1000, [&] {
        const auto box = [&window](int index) {
            return window.findChild<QLineEdit*>(QStringLiteral("txtOutdoorDisp_%1").arg(index))
                ->text();
        };
        std::printf("assistant receiving: resident memory %ld kB (Run State %s, Td %s)\n",
                    kz::bench::residentKb(), qPrintable(box(0)), qPrintable(box(17)));
        app.quit();
    });
    return app.exec();
}
