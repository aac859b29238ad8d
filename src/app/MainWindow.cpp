#include "app/MainWindow.h"

#include "LogCategories.h"
#include "admin/LoginWindow.h"
#include "history/HealthIndicator.h"
#include "history/TrendHistory.h"
#include "history/TrendsWindow.h"
#include "install/InstallationTab.h"
#include "lang/BuiltInTexts.h"
#include "lang/CaptionApplier.h"
#include "link/PortDirectory.h"
#include "link/SerialPort.h"
#include "live/EngineeringMonitor.h"
#include "live/OperationTab.h"
#include "report/ReportActions.h"
#include "report/ReportLayout.h"
#include "report/ReportPictures.h"
#include "report/ReportTools.h"
#include "settings/SettingsFiles.h"
#include "systest/AbbreviationTab.h"
#include "systest/ReportTab.h"
#include "systest/TroubleShootingLayout.h"
#include "systest/TroubleShootingTab.h"
#include "ui/ImageList.h"
#include "ui/Prompts.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QMenuBar>
#include <QSerialPortInfo>
#include <QShortcut>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kz {

namespace {

// The window keeps this size whatever the engineer drags: every tab is laid out for it.
constexpr int designWidthPx = 1024;
constexpr int designHeightPx = 720;

constexpr int operationTabIndex = 1;
constexpr int reportTabIndex = 2;
constexpr int abbreviationTabIndex = 3;
constexpr int troubleShootingTabIndex = TroubleShootingLayout::tabIndex;

struct TabInfo {
    const char* caption;
    const char* picture;
};
constexpr TabInfo tabInfos[MainWindow::tabCount] = {
    {"  Installation Info.", "yes"},    {"  Operation Info.", "error"},
    {"  Test Running Report", "error"}, {"  Abbr Description", "yes"},
    {"  Trouble Shooting", "error"},
};

QAction* namedAction(QMenu* menu, const QString& name, const QString& text,
                     const QKeySequence& key = {})
{
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    if (!key.isEmpty())
        action->setShortcut(key);
    return action;
}

QAction* namedSeparator(QMenu* menu, const QString& name)
{
    QAction* separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
}

QMenu* namedMenu(QWidget* parent, const QString& name, const QString& title)
{
    auto* menu = new QMenu(title, parent);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name + QStringLiteral("_action"));
    return menu;
}

QString portCaption(int n)
{
    // COM1..COM10 carry an access key; the old menu had no key left for COM11 and beyond.
    if (n <= 9)
        return QStringLiteral("COM&%1").arg(n);
    if (n == 10)
        return QStringLiteral("COM1&0");
    return QStringLiteral("COM%1").arg(n);
}

QStringList systemSerialDevices()
{
    QStringList devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices << info.systemLocation();
    return devices;
}

} // namespace

