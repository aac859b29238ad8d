#include "LogCategories.h"
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "link/QtSerialPort.h"
#include "settings/AppFolders.h"
#include "settings/ProgramFolder.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("K-Zenta Installation Assistant"));
    QApplication::setOrganizationName(QStringLiteral("OskelAir"));
    // The desktop matches the windows to kzenta.desktop, and so to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kzenta"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kzenta.svg")));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("K-Zenta installation assistant"));
    parser.addHelpOption();
    const QCommandLineOption homeOption(
        QStringLiteral("home"),
        QStringLiteral("Program folder holding Initial/ and Language/ (default: the folder of "
                       "the program, or the user's data folder where that is not writable)."),
        QStringLiteral("DIR"));
    parser.addOption(homeOption);
    const QCommandLineOption engineeringOption(
        QStringLiteral("engineering"),
        QStringLiteral("Also show the engineering monitor, as a window beside the main window."));
    parser.addOption(engineeringOption);
    parser.process(app);

    const kz::ProgramFolder::Choice home = kz::ProgramFolder::choose(
        {parser.isSet(homeOption) ? parser.value(homeOption) : QString(),
         QApplication::applicationDirPath(),
         QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)});
    if (!QDir().mkpath(home.folder)) {
        std::fprintf(stderr, "Cannot use %s as the program folder.\n", qPrintable(home.folder));
        return 1;
    }
    qCInfo(kz::lcMain) << "program folder" << home.folder << "-"
                       << kz::ProgramFolder::describe(home.source);
    const kz::AppFolders folders = kz::AppFolders::fromProgramFolder(home.folder);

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
