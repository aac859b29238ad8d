#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "link/QtSerialPort.h"
#include "settings/AppFolders.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("K-Zenta Installation Assistant"));
    QApplication::setOrganizationName(QStringLiteral("OskelAir"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("K-Zenta installation assistant"));
    parser.addHelpOption();
    const QCommandLineOption homeOption(
        QStringLiteral("home"),
        QStringLiteral("Program folder holding Initial/ and Language/ (default: the folder of "
                       "the program)."),
        QStringLiteral("DIR"));
    parser.addOption(homeOption);
    const QCommandLineOption engineeringOption(
        QStringLiteral("engineering"),
        QStringLiteral("Also show the engineering monitor, as a window beside the main window."));
    parser.addOption(engineeringOption);
    parser.process(app);

    QString home = QApplication::applicationDirPath();
    if (parser.isSet(homeOption)) {
        home = QDir(parser.value(homeOption)).absolutePath();
        if (!QDir().mkpath(home)) {
            std::fprintf(stderr, "Cannot use %s as the program folder.\n", qPrintable(home));
            return 1;
        }
    }
    const kz::AppFolders folders = kz::AppFolders::fromProgramFolder(home);

    kz::DialogPrompts prompts;
    const bool engineering = parser.isSet(engineeringOption);
    kz::SplashWindow splash(folders, [&prompts, engineering](const kz::AppFolders& f) {
        auto window =
            std::make_unique<kz::MainWindow>(f, new kz::QtSerialPort(f.programFolder), prompts);
        window->setEngineeringMode(engineering);
        return window;
    });
    splash.show();
    return app.exec();
}