MainWindow::MainWindow(const AppFolders& folders, SerialPort* serialPort, Prompts& prompts,
                       QWidget* parent)
    : QMainWindow(parent), appFolders(folders), port(serialPort), prompts(prompts), feed(receiver),
      session(*port, receiver), clocks(feed.record(), receiver),
      criteriaSettings(appFolders.initialFile()),
      testRun(feed.writableRecord(), criteriaSettings.criteria, tmr1Min, tmrDemoRecycle)
{
    setObjectName(QStringLiteral("frmMain"));
    port->setParent(nullptr);

    buildMenus();
    buildTabs();
    buildStatusBar();
    connectLink();
    connectFeed();
    connectClocks();
    connectSupervisor();
    connectSystemTest();
    buildReportTools();
    connectMonitor();
    connectHealthAndReconnect();
    buildTrends();

    setWindowCaption();
    monitor->resetChoices();
    indicators.showInitialState();
    fixDesignSize();
    mnuAdmin->menuAction()->setVisible(false);
    applyBuiltInTexts();
    installationTab->initialFill();
    operationTab->applyGridHeader();
    showTestState();
    showAdminState();
    setPortItemChecked(session.checkedPortItem(), true);
    showTabPictures();
    abbreviationTab->fillCriteriaLists();
    restoreSettings();
    abbreviationTab->showRestoredCriteria();
    mySystemDisplay();
    clocks.start();
    SettingsFiles::storeProgramFolder(appFolders.programFolder);
    qCInfo(lcMain) << "set-up finished";
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus()
{
    buildSystemTestMenu();
    buildLanguageMenu();
    buildSupervisorMenu();
}

void MainWindow::buildSystemTestMenu()
{
    QMenu* Menu_Select =
        namedMenu(this, QStringLiteral("Menu_Select"), QStringLiteral("System&Test"));
    menuBar()->addMenu(Menu_Select);
    buildPortMenu(Menu_Select);
    namedSeparator(Menu_Select, QStringLiteral("mnu1"));
    QAction* Menu_Start = namedAction(Menu_Select, QStringLiteral("Menu_Start"),
                                      QStringLiteral("&Start"), Qt::Key_F4);
    connect(Menu_Start, &QAction::triggered, this, &MainWindow::startCommand);
    QAction* Menu_Pause = namedAction(Menu_Select, QStringLiteral("Menu_Pause"),
                                      QStringLiteral("&Pause"), Qt::Key_F5);
    connect(Menu_Pause, &QAction::triggered, this, &MainWindow::pauseCommand);
    namedSeparator(Menu_Select, QStringLiteral("mnu2"));
    QAction* Menu_Retest = namedAction(Menu_Select, QStringLiteral("Menu_Retest"),
                                       QStringLiteral("&Retest"), Qt::Key_F6);
    connect(Menu_Retest, &QAction::triggered, &testRun, &TestRun::Menu_Retest_Click);
    buildRecordingEntries(Menu_Select);
    namedSeparator(Menu_Select, QStringLiteral("mnu8"));
    buildDemoModeEntry(Menu_Select);
    namedSeparator(Menu_Select, QStringLiteral("mnu3"))->setVisible(false);
    QAction* Menu_Quit =
        namedAction(Menu_Select, QStringLiteral("Menu_Quit"), QStringLiteral("&Quit"), Qt::Key_F8);
    connect(Menu_Quit, &QAction::triggered, this, &QWidget::close);
}

// The demo entry stays out of sight in the menu; F7 reaches it all the same. A hidden action
// takes no shortcut, so the window carries the key itself.
void MainWindow::buildDemoModeEntry(QMenu* menu)
{
    mnuDemoMode =
        namedAction(menu, QStringLiteral("mnuDemoMode"), QStringLiteral("Demo Mode"), Qt::Key_F7);
    mnuDemoMode->setCheckable(true);
    mnuDemoMode->setVisible(false);
    connect(mnuDemoMode, &QAction::triggered, &testRun, &TestRun::mnuDemoMode_Click);
    auto* demoKey = new QShortcut(QKeySequence(Qt::Key_F7), this);
    demoKey->setObjectName(QStringLiteral("mnuDemoMode_key"));
    connect(demoKey, &QShortcut::activated, &testRun, &TestRun::mnuDemoMode_Click);
}

// Recording follows the port: every Start opens a new capture, Pause and a lost device end it.
// A replay takes the port's place: the port stays closed and Start and Pause act on the replay.
void MainWindow::buildRecordingEntries(QMenu* menu)
{
    namedSeparator(menu, QStringLiteral("mnuRecordSep"));
    QAction* mnuReplay = namedAction(menu, QStringLiteral("mnuReplayRecording"),
                                     QStringLiteral("Replay Recording..."));
    connect(mnuReplay, &QAction::triggered, this, &MainWindow::replayRecording);
    QMenu* mnuReplaySpeed =
        namedMenu(menu, QStringLiteral("mnuReplaySpeed"), QStringLiteral("Replay Speed"));
    menu->addMenu(mnuReplaySpeed);
    auto* speeds = new QActionGroup(mnuReplaySpeed);
    for (const int speed : {1, 10, 60}) {
        QAction* item = namedAction(mnuReplaySpeed, QStringLiteral("mnuReplaySpeed_%1").arg(speed),
                                    QStringLiteral("%1\u00d7").arg(speed));
        item->setCheckable(true);
        item->setChecked(speed == replaySpeed);
        speeds->addAction(item);
        connect(item, &QAction::triggered, this, [this, speed] { setReplaySpeed(speed); });
    }
    QAction* mnuRecord =
        namedAction(menu, QStringLiteral("mnuRecordSessions"), QStringLiteral("Record Sessions"));
    mnuRecord->setCheckable(true);
    mnuRecord->setChecked(SettingsFiles::recordSessions());
    connect(mnuRecord, &QAction::toggled, this, [this](bool on) {
        SettingsFiles::storeRecordSessions(on);
        if (!on)
            recorder.end();
    });

    connect(&session, &LinkSession::started, this, [this, mnuRecord] {
        if (mnuRecord->isChecked())
            recorder.begin(appFolders.recordingsFolder(), QDateTime::currentDateTime());
    });
    connect(&session, &LinkSession::bytesReceived, &recorder, &CaptureRecorder::append);
    connect(&session, &LinkSession::paused, &recorder, &CaptureRecorder::end);
    // A lost device that is watched for goes on in the same capture once it is back.
    connect(&session, &LinkSession::connectionLost, this, [this] {
        if (!reconnect.isEnabled())
            recorder.end();
    });
    connect(&recorder, &CaptureRecorder::failed, this, &MainWindow::setStatusText);
    connect(&replay, &CaptureReplay::bytesDue, this, [this](const QByteArray& bytes) {
        indicators.bytesArrived();
        receiver.feed(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    });
    connect(&replay, &CaptureReplay::finished, this, [this] {
        tmr1Min.qtimer().setInterval(TestRun::tmr1MinIntervalMs);
        setStatusText(QStringLiteral("Replay of %1 finished").arg(replay.name()));
    });
}

// Start and Pause come from the menu and from the engineering monitor alike. Either ends the
// watching for a lost device: the engineer has taken the port in hand.
void MainWindow::startCommand()
{
    if (!replay.isActive()) {
        session.start();
    } else {
        replay.start();
        showReplayState();
    }
    reconnect.stop();
}

void MainWindow::pauseCommand()
{
    if (replay.isActive()) {
        replay.pause();
        showReplayState();
    } else {
        session.closePort();
        recorder.end();
        indicators.testPaused();
    }
    reconnect.stop();
    health.closed();
}

void MainWindow::replayRecording()
{
    const std::optional<QString> path = prompts.openFileName(
        this, QStringLiteral("Replay Recording"), appFolders.recordingsFolder(),
        QStringLiteral("Captures (*.kzcap);;All files (*)"));
    if (!path)
        return;
    session.pause();
    session.closePort();
    recorder.end();
    QString error;
    if (!replay.open(*path, &error)) {
        prompts.errorMessage(this, QStringLiteral("Cannot replay %1: %2").arg(*path, error),
                             QStringLiteral("Replay Recording"));
        return;
    }
    receiver.resetToIdle();
    setReplaySpeed(replaySpeed);
    replay.start();
    showReplayState();
}

// The system test's minute passes as fast as the replayed line's.
void MainWindow::setReplaySpeed(int speed)
{
    replaySpeed = speed;
    replay.setSpeed(speed);
    if (!replay.isActive())
        return;
    tmr1Min.qtimer().setInterval(TestRun::tmr1MinIntervalMs / speed);
    showReplayState();
}

void MainWindow::showReplayState()
{
    QString text = QStringLiteral("Replaying %1 \u00d7%2").arg(replay.name()).arg(replay.speed());
    if (replay.isPaused())
        text += QStringLiteral(" (paused)");
    setStatusText(text);
}

void MainWindow::buildPortMenu(QMenu* parent)
{
    QMenu* Menu_ComPort =
        namedMenu(parent, QStringLiteral("Menu_ComPort"), QStringLiteral("Comm Port"));
    parent->addMenu(Menu_ComPort);
    for (int n = 1; n <= 16; ++n) {
        QAction* item =
            namedAction(Menu_ComPort, QStringLiteral("mnuComPortSel_%1").arg(n), portCaption(n));
        item->setCheckable(true);
        mnuComPortSel[static_cast<std::size_t>(n)] = item;
        connect(item, &QAction::triggered, this, [this, n] {
            session.selectPortByMenu(n);
            // The check mark belongs to the session's choice, not to Qt's toggling.
            setPortItemChecked(n, true);
        });
    }
    // Asking the system for its serial devices takes a while; the tips are only read with the
    // menu open, so they are made then, fresh for adapters plugged in since.
    connect(Menu_ComPort, &QMenu::aboutToShow, this, &MainWindow::refreshPortTips);
}

void MainWindow::buildLanguageMenu()
{
    QMenu* mnuLanguage =
        namedMenu(this, QStringLiteral("mnuLanguage"), QStringLiteral("&Language"));
    menuBar()->addMenu(mnuLanguage);
    QAction* mnuLanguageSplash = namedAction(mnuLanguage, QStringLiteral("mnuLanguageSplash"),
                                             QStringLiteral("Language &select..."));
    mnuLanguageSplash->setCheckable(true);
    mnuLanguageSplash->setChecked(true);
    connect(mnuLanguageSplash, &QAction::triggered, this, [this, mnuLanguageSplash] {
        mnuLanguageSplash->setChecked(true);
        emit splashRequested();
    });
    namedAction(mnuLanguage, QStringLiteral("mnuLanguageChn"),
                QStringLiteral("&Chinese Simplified"))
        ->setVisible(false);
}

void MainWindow::buildSupervisorMenu()
{
    mnuAdmin = namedMenu(this, QStringLiteral("mnuAdmin"), QStringLiteral("&Supervisor"));
    menuBar()->addMenu(mnuAdmin);
    mnuAdminLogin =
        namedAction(mnuAdmin, QStringLiteral("mnuAdminLogin"), QStringLiteral("Log&In..."));
    mnuAdminLogout =
        namedAction(mnuAdmin, QStringLiteral("mnuAdminLogout"), QStringLiteral("Log&Out"));
    namedSeparator(mnuAdmin, QStringLiteral("mnu4"));
    QAction* mnuSplash =
        namedAction(mnuAdmin, QStringLiteral("mnuSplash"), QStringLiteral("&Splash"));
    connect(mnuSplash, &QAction::triggered, this, &MainWindow::splashRequested);
    // A window of its own, not modal; as a child it goes when the main window goes.
    frmLogin = new LoginWindow(this);
}

void MainWindow::buildTabs()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    SSTab1 = new QTabWidget(central);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    layout->addWidget(SSTab1);
    // The engineering monitor is part of the window but never shown in it; the engineering mode
    // shows it as a window of its own.
    monitor = new EngineeringMonitor(feed.store(), prompts, central);
    monitor->hide();
    setCentralWidget(central);

    installationTab = new InstallationTab(tables);
    operationTab = new OperationTab(feed.record(), diagnosticTexts);
    reportTab = new ReportTab;
    abbreviationTab = new AbbreviationTab(criteriaSettings);
    troubleShootingTab = new TroubleShootingTab;
    QWidget* tabs[tabCount] = {installationTab, operationTab, reportTab, abbreviationTab,
                               troubleShootingTab};
    for (int i = 0; i < tabCount; ++i)
        SSTab1->addTab(tabs[i], QString::fromLatin1(tabInfos[i].caption));

    connect(installationTab, &InstallationTab::statusText, this, &MainWindow::setStatusText);
    connect(abbreviationTab, &AbbreviationTab::statusText, this, &MainWindow::setStatusText);
    connect(operationTab, &OperationTab::abbreviationLinkClicked, this,
            [this] { SSTab1->setCurrentIndex(abbreviationTabIndex); });
    connect(SSTab1, &QTabWidget::currentChanged, this, &MainWindow::tabChanged);
}

void MainWindow::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    statusPanel = new QLabel(bar);
    statusPanel->setObjectName(QStringLiteral("StatusBar1_1"));
    bar->addWidget(statusPanel, 1);
}

