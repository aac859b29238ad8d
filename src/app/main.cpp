/*
 * The program entry point. The command line is parsed once before any QApplication exists, so
 * help, version and option errors need no display, and then a second time with the application
 * object for the real options. The program folder is chosen from --home, the executable's folder
 * and the user's data folder, then created if needed and turned into the set of folders. The
 * splash window receives a factory that builds the main window with a serial port on the program
 * folder and the shared prompts, with engineering mode set from --engineering.
 */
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
#include <optional>

namespace {

// Both parses add this same option set, so the early parse and the real parse accept the same
// arguments.
struct CommandLine {
    QCommandLineOption home{
        QStringLiteral("home"),
        QStringLiteral("Program folder holding Initial/ and Language/ (default: the folder of the "
                       "program, or the user's data folder where that is not writable)."),
        QStringLiteral("DIR")};
    QCommandLineOption engineering{
        QStringLiteral("engineering"),
        QStringLiteral("Also show the engineering monitor, as a window beside the main window.")};

    void addTo(QCommandLineParser& parser) const
    {
        parser.setApplicationDescription(QStringLiteral("K-Zenta installation assistant"));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions({home, engineering});
    }
};

// --help, --version and a mistyped option are answered on the terminal before any window
// system is asked for, so they work over SSH and on a machine with no display.
std::optional<int> answeredWithoutWindows(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const CommandLine options;
    options.addTo(parser);
    // parse, unlike process, reports an unknown option by returning false without printing or
    // exiting, so the message wording is chosen here.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "kzenta: %s\nTry kzenta --help.\n", qPrintable(parser.errorText()));
        return 1;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        // With no application object yet the parser cannot know the program's name.
        std::fputs(qPrintable(parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                        QStringLiteral("kzenta"))),
                   stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        // KZ_VERSION is a string literal macro, used here with printf and below inside
        // QStringLiteral.
        std::printf("kzenta %s\n", KZ_VERSION);
        return 0;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    if (const std::optional<int> exitCode = answeredWithoutWindows(argc, argv))
        return *exitCode;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("K-Zenta Installation Assistant"));
    QApplication::setApplicationVersion(QStringLiteral(KZ_VERSION));
    QApplication::setOrganizationName(QStringLiteral("OskelAir"));
    // The desktop matches the windows to kzenta.desktop, and so to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kzenta"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kzenta.svg")));

    QCommandLineParser parser;
    const CommandLine options;
    options.addTo(parser);
    // The early parse has already accepted these arguments and answered help and version, so
    // process only has to read the options.
    parser.process(app);

    // The candidates are, in order, the --home value (empty when it is not given), the program's
    // own folder and the writable data location; choose returns the folder together with its
    // source.
    const kz::ProgramFolder::Choice home = kz::ProgramFolder::choose(
        {parser.isSet(options.home) ? parser.value(options.home) : QString(),
         QApplication::applicationDirPath(),
         QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)});
    // mkpath also succeeds when the folder already exists; a failure ends the program before any
    // window opens.
    if (!QDir().mkpath(home.folder)) {
        std::fprintf(stderr, "Cannot use %s as the program folder.\n", qPrintable(home.folder));
        return 1;
    }
    qCInfo(kz::lcMain) << "program folder" << home.folder << "-"
                       << kz::ProgramFolder::describe(home.source);
    const kz::AppFolders folders = kz::AppFolders::fromProgramFolder(home.folder);

    // prompts is declared before splash, so it is destroyed after the splash and the main window
    // that the splash owns, both of which reference it.
    kz::DialogPrompts prompts;
    const bool engineering = parser.isSet(options.engineering);
    kz::SplashWindow splash(folders, [&prompts, engineering](const kz::AppFolders& f) {
        // Each call builds a fresh main window; the splash calls the factory only through
        // ensureMainWindow, which builds once.
        auto window =
            std::make_unique<kz::MainWindow>(f, new kz::QtSerialPort(f.programFolder), prompts);
        window->setEngineeringMode(engineering);
        return window;
    });
    splash.show();
    return app.exec();
}
