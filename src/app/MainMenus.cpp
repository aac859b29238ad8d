/*
 * Builds the main window's three menus (System Test, Language, Supervisor) in the order the bar
 * shows them, and keeps pointers only to the items that other code changes later: the sixteen port
 * items, Stop Replay, the engineering monitor entry and the supervisor menu with its two log
 * entries. Every item, separator and menu gets an object name through the small helpers, so it can
 * be found again by name, as replayTitle does. Session commands are wired straight to the Session,
 * and window matters leave through signals. The reconnect and record choices are read from the
 * settings files at build time and handed to the session before their toggles are connected.
 */
#include "app/MainMenus.h"
#include "lang/ProgramTexts.h"

#include "link/PortDirectory.h"
#include "session/Session.h"
#include "settings/AppFolders.h"
#include "settings/SettingsFiles.h"
#include "ui/Prompts.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSerialPortInfo>
#include <QShortcut>

namespace kz {

namespace {

// Adds a text item named name to the end of menu. The default empty key sequence leaves the item
// without a shortcut.
QAction* namedAction(QMenu* menu, const QString& name, const QString& text,
                     const QKeySequence& key = {})
{
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    if (!key.isEmpty())
        action->setShortcut(key);
    return action;
}

// Returns the separator so that a caller can hide it, as is done with mnu3.
QAction* namedSeparator(QMenu* menu, const QString& name)
{
    QAction* separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
}

// The menu is owned by parent, and the caller must still add it with addMenu. Its menuAction gets
// the name plus "_action", e.g. "Menu_ComPort_action", so the entry in the bar or parent menu is
// named apart from the menu itself.
QMenu* namedMenu(QWidget* parent, const QString& name, const QString& title)
{
    auto* menu = new QMenu(title, parent);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name + QStringLiteral("_action"));
    return menu;
}

// Worked cases: 3 gives "COM&3" with key 3, 10 gives "COM1&0" with key 0, and 12 gives "COM12"
// with no key.
QString portCaption(int n)
{
    // COM1..COM10 carry an access key; the old menu had no key left for COM11 and beyond.
    if (n <= 9)
        return QStringLiteral("COM&%1").arg(n);
    if (n == 10)
        return QStringLiteral("COM1&0");
    return QStringLiteral("COM%1").arg(n);
}

// The entry equal to CaptureReplay::fastest reads "Fastest". Any other speed is shown as its
// factor with a multiplication sign, so 60 gives "60×".
QString speedCaption(int speed)
{
    return speed == CaptureReplay::fastest ? QStringLiteral("Fastest")
                                           : QStringLiteral("%1\u00d7").arg(speed);
}

} // namespace

// The window is the parent, so the menus go with it. showReplayState comes last because it needs
// mnuStopReplay, which buildSystemTestMenu makes through buildReplayEntries.
MainMenus::MainMenus(QMainWindow& window, Session& session, Prompts& prompts,
                     const AppFolders& folders)
    : QObject(&window), window(window), session(session), prompts(prompts), folders(folders)
{
    buildSystemTestMenu();
    buildLanguageMenu();
    buildSupervisorMenu();
    showReplayState();
}