void MainWindow::connectLink()
{
    connect(monitor, &EngineeringMonitor::startRequested, this, &MainWindow::startCommand);
    connect(monitor, &EngineeringMonitor::pauseRequested, this, &MainWindow::pauseCommand);
    connect(monitor, &EngineeringMonitor::quitRequested, this, &QWidget::close);
    connect(monitor, &EngineeringMonitor::portListChosen, &session, &LinkSession::selectPortByList);
    connect(monitor, &EngineeringMonitor::fanPulsesChosen, this,
            [this](int pulses) { feed.setPulsesPerRevChoice(static_cast<std::int16_t>(pulses)); });

    connect(&session, &LinkSession::started, &indicators, &LinkIndicators::started);
    connect(&session, &LinkSession::paused, &indicators, &LinkIndicators::paused);
    connect(&session, &LinkSession::portItemChanged, &indicators, &LinkIndicators::portItemChanged);
    connect(&session, &LinkSession::bytesArrived, &indicators, &LinkIndicators::bytesArrived);
    connect(&session, &LinkSession::lineSilent, &indicators, &LinkIndicators::lineSilent);
    connect(&session, &LinkSession::connectionLost, &indicators, &LinkIndicators::connectionLost);
    connect(&session, &LinkSession::portError, this, [this](const QString& text) {
        prompts.message(this, text, QStringLiteral("Com port error..."));
    });

    connect(&indicators, &LinkIndicators::commStatusText, monitor,
            &EngineeringMonitor::setCommStatusText);
    connect(&indicators, &LinkIndicators::commStatusColour, monitor,
            &EngineeringMonitor::setCommStatusColour);
    connect(&indicators, &LinkIndicators::progressMaximumChanged, monitor,
            &EngineeringMonitor::setProgressMaximum);
    connect(&indicators, &LinkIndicators::progressChanged, monitor,
            &EngineeringMonitor::setProgressValue);
    connect(&indicators, &LinkIndicators::checksumBoxChanged, monitor,
            &EngineeringMonitor::showChecksum);
    connect(&indicators, &LinkIndicators::operationTabPictureChanged, this,
            [this](const QString& key) { setTabPicture(operationTabIndex, key); });
    connect(&indicators, &LinkIndicators::operationTabWanted, this,
            [this] { SSTab1->setCurrentIndex(operationTabIndex); });
    connect(&indicators, &LinkIndicators::statusText, this, &MainWindow::setStatusText);
    connect(&indicators, &LinkIndicators::portItemChecked, this, &MainWindow::setPortItemChecked);
}

