/*
 * Builds the main window: the session, the five tabs, menus, status line, supervisor access,
 * report actions, the engineering desk and two windows made on first use. It then wires the
 * session's signals to the views and runs the start-up set-up. The constructor's steps depend on
 * their order: connectTabs needs the supervisor, connectMenus and runSetUp need the engineering
 * desk, and the caption handler made in buildTabs uses the menus. The title is the caption in
 * force plus versionText, or the replay status while one runs.
 */
#include "app/MainWindow.h"
#include "lang/ProgramTexts.h"

#include "LogCategories.h"
#include "admin/SupervisorAccess.h"
#include "app/EngineeringDesk.h"
#include "app/LanguageSwitch.h"
#include "app/MainMenus.h"
#include "app/MainTabs.h"
#include "app/MessageLogWindow.h"
#include "app/StatusLine.h"
#include "history/TrendsWindow.h"
#include "install/InstallationTab.h"
#include "link/SerialPort.h"
#include "live/OperationTab.h"
#include "report/ReportActions.h"
#include "report/ReportTools.h"
#include "settings/SettingsFiles.h"
#include "systest/AbbreviationTab.h"
#include "systest/ReportTab.h"
#include "systest/TroubleShootingTab.h"
#include "ui/Prompts.h"
#include "ui/ScreenFit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