void MainMenus::buildSystemTestMenu()
{
    QMenu* Menu_Select =
        namedMenu(&window, QStringLiteral("Menu_Select"), QStringLiteral("System&Test"));
    window.menuBar()->addMenu(Menu_Select);
    buildPortMenu(Menu_Select);
    namedSeparator(Menu_Select, QStringLiteral("mnu1"));
    buildLinkEntries(Menu_Select);
    namedSeparator(Menu_Select, QStringLiteral("mnu2"));
    QAction* Menu_Retest = namedAction(Menu_Select, QStringLiteral("Menu_Retest"),
                                       QStringLiteral("&Retest"), Qt::Key_F6);
    connect(Menu_Retest, &QAction::triggered, &session, &Session::retest);
    buildReplayEntries(Menu_Select);
    QAction* mnuTrends = namedAction(Menu_Select, QStringLiteral("mnuTrends"),
                                     QStringLiteral("&Trends"), QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(mnuTrends, &QAction::triggered, this, &MainMenus::trendsWanted);
    QAction* mnuMessageLog =
        namedAction(Menu_Select, QStringLiteral("mnuMessageLog"), QStringLiteral("Message &Log"),
                    QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(mnuMessageLog, &QAction::triggered, this, &MainMenus::messageLogWanted);
    // Only the engineering mode offers the monitor; it is the workshop's screen.
    mnuEngineeringMonitor =
        namedAction(Menu_Select, QStringLiteral("mnuEngineeringMonitor"),
                    QStringLiteral("&Engineering Monitor"), QKeySequence(Qt::CTRL | Qt::Key_E));
    // It stays out of the menu until showMonitorEntry(true) is called.
    mnuEngineeringMonitor->setVisible(false);
    connect(mnuEngineeringMonitor, &QAction::triggered, this, &MainMenus::monitorWanted);
    namedSeparator(Menu_Select, QStringLiteral("mnu8"));
    buildDemoModeEntry(Menu_Select);
    // This separator before Quit is made but kept hidden.
    namedSeparator(Menu_Select, QStringLiteral("mnu3"))->setVisible(false);
    QAction* Menu_Quit =
        namedAction(Menu_Select, QStringLiteral("Menu_Quit"), QStringLiteral("&Quit"), Qt::Key_F8);
    connect(Menu_Quit, &QAction::triggered, this, &MainMenus::quitWanted);
}

void MainMenus::buildPortMenu(QMenu* parent)
{
    QMenu* Menu_ComPort =
        namedMenu(parent, QStringLiteral("Menu_ComPort"), QStringLiteral("Comm Port"));
    parent->addMenu(Menu_ComPort);
    // Items 1..16 go into slots 1..16 of mnuComPortSel, and slot 0 stays null. Any index into the
    // array must therefore keep to 1..16, as setPortItemChecked and refreshPortTips do.
    for (int n = 1; n <= 16; ++n) {
        QAction* item =
            namedAction(Menu_ComPort, QStringLiteral("mnuComPortSel_%1").arg(n), portCaption(n));
        // No QActionGroup links the port items, so which of them carry a mark is set only through
        // setPortItemChecked.
        item->setCheckable(true);
        mnuComPortSel[static_cast<std::size_t>(n)] = item;
        connect(item, &QAction::triggered, this, [this, n] {
            session.link().selectPortByMenu(n);
            // The check mark belongs to the session's choice, not to Qt's toggling.
            setPortItemChecked(n, true);
        });
    }
    // Asking the system for its serial devices takes a while; the tips are only read with the
    // menu open, so they are made then, fresh for adapters plugged in since.
    connect(Menu_ComPort, &QMenu::aboutToShow, this, &MainMenus::refreshPortTips);
    // The starting mark comes from the session's current choice. A number outside 1..16 marks
    // nothing.
    setPortItemChecked(session.link().checkedPortItem(), true);
}

// Start and Pause; a lost device is watched for until it is back, unless turned off here.
void MainMenus::buildLinkEntries(QMenu* menu)
{
    QAction* Menu_Start =
        namedAction(menu, QStringLiteral("Menu_Start"), QStringLiteral("&Start"), Qt::Key_F4);
    connect(Menu_Start, &QAction::triggered, &session, &Session::start);
    QAction* Menu_Pause =
        namedAction(menu, QStringLiteral("Menu_Pause"), QStringLiteral("&Pause"), Qt::Key_F5);
    connect(Menu_Pause, &QAction::triggered, &session, &Session::pause);
    QAction* mnuReconnect = namedAction(menu, QStringLiteral("mnuReconnect"),
                                        QStringLiteral("Reconnect &Automatically"));
    mnuReconnect->setCheckable(true);
    // The stored value is set before the toggled connection exists, so the start-up read does not
    // write the settings file back. The next line hands that value to the session directly.
    mnuReconnect->setChecked(SettingsFiles::reconnectAutomatically());
    session.setReconnectEnabled(mnuReconnect->isChecked());
    // Each later toggle goes both to the session and to the settings file, so the choice holds for
    // the next start.
    connect(mnuReconnect, &QAction::toggled, this, [this](bool on) {
        session.setReconnectEnabled(on);
        SettingsFiles::storeReconnectAutomatically(on);
    });
}

// A replay takes the port's place until it is stopped (Esc) or Start goes back to the port.
void MainMenus::buildReplayEntries(QMenu* menu)
{
    namedSeparator(menu, QStringLiteral("mnuRecordSep"));
    QAction* mnuReplay = namedAction(menu, QStringLiteral("mnuReplayRecording"),
                                     QStringLiteral("Replay Recording..."));
    connect(mnuReplay, &QAction::triggered, this, &MainMenus::chooseReplay);
    mnuStopReplay = namedAction(menu, QStringLiteral("mnuStopReplay"),
                                QStringLiteral("Stop Replay"), Qt::Key_Escape);
    connect(mnuStopReplay, &QAction::triggered, &session, &Session::stopReplay);
    QMenu* mnuReplaySpeed =
        namedMenu(menu, QStringLiteral("mnuReplaySpeed"), QStringLiteral("Replay Speed"));
    menu->addMenu(mnuReplaySpeed);
    // A QActionGroup is exclusive by default, so checking one speed unchecks the one before. The
    // item checked at start is the speed the session already has.
    auto* speeds = new QActionGroup(mnuReplaySpeed);
    for (const int speed : replaySpeeds) {
        QAction* item = namedAction(mnuReplaySpeed, QStringLiteral("mnuReplaySpeed_%1").arg(speed),
                                    speedCaption(speed));
        item->setCheckable(true);
        item->setChecked(speed == session.replaySpeed());
        speeds->addAction(item);
        // The session is the connection's context object, so the connection ends when the session
        // is destroyed.
        connect(item, &QAction::triggered, &session,
                [this, speed] { session.setReplaySpeed(speed); });
    }
    QAction* mnuRecord =
        namedAction(menu, QStringLiteral("mnuRecordSessions"), QStringLiteral("Record Sessions"));
    mnuRecord->setCheckable(true);
    // This follows the same steps as the reconnect entry: the stored value is set before the
    // toggle is connected, then handed to the session.
    mnuRecord->setChecked(SettingsFiles::recordSessions());
    session.setRecording(mnuRecord->isChecked());
    connect(mnuRecord, &QAction::toggled, this, [this](bool on) {
        SettingsFiles::storeRecordSessions(on);
        session.setRecording(on);
    });
}

// The demo entry stays out of sight in the menu; F7 reaches it all the same. A hidden action
// takes no shortcut, so the window carries the key itself.
void MainMenus::buildDemoModeEntry(QMenu* menu)
{
    QAction* mnuDemoMode =
        namedAction(menu, QStringLiteral("mnuDemoMode"), QStringLiteral("Demo Mode"), Qt::Key_F7);
    mnuDemoMode->setCheckable(true);
    mnuDemoMode->setVisible(false);
    // A click toggles the item's own mark, and the session then toggles demo mode.
    connect(mnuDemoMode, &QAction::triggered, &session, &Session::toggleDemoMode);
    auto* demoKey = new QShortcut(QKeySequence(Qt::Key_F7), &window);
    demoKey->setObjectName(QStringLiteral("mnuDemoMode_key"));
    connect(demoKey, &QShortcut::activated, &session, &Session::toggleDemoMode);
    // The menu item and the window key both toggle through the session. The test run's
    // demoModeChanged then sets the mark, so the mark also follows a change made with the key
    // while the item is hidden.
    connect(&session.testRun(), &TestRun::demoModeChanged, mnuDemoMode, &QAction::setChecked);
}

void MainMenus::buildLanguageMenu()
{
    QMenu* mnuLanguage =
        namedMenu(&window, QStringLiteral("mnuLanguage"), QStringLiteral("&Language"));
    window.menuBar()->addMenu(mnuLanguage);
    QAction* mnuLanguageSplash = namedAction(mnuLanguage, QStringLiteral("mnuLanguageSplash"),
                                             QStringLiteral("Language &select..."));
    // The splash entry always stays checked. A click would uncheck it, so the slot checks it again
    // before asking for the splash window.
    mnuLanguageSplash->setCheckable(true);
    mnuLanguageSplash->setChecked(true);
    connect(mnuLanguageSplash, &QAction::triggered, this, [this, mnuLanguageSplash] {
        mnuLanguageSplash->setChecked(true);
        emit splashWanted();
    });
    // This entry is built hidden and has no slot.
    namedAction(mnuLanguage, QStringLiteral("mnuLanguageChn"),
                QStringLiteral("&Chinese Simplified"))
        ->setVisible(false);
}

void MainMenus::buildSupervisorMenu()
{
    mnuAdmin = namedMenu(&window, QStringLiteral("mnuAdmin"), QStringLiteral("&Supervisor"));
    window.menuBar()->addMenu(mnuAdmin);
    mnuAdminLogin =
        namedAction(mnuAdmin, QStringLiteral("mnuAdminLogin"), QStringLiteral("Log&In..."));
    mnuAdminLogout =
        namedAction(mnuAdmin, QStringLiteral("mnuAdminLogout"), QStringLiteral("Log&Out"));
    namedSeparator(mnuAdmin, QStringLiteral("mnu4"));
    QAction* mnuSplash =
        namedAction(mnuAdmin, QStringLiteral("mnuSplash"), QStringLiteral("&Splash"));
    connect(mnuSplash, &QAction::triggered, this, &MainMenus::splashWanted);
    // The whole Supervisor menu starts out of sight in the bar. Its menu and both log entries are
    // handed out through supervisorMenu(), loginAction() and logoutAction().
    mnuAdmin->menuAction()->setVisible(false);
}

void MainMenus::setPortItemChecked(int item, bool checked)
{
    // This guards slot 0, which holds no item, and any number past 16.
    if (item < 1 || item > 16)
        return;
    mnuComPortSel[static_cast<std::size_t>(item)]->setChecked(checked);
}

void MainMenus::refreshPortTips()
{
    QStringList devices;
    // Each serial device's system location goes into the list. PortDirectory combines that list
    // with the program folder to give each of the 16 items its status tip.
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices << info.systemLocation();
    const PortDirectory directory(folders.programFolder, devices);
    for (int n = 1; n <= 16; ++n)
        mnuComPortSel[static_cast<std::size_t>(n)]->setStatusTip(directory.statusTip(n));
}

void MainMenus::showReplayState()
{
    // Stop Replay, and with it the Esc key, is enabled only while the session is replaying.
    mnuStopReplay->setEnabled(session.replaying());
}

void MainMenus::showMonitorEntry(bool shown)
{
    mnuEngineeringMonitor->setVisible(shown);
}

// The dialogs of a replay carry the menu entry's text in the language in force.
QString MainMenus::replayTitle() const
{
    // The entry is looked up by object name when the call is made, so the title follows the text
    // the entry carries now. If no such entry exists, the title is empty.
    const auto* entry = window.findChild<QAction*>(QStringLiteral("mnuReplayRecording"));
    QString title = entry ? entry->text() : QString();
    // Example: "Replay Recording..." loses its ampersand, then the dots are chopped one at a time,
    // leaving "Replay Recording". A trailing ellipsis character goes the same way.
    title.remove(u'&');
    while (title.endsWith(u'.') || title.endsWith(u'\u2026'))
        title.chop(1);
    return title.trimmed();
}

// A file the replay refuses changes nothing; the engineer is told why.
void MainMenus::chooseReplay()
{
    const std::optional<QString> path =
        prompts.openFileName(&window, replayTitle(), folders.recordingsFolder(),
                             programText(ProgramText::ReplayCapturesFilter));
    // A cancelled dialog gives no path, and nothing happens.
    if (!path)
        return;
    QString error;
    // On a refusal, the path and the error text from replayFile fill ReplayCannot's placeholders
    // in that order.
    if (!session.replayFile(*path, &error))
        prompts.errorMessage(&window, programText(ProgramText::ReplayCannot).arg(*path, error),
                             replayTitle());
}

} // namespace kz