void MainWindow::connectFeed()
{
    connect(&feed, &LiveFeed::frameBegun, &indicators, &LinkIndicators::frameBegun);
    connect(&feed, &LiveFeed::frameProgress, &indicators, &LinkIndicators::frameProgress);
    connect(&feed, &LiveFeed::checksumChecked, &indicators, &LinkIndicators::checksumChecked);
    connect(&feed, &LiveFeed::showRecord, operationTab, &OperationTab::showRecord);
    connect(&feed, &LiveFeed::decoded, &clocks, &LiveClocks::decoded);
    connect(&feed, &LiveFeed::frameDone, &indicators, &LinkIndicators::frameDone);
}

void MainWindow::connectClocks()
{
    connect(&clocks, &LiveClocks::timeOfDay, monitor, &EngineeringMonitor::showTimeOfDay);
    connect(&clocks, &LiveClocks::clocksChanged, installationTab, &InstallationTab::showClock);
    connect(&clocks, &LiveClocks::clocksChanged, operationTab, &OperationTab::showClocks);
    connect(&clocks, &LiveClocks::clocksChanged, reportTab, &ReportTab::showClock);
    connect(installationTab, &InstallationTab::systemClockPressed, this,
            &MainWindow::systemClockPressed);
    connect(operationTab, &OperationTab::systemClockPressed, this, &MainWindow::systemClockPressed);
    connect(reportTab, &ReportTab::systemClockPressed, this, &MainWindow::systemClockPressed);
}