namespace kz {

namespace {

// Every tab is laid out for this size; the window opens at it where the screen has room.
constexpr QSize designSizePx(1024, 720);

} // namespace

// Members are built in declaration order. criteriaSettings reads the file named by appFolders, and
// the session takes the port and the criteria, so those members must stay declared before
// liveSession.
MainWindow::MainWindow(const AppFolders& folders, SerialPort* serialPort, Prompts& prompts,
                       QWidget* parent)
    : QMainWindow(parent), appFolders(folders), port(serialPort), prompts(prompts),
      criteriaSettings(appFolders.initialFile()),
      liveSession(std::make_unique<Session>(*port, criteriaSettings.criteria)),
      trendsWindow([this] {
          // Only this is captured here, so the member is written this->prompts. The plain name
          // would refer to the constructor's parameter, which the lambda cannot reach.
          return new TrendsWindow(
              liveSession->trends(), [this] { return liveSession->trendTimeMs(); }, this->prompts,
              {appFolders.programFolder, [this] { return plannedSystem.outdoorModel(); },
               [] { return QDateTime::currentDateTime(); }},
              this);
      }),
      messageLogWindow([this] { return new MessageLogWindow(liveSession->messages(), this); })
{
    setObjectName(QStringLiteral("frmMain"));
    // The unique_ptr owns the port, so any Qt parent is removed to leave a single owner.
    port->setParent(nullptr);
    liveSession->setRecordingsFolder(appFolders.recordingsFolder());
    // The menus must exist before buildTabs, whose caption handler calls showReplayState, which
    // uses them.
    menus = new MainMenus(*this, *liveSession, prompts, appFolders);
    buildTabs();
    statusLine = new StatusLine(liveSession->messages(), this);
    statusLine->followSession(*liveSession);
    setStatusBar(statusLine);
    // SupervisorAccess takes the supervisor menu and both log entries from the menus. It must
    // exist before connectTabs connects to it.
    supervisor = new SupervisorAccess(*menus->supervisorMenu(), *menus->loginAction(),
                                      *menus->logoutAction(), *this);
    connectTabs();
    connectLinkViews();
    connectTestViews();
    buildReportActions();
    engineeringDesk = new EngineeringDesk(*liveSession, diagnosticTexts, prompts, *this);
    connectMenus();
    runSetUp();
    qCInfo(lcMain) << "set-up finished";
}

MainWindow::~MainWindow() = default;

void MainWindow::buildTabs()
{
    // The tabs sit in central, which ScreenFit::scrolling wraps before it becomes the central
    // widget. The pointer is kept for the minimum size that runSetUp sets.
    central = new QWidget;
    central->setObjectName(QStringLiteral("frmMainContent"));
    auto* layout = new QVBoxLayout(central);
    installationTab = new InstallationTab(plannedSystem, tables);
    operationTab = new OperationTab(liveSession->feed().record(), diagnosticTexts);
    reportTab = new ReportTab;
    abbreviationTab = new AbbreviationTab(criteriaSettings);
    troubleShootingTab = new TroubleShootingTab;
    tabs = new MainTabs(
        {installationTab, operationTab, reportTab, abbreviationTab, troubleShootingTab},
        *troubleShootingTab, *liveSession, central);
    layout->addWidget(tabs);
    setCentralWidget(ScreenFit::scrolling(central, this));
    language = new LanguageSwitch(
        tables, diagnosticTexts,
        {*this, *tabs, *installationTab, *operationTab, *abbreviationTab, *liveSession}, this);
    // A new caption is stored and the title redrawn through showReplayState, so a replay's status
    // stays in the title during a replay.
    connect(language, &LanguageSwitch::captionChanged, this, [this](const QString& text) {
        caption = text;
        showReplayState();
    });
}

void MainWindow::connectTabs()
{
    LiveClocks& clocks = liveSession->clocks();
    // One clocksChanged reaches all three tabs that show a clock.
    connect(&clocks, &LiveClocks::clocksChanged, installationTab, &InstallationTab::showClock);
    connect(&clocks, &LiveClocks::clocksChanged, operationTab, &OperationTab::showClocks);
    connect(&clocks, &LiveClocks::clocksChanged, reportTab, &ReportTab::showClock);
    connect(installationTab, &InstallationTab::systemClockPressed, supervisor,
            &SupervisorAccess::systemClockPressed);
    connect(operationTab, &OperationTab::systemClockPressed, supervisor,
            &SupervisorAccess::systemClockPressed);
    connect(reportTab, &ReportTab::systemClockPressed, supervisor,
            &SupervisorAccess::systemClockPressed);
    connect(supervisor, &SupervisorAccess::adminChanged, abbreviationTab,
            &AbbreviationTab::setAdminVisible);
    connect(supervisor, &SupervisorAccess::loggedIn, this,
            [this] { tabs->setCurrentIndex(MainTabs::abbreviation); });
    connect(supervisor, &SupervisorAccess::statusText, this, &MainWindow::setStatusText);
    connect(installationTab, &InstallationTab::statusText, this, &MainWindow::setStatusText);
    connect(abbreviationTab, &AbbreviationTab::statusText, this, &MainWindow::setStatusText);
    connect(operationTab, &OperationTab::abbreviationLinkClicked, this,
            [this] { tabs->setCurrentIndex(MainTabs::abbreviation); });
}

void MainWindow::connectLinkViews()
{
    connect(&liveSession->indicators(), &LinkIndicators::portItemChecked, menus,
            &MainMenus::setPortItemChecked);
    connect(&liveSession->link(), &LinkSession::portError, this, [this](const QString& text) {
        prompts.message(this, text, QStringLiteral("Com port error..."));
    });
    connect(&liveSession->feed(), &LiveFeed::showRecord, operationTab, &OperationTab::showRecord);
    // A good checksum lifts the dimming at once instead of at the next health tick. A bad one
    // leaves the dimming as it is, and the first argument is not used.
    connect(&liveSession->feed(), &LiveFeed::checksumChecked, this, [this](int, bool good) {
        if (good)
            operationTab->setValuesDimmed(false);
    });
    connect(liveSession.get(), &Session::healthTick, this, &MainWindow::tmrHealth_Timer);
    connect(liveSession.get(), &Session::replayStateChanged, this, &MainWindow::showReplayState);
}

void MainWindow::connectTestViews()
{
    TestRun& run = liveSession->testRun();
    connect(&run, &TestRun::gridChanged, this,
            [this] { reportTab->showGrid(liveSession->testRun().grid()); });
    connect(&run, &TestRun::conclusionChanged, operationTab, &OperationTab::showConclusion);
    connect(&run, &TestRun::conclusionChanged, reportTab, &ReportTab::showConclusion);
    connect(&run, &TestRun::demoValuesLoaded, this, &MainWindow::mySystemDisplay);
}

void MainWindow::buildReportActions()
{
    auto* reportTools = new ReportTools;
    reportTab->setToolBox(reportTools);
    // reportInputs is passed as a callback, so each save reads the state of that moment.
    reportActions = new ReportActions(
        this, prompts, strReportFile, appFolders.reportPathFile(),
        [this] { return reportInputs(); }, this);
    connect(reportTools, &ReportTools::toolClicked, reportActions, &ReportActions::toolClicked);
    connect(reportActions, &ReportActions::statusText, this, &MainWindow::setStatusText);
    connect(reportActions, &ReportActions::reportSaved, liveSession.get(), &Session::resultSaved);
}

// A new report copies the report grid, the conclusion and the unit selection as they are at the
// moment of the save.
ReportInputs MainWindow::reportInputs() const
{
    return liveSession->reportInputs(plannedSystem.unitTexts(installationTab->noIndoorText()),
                                     plannedSystem.outdoorIndex());
}

void MainWindow::connectMenus()
{
    connect(menus, &MainMenus::trendsWanted, this, [this] { trendsWindow.show(); });
    connect(menus, &MainMenus::messageLogWanted, this, [this] { messageLogWindow.show(); });
    connect(menus, &MainMenus::monitorWanted, engineeringDesk, &EngineeringDesk::show);
    // Quit from the desk goes through close(), so it meets the same confirmation as closing the
    // window itself.
    connect(engineeringDesk, &EngineeringDesk::quitRequested, this, &QWidget::close);
    connect(menus, &MainMenus::splashWanted, this, &MainWindow::splashRequested);
    connect(menus, &MainMenus::quitWanted, this, &QWidget::close);
}

// The set-up in the order the window has always run it: captions, the installation's lists,
// the grids, the marks, the criteria and the report path, then the clocks.
void MainWindow::runSetUp()
{
    versionText = QStringLiteral(" (V2.10 final)");
    // Until a language is applied, the title uses the built-in caption.
    setWindowTitle(caption + versionText);
    engineeringDesk->applyStartChoices();
    liveSession->indicators().showInitialState();
    // The tabs are laid out for the design size; a smaller screen scrolls them, the menu and the
    // status bar stay in view.
    central->setMinimumSize(
        designSizePx - QSize(0, menuBar()->sizeHint().height() + statusBar()->sizeHint().height()));
    ScreenFit::place(*this, designSizePx);
    language->applyBuiltInTexts();
    installationTab->initialFill();
    operationTab->applyGridHeader();
    TestRun& run = liveSession->testRun();
    operationTab->showConclusion(run.conclusion(), run.conclusionColour());
    reportTab->showConclusion(run.conclusion(), run.conclusionColour());
    run.BuildReportGrid();
    supervisor->showState();
    tabs->showInitialPictures();
    abbreviationTab->fillCriteriaLists();
    // restoreSettings runs after fillCriteriaLists and before showRestoredCriteria, so the lists
    // exist when the restored choices are shown.
    restoreSettings();
    abbreviationTab->showRestoredCriteria();
    mySystemDisplay();
    // The clocks start only after every view has been filled.
    liveSession->clocks().start();
    SettingsFiles::storeProgramFolder(appFolders.programFolder);
}

QSize MainWindow::designSize() const
{
    return designSizePx;
}

void MainWindow::restoreSettings()
{
    // The settings folder is made before the saved report file is looked up.
    appFolders.createSettingsFolder();
    strReportFile = appFolders.savedReportFile();
    criteriaSettings.restore();
}

// While a replay is the source, the title and a field of its own say so, with the position.
void MainWindow::showReplayState()
{
    menus->showReplayState();
    const QString status = liveSession->replayStatus();
    // An empty replay status gives the caption with versionText. Otherwise the status replaces the
    // whole title.
    setWindowTitle(status.isEmpty() ? caption + versionText : status);
}

void MainWindow::tmrHealth_Timer()
{
    statusLine->showSessionState(*liveSession);
    // Values are dimmed whenever the health check calls them stale at the session's current time,
    // and shown normally otherwise.
    operationTab->setValuesDimmed(liveSession->health().valuesStale(liveSession->nowMs()));
}

LanguageFile::Result MainWindow::myLineInputTextFile(const QString& strFileName)
{
    return language->read(strFileName);
}

void MainWindow::mySystemDisplay()
{
    operationTab->showRecord();
}

const AdminLogin& MainWindow::admin() const
{
    return supervisor->admin();
}

void MainWindow::setStatusText(const QString& text)
{
    statusLine->setStatusText(text);
}

QString MainWindow::tabPicture(int tab) const
{
    return tabs->picture(tab);
}

void MainWindow::setEngineeringMode(bool on)
{
    menus->showMonitorEntry(on);
    engineeringDesk->setShownWithMainWindow(on);
}

void MainWindow::showEngineeringMonitor()
{
    engineeringDesk->show();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Confirmation is asked only when quitting would lose a test. If the engineer declines, the
    // event is ignored, the window stays open and the session is not told to quit.
    if (liveSession->quitLosesATest() &&
        !prompts.confirm(this, programText(ProgramText::QuitWhileTest),
                         programText(ProgramText::QuitTitle))) {
        event->ignore();
        return;
    }
    liveSession->quit();
    event->accept();
    // Every other window goes with this one, so that nothing keeps the program alive.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The window itself is skipped because it is already closing.
        if (window != this && window->isWindow())
            window->close();
    }
}

} // namespace kz