void MainWindow::connectSupervisor()
{
    connect(mnuAdminLogin, &QAction::triggered, frmLogin, &LoginWindow::open);
    connect(mnuAdminLogout, &QAction::triggered, this, &MainWindow::logout);
    connect(frmLogin, &LoginWindow::loginRequested, this, &MainWindow::login);
}

void MainWindow::connectSystemTest()
{
    tmr1Min.qtimer().setObjectName(QStringLiteral("tmr1Min"));
    tmrDemoRecycle.qtimer().setObjectName(QStringLiteral("tmrDemoRecycle"));
    connect(&tmr1Min.qtimer(), &QTimer::timeout, &testRun, &TestRun::tmr1Min_Timer);
    connect(&tmrDemoRecycle.qtimer(), &QTimer::timeout, &testRun, &TestRun::tmrDemoRecycle_Timer);
    connect(&feed, &LiveFeed::testStartCheck, &testRun, &TestRun::TryStartTest);

    connect(&testRun, &TestRun::gridChanged, this, [this] { reportTab->showGrid(testRun.grid()); });
    connect(&testRun, &TestRun::conclusionChanged, operationTab, &OperationTab::showConclusion);
    connect(&testRun, &TestRun::conclusionChanged, reportTab, &ReportTab::showConclusion);
    connect(&testRun, &TestRun::statusText, this, &MainWindow::setStatusText);
    connect(&testRun, &TestRun::reportTabPictureChanged, this,
            [this](const QString& key) { setTabPicture(reportTabIndex, key); });
    connect(&testRun, &TestRun::troubleShootingTabPictureChanged, this,
            [this](const QString& key) { setTabPicture(troubleShootingTabIndex, key); });
    connect(&testRun, &TestRun::demoValuesLoaded, this, &MainWindow::mySystemDisplay);
    connect(&testRun, &TestRun::demoModeChanged, mnuDemoMode, &QAction::setChecked);
}

void MainWindow::buildReportTools()
{
    reportTools = new ReportTools;
    reportTab->setToolBox(reportTools);
    reportActions = new ReportActions(
        this, prompts, strReportFile, appFolders.reportPathFile(),
        [this] { return reportInputs(); }, this);
    connect(reportTools, &ReportTools::toolClicked, reportActions, &ReportActions::toolClicked);
    connect(reportActions, &ReportActions::statusText, this, &MainWindow::setStatusText);
}

// A new report copies the report grid, the conclusion label and the unit selection as they are
// at the moment of the save.
ReportInputs MainWindow::reportInputs() const
{
    ReportInputs inputs;
    inputs.grid = ReportInputs::gridTexts(testRun.grid());
    inputs.conclusion = testRun.conclusion();
    inputs.models = installationTab->unitTexts();
    inputs.outdoorIndex = installationTab->outdoorIndex();
    inputs.at = QDateTime::currentDateTime();
    inputs.logoPng = ReportPictures::logoPng();
    inputs.unitPng = ReportPictures::unitPng();
    return inputs;
}

// The monitor shows what the frames say as the texts worked it out; the texts follow the frames,
// the label clicks and the clear command.
void MainWindow::connectMonitor()
{
    connect(&feed, &LiveFeed::decoded, this, [this](int frameType) {
        monitorTexts.frameDecoded(frameType, feed.store(), diagnosticTexts);
        monitor->showTexts(monitorTexts);
        monitor->refreshRawData(frameType);
    });
    connect(monitor, &EngineeringMonitor::unitChosen, this, [this](int unit) {
        monitorTexts.selectUnit(unit, feed.store(), diagnosticTexts);
        monitor->showTexts(monitorTexts);
    });
    connect(monitor, &EngineeringMonitor::screenCleared, this, [this] {
        monitorTexts.clear(feed.store());
        monitor->showTexts(monitorTexts);
    });
}

// The health indicator follows the port and every checked frame; a lost device is watched for
// until it is back, unless the engineer paused, quit or turned the watching off.
void MainWindow::connectHealthAndReconnect()
{
    healthClock.start();
    healthIndicator = new HealthIndicator(statusBar());
    statusBar()->addPermanentWidget(healthIndicator);
    const auto opened = [this] { health.opened(port->description(), healthClock.elapsed()); };
    connect(&session, &LinkSession::started, this, opened);
    connect(&session, &LinkSession::reconnected, this, opened);
    connect(&session, &LinkSession::reconnected, &indicators, &LinkIndicators::reconnected);
    connect(&session, &LinkSession::bytesCounted, this,
            [this](int count) { health.bytesReceived(count, healthClock.elapsed()); });
    connect(&feed, &LiveFeed::checksumChecked, this, [this](int, bool good) {
        health.frameChecked(good, receiver.layoutB(), healthClock.elapsed());
        if (good)
            operationTab->setValuesDimmed(false);
    });
    connect(&session, &LinkSession::connectionLost, this, [this](const QString& reason) {
        // The line is down, not paused: the indicator turns red until the device is back.
        reconnect.watch();
        if (reconnect.isWatching())
            setStatusText(reason + QStringLiteral(". Waiting for it to come back."));
    });

    reconnect.setAttempt([this] { return port->deviceAvailable() && session.reopen(); });
    auto* Menu_Select = findChild<QMenu*>(QStringLiteral("Menu_Select"));
    auto* mnuReconnect = new QAction(QStringLiteral("Reconnect &Automatically"), Menu_Select);
    mnuReconnect->setObjectName(QStringLiteral("mnuReconnect"));
    mnuReconnect->setCheckable(true);
    mnuReconnect->setChecked(SettingsFiles::reconnectAutomatically());
    reconnect.setEnabled(mnuReconnect->isChecked());
    Menu_Select->insertAction(findChild<QAction*>(QStringLiteral("mnu2")), mnuReconnect);
    connect(mnuReconnect, &QAction::toggled, this, [this](bool on) {
        reconnect.setEnabled(on);
        SettingsFiles::storeReconnectAutomatically(on);
    });
    connect(&session, &LinkSession::paused, this, [this] { health.closed(); });

    tmrHealth.setObjectName(QStringLiteral("tmrHealth"));
    tmrHealth.setInterval(1000);
    connect(&tmrHealth, &QTimer::timeout, this, &MainWindow::tmrHealth_Timer);
    tmrHealth.start();
}

void MainWindow::tmrHealth_Timer()
{
    const qint64 now = healthClock.elapsed();
    healthIndicator->showHealth(health, now);
    operationTab->setValuesDimmed(health.valuesStale(now));
}

// The trend plots keep their own history of every decoded frame, on the window's clock, with the
// system test's start and sample times; SystemTest > Trends (Ctrl+T) opens them.
void MainWindow::buildTrends()
{
    trendHistory = std::make_unique<TrendHistory>();
    trendsWindow = new TrendsWindow(*trendHistory, prompts, this);
    auto* mnuTrends = new QAction(QStringLiteral("&Trends"), this);
    mnuTrends->setObjectName(QStringLiteral("mnuTrends"));
    mnuTrends->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    auto* Menu_Select = findChild<QMenu*>(QStringLiteral("Menu_Select"));
    Menu_Select->insertAction(findChild<QAction*>(QStringLiteral("mnu8")), mnuTrends);
    connect(mnuTrends, &QAction::triggered, trendsWindow, [this] {
        trendsWindow->show();
        trendsWindow->raise();
        trendsWindow->activateWindow();
    });
    connect(&feed, &LiveFeed::decoded, this,
            [this] { trendHistory->append(trendsWindow->nowMs(), feed.record()); });
    connect(&testRun, &TestRun::started, this,
            [this] { trendHistory->markStart(trendsWindow->nowMs()); });
    connect(&testRun, &TestRun::gridChanged, this, [this] {
        if (testRun.testRunning())
            trendHistory->markStep(trendsWindow->nowMs(), testRun.testStep());
    });
}

void MainWindow::setWindowCaption()
{
    versionText = QStringLiteral(" (V2.10 final)");
    setWindowTitle(builtInCaption + versionText);
}

void MainWindow::fixDesignSize()
{
    resize(designWidthPx, designHeightPx);
    designWidth = width();
    designHeight = height();
    setFixedSize(designWidth, designHeight);
}

void MainWindow::applyBuiltInTexts()
{
    setInstallationBuiltIns(tables);
    for (int i = 0; i < DiagnosticTexts::entryCount; ++i)
        tables.setText(LanguageSection::PgmText, i, diagnosticTexts.entry(i));
}

void MainWindow::showTestState()
{
    operationTab->showConclusion(testRun.conclusion(), testRun.conclusionColour());
    reportTab->showConclusion(testRun.conclusion(), testRun.conclusionColour());
    testRun.BuildReportGrid();
}

void MainWindow::showTabPictures()
{
    for (int tab = 0; tab < tabCount; ++tab)
        setTabPicture(tab, QString::fromLatin1(tabInfos[tab].picture));
    SSTab1->setCurrentIndex(0);
}

void MainWindow::restoreSettings()
{
    appFolders.createSettingsFolder();
    const std::optional<QString> reportPath =
        SettingsFiles::readFirstField(appFolders.reportPathFile());
    strReportFile = reportPath ? *reportPath : appFolders.defaultReportFile();
    criteriaSettings.restore();
}

void MainWindow::refreshPortTips()
{
    const PortDirectory directory(appFolders.programFolder, systemSerialDevices());
    for (int n = 1; n <= 16; ++n)
        mnuComPortSel[static_cast<std::size_t>(n)]->setStatusTip(directory.statusTip(n));
}

QString MainWindow::tabPicture(int tab) const
{
    return SSTab1->tabBar()->tabData(tab).toString();
}

void MainWindow::setTabPicture(int tab, const QString& key)
{
    if (tab < 0 || tab >= SSTab1->count() || tabPicture(tab) == key)
        return;
    SSTab1->tabBar()->setTabData(tab, key);
    SSTab1->setTabIcon(tab, ImageList::icon(key));
}

void MainWindow::setPortItemChecked(int item, bool checked)
{
    if (item < 1 || item > 16)
        return;
    mnuComPortSel[static_cast<std::size_t>(item)]->setChecked(checked);
}

void MainWindow::systemClockPressed(int clockIndex, Qt::KeyboardModifiers modifiers)
{
    mnuAdmin->menuAction()->setVisible(AdminLogin::revealsSupervisorMenu(clockIndex, modifiers));
}

void MainWindow::tabChanged(int tab)
{
    const int previous = currentTab;
    currentTab = tab;
    if (tab == troubleShootingTabIndex)
        ShowTroubleShooting(previous);
}

// The trouble-shooting tab has something to say only after a failed test; until then a click on
// it leads back to where the engineer was.
void MainWindow::ShowTroubleShooting(int previousTab)
{
    const int tab = TroubleShootingLayout::tabAfterClick(troubleShootingTabIndex, previousTab,
                                                         testRun.verdict());
    if (tab != troubleShootingTabIndex) {
        SSTab1->setCurrentIndex(tab);
        return;
    }
    troubleShootingTab->showVerdict(testRun.verdict());
}

LanguageFile::Result MainWindow::myLineInputTextFile(const QString& strFileName)
{
    const LanguageFile::Result result = LanguageFile::read(strFileName, tables);
    // The diagnostic texts are read from the tables even when the file stopped early.
    for (int i = 0; i < DiagnosticTexts::entryCount; ++i)
        diagnosticTexts.setEntry(i, tables.text(LanguageSection::PgmText, i));
    if (result == LanguageFile::Result::complete)
        applyTexts();
    else
        qCInfo(lcMain) << "Language file" << strFileName << "not applied";
    return result;
}

void MainWindow::applyTexts()
{
    applyCaptions(
        tables,
        {.window = this,
         .tabCaption = [this](int tab, const QString& text) { SSTab1->setTabText(tab, text); },
         .windowCaption = [this](const QString& text) { setWindowTitle(text + versionText); },
         .gridHeader =
             [this](int row, int column, const QString& text) {
                 operationTab->setIndoorHeaderText(row, column, text);
             }});
    installationTab->languageApplied();
    operationTab->languageApplied();
    testRun.setHeaders(ReportHeaders::fromTables(tables));
}

void MainWindow::mySystemDisplay()
{
    operationTab->showRecord();
}

void MainWindow::showAdminState()
{
    const bool loggedIn = adminLogin.adminLoggedIn();
    mnuAdminLogin->setEnabled(!loggedIn);
    mnuAdminLogout->setEnabled(loggedIn);
    abbreviationTab->setAdminVisible(loggedIn);
}

void MainWindow::login(const QString& user, const QString& password)
{
    adminLogin.login(user, password, QDate::currentDate());
    setStatusText(adminLogin.loginStatusText());
    showAdminState();
    if (adminLogin.adminLoggedIn())
        SSTab1->setCurrentIndex(abbreviationTabIndex);
}

void MainWindow::logout()
{
    adminLogin.logout();
    showAdminState();
    setStatusText(AdminLogin::logoutStatusText);
}

void MainWindow::setStatusText(const QString& text)
{
    statusPanel->setText(text);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (designWidth == 0 || isMinimized() || isMaximized() || isFullScreen())
        return;
    if (width() != designWidth || height() != designHeight)
        resize(designWidth, designHeight);
}

void MainWindow::setEngineeringMode(bool on)
{
    engineeringMode = on;
    monitor->setWindowFlag(Qt::Window, on);
    if (!on)
        return;
    monitor->setWindowTitle(QStringLiteral("K-Zenta engineering monitor"));
    if (isVisible())
        showMonitorBeside();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The platform places the main window once it is shown; the monitor goes beside it then.
    if (engineeringMode && !event->spontaneous())
        QTimer::singleShot(0, this, &MainWindow::showMonitorBeside);
}

void MainWindow::showMonitorBeside()
{
    monitor->move(frameGeometry().topRight() + QPoint(1, 0));
    monitor->show();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    reconnect.stop();
    session.closePort();
    clocks.timer().stop();
    event->accept();
    // Every other window goes with this one, so that nothing keeps the program alive.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isWindow())
            window->close();
    }
}

} // namespace kz
