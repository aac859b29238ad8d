#include "app/MainWindow.h"

#include "LogCategories.h"
#include "admin/LoginWindow.h"
#include "app/EngineeringDesk.h"
#include "app/MainMenus.h"
#include "app/MainTabs.h"
#include "app/StatusLine.h"
#include "history/TrendsWindow.h"
#include "install/InstallationTab.h"
#include "lang/BuiltInTexts.h"
#include "lang/CaptionApplier.h"
#include "link/SerialPort.h"
#include "live/OperationTab.h"
#include "report/ReportActions.h"
#include "report/ReportTools.h"
#include "settings/SettingsFiles.h"
#include "systest/AbbreviationTab.h"
#include "systest/ReportTab.h"
#include "systest/TroubleShootingTab.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

namespace kz {

namespace {

// The window keeps this size whatever the engineer drags: every tab is laid out for it.
constexpr QSize designSizePx(1024, 720);

} // namespace

MainWindow::MainWindow(const AppFolders& folders, SerialPort* serialPort, Prompts& prompts,
                       QWidget* parent)
    : QMainWindow(parent), appFolders(folders), port(serialPort), prompts(prompts),
      criteriaSettings(appFolders.initialFile()),
      liveSession(std::make_unique<Session>(*port, criteriaSettings.criteria))
{
    setObjectName(QStringLiteral("frmMain"));
    port->setParent(nullptr);
    liveSession->setRecordingsFolder(appFolders.recordingsFolder());
    menus = new MainMenus(*this, *liveSession, appFolders.programFolder);
    buildTabs();
    statusLine = new StatusLine(this);
    setStatusBar(statusLine);
    frmLogin = new LoginWindow(this);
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
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    installationTab = new InstallationTab(plannedSystem, tables);
    operationTab = new OperationTab(liveSession->feed().record(), diagnosticTexts);
    reportTab = new ReportTab;
    abbreviationTab = new AbbreviationTab(criteriaSettings);
    troubleShootingTab = new TroubleShootingTab;
    tabs = new MainTabs(
        {installationTab, operationTab, reportTab, abbreviationTab, troubleShootingTab},
        *troubleShootingTab,
        [this]() -> const TestVerdict& { return liveSession->testRun().verdict(); }, central);
    layout->addWidget(tabs);
    setCentralWidget(central);
}

void MainWindow::connectTabs()
{
    LiveClocks& clocks = liveSession->clocks();
    connect(&clocks, &LiveClocks::clocksChanged, installationTab, &InstallationTab::showClock);
    connect(&clocks, &LiveClocks::clocksChanged, operationTab, &OperationTab::showClocks);
    connect(&clocks, &LiveClocks::clocksChanged, reportTab, &ReportTab::showClock);
    const auto reveal = [this](int clockIndex, Qt::KeyboardModifiers modifiers) {
        menus->supervisorMenu()->menuAction()->setVisible(
            AdminLogin::revealsSupervisorMenu(clockIndex, modifiers));
    };
    connect(installationTab, &InstallationTab::systemClockPressed, this, reveal);
    connect(operationTab, &OperationTab::systemClockPressed, this, reveal);
    connect(reportTab, &ReportTab::systemClockPressed, this, reveal);
    connect(installationTab, &InstallationTab::statusText, this, &MainWindow::setStatusText);
    connect(abbreviationTab, &AbbreviationTab::statusText, this, &MainWindow::setStatusText);
    connect(operationTab, &OperationTab::abbreviationLinkClicked, this,
            [this] { tabs->setCurrentIndex(MainTabs::abbreviation); });
}

void MainWindow::connectLinkViews()
{
    LinkIndicators& indicators = liveSession->indicators();
    connect(&indicators, &LinkIndicators::operationTabPictureChanged, this,
            [this](const QString& key) { tabs->setPicture(MainTabs::operation, key); });
    connect(&indicators, &LinkIndicators::operationTabWanted, this,
            [this] { tabs->setCurrentIndex(MainTabs::operation); });
    connect(&indicators, &LinkIndicators::statusText, this, &MainWindow::setStatusText);
    connect(&indicators, &LinkIndicators::portItemChecked, menus, &MainMenus::setPortItemChecked);
    connect(&liveSession->link(), &LinkSession::portError, this, [this](const QString& text) {
        prompts.message(this, text, QStringLiteral("Com port error..."));
    });
    connect(&liveSession->feed(), &LiveFeed::showRecord, operationTab, &OperationTab::showRecord);
    connect(&liveSession->feed(), &LiveFeed::checksumChecked, this, [this](int, bool good) {
        if (good)
            operationTab->setValuesDimmed(false);
    });
    connect(liveSession.get(), &Session::healthTick, this, &MainWindow::tmrHealth_Timer);
    connect(liveSession.get(), &Session::statusText, this, &MainWindow::setStatusText);
    connect(liveSession.get(), &Session::replayStateChanged, this, &MainWindow::showReplayState);
}

void MainWindow::connectTestViews()
{
    TestRun& run = liveSession->testRun();
    connect(&run, &TestRun::gridChanged, this,
            [this] { reportTab->showGrid(liveSession->testRun().grid()); });
    connect(&run, &TestRun::conclusionChanged, operationTab, &OperationTab::showConclusion);
    connect(&run, &TestRun::conclusionChanged, reportTab, &ReportTab::showConclusion);
    connect(&run, &TestRun::statusText, this, &MainWindow::setStatusText);
    connect(&run, &TestRun::reportTabPictureChanged, this,
            [this](const QString& key) { tabs->setPicture(MainTabs::report, key); });
    connect(&run, &TestRun::troubleShootingTabPictureChanged, this,
            [this](const QString& key) { tabs->setPicture(MainTabs::troubleShooting, key); });
    connect(&run, &TestRun::demoValuesLoaded, this, &MainWindow::mySystemDisplay);
}

void MainWindow::buildReportActions()
{
    auto* reportTools = new ReportTools;
    reportTab->setToolBox(reportTools);
    reportActions = new ReportActions(
        this, prompts, strReportFile, appFolders.reportPathFile(),
        [this] { return reportInputs(); }, this);
    connect(reportTools, &ReportTools::toolClicked, reportActions, &ReportActions::toolClicked);
    connect(reportActions, &ReportActions::statusText, this, &MainWindow::setStatusText);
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
    connect(menus, &MainMenus::replayWanted, this, &MainWindow::chooseReplay);
    connect(menus, &MainMenus::trendsWanted, this, &MainWindow::showTrends);
    connect(menus, &MainMenus::monitorWanted, engineeringDesk, &EngineeringDesk::show);
    connect(engineeringDesk, &EngineeringDesk::quitRequested, this, &QWidget::close);
    connect(menus, &MainMenus::splashWanted, this, &MainWindow::splashRequested);
    connect(menus, &MainMenus::quitWanted, this, &QWidget::close);
    connect(menus->loginAction(), &QAction::triggered, frmLogin, &LoginWindow::open);
    connect(menus->logoutAction(), &QAction::triggered, this, &MainWindow::logout);
    connect(frmLogin, &LoginWindow::loginRequested, this, &MainWindow::login);
}

// The set-up in the order the window has always run it: captions, the installation's lists,
// the grids, the marks, the criteria and the report path, then the clocks.
void MainWindow::runSetUp()
{
    versionText = QStringLiteral(" (V2.10 final)");
    setWindowTitle(caption + versionText);
    engineeringDesk->applyStartChoices();
    liveSession->indicators().showInitialState();
    resize(designSizePx);
    setFixedSize(size());
    applyBuiltInTexts();
    installationTab->initialFill();
    operationTab->applyGridHeader();
    TestRun& run = liveSession->testRun();
    operationTab->showConclusion(run.conclusion(), run.conclusionColour());
    reportTab->showConclusion(run.conclusion(), run.conclusionColour());
    run.BuildReportGrid();
    showAdminState();
    tabs->showInitialPictures();
    abbreviationTab->fillCriteriaLists();
    restoreSettings();
    abbreviationTab->showRestoredCriteria();
    mySystemDisplay();
    liveSession->clocks().start();
    SettingsFiles::storeProgramFolder(appFolders.programFolder);
}

QSize MainWindow::designSize() const
{
    return designSizePx;
}

void MainWindow::applyBuiltInTexts()
{
    setInstallationBuiltIns(tables);
    for (int i = 0; i < DiagnosticTexts::entryCount; ++i)
        tables.setText(LanguageSection::PgmText, i, diagnosticTexts.entry(i));
}

void MainWindow::restoreSettings()
{
    appFolders.createSettingsFolder();
    const std::optional<QString> reportPath =
        SettingsFiles::readFirstField(appFolders.reportPathFile());
    strReportFile = reportPath ? *reportPath : appFolders.defaultReportFile();
    criteriaSettings.restore();
}

void MainWindow::chooseReplay()
{
    const std::optional<QString> path = prompts.openFileName(
        this, QStringLiteral("Replay Recording"), appFolders.recordingsFolder(),
        QStringLiteral("Captures (*.kzcap);;All files (*)"));
    if (!path)
        return;
    QString error;
    if (!liveSession->replayFile(*path, &error))
        prompts.errorMessage(this, QStringLiteral("Cannot replay %1: %2").arg(*path, error),
                             QStringLiteral("Replay Recording"));
}

// While a replay is the source, the title and a field of its own say so, with the position.
void MainWindow::showReplayState()
{
    menus->showReplayState();
    const QString status = liveSession->replayStatus();
    statusLine->showReplay(status);
    setWindowTitle(status.isEmpty() ? caption + versionText : status);
}

// The trend plots are made the first time they are asked for; the history is kept all along.
void MainWindow::showTrends()
{
    if (!trendsWindow) {
        trendsWindow = new TrendsWindow(
            liveSession->trends(), [this] { return liveSession->nowMs(); }, prompts, this);
    }
    trendsWindow->show();
    trendsWindow->raise();
    trendsWindow->activateWindow();
}

void MainWindow::tmrHealth_Timer()
{
    const qint64 now = liveSession->nowMs();
    statusLine->showHealth(liveSession->health(), now);
    operationTab->setValuesDimmed(liveSession->health().valuesStale(now));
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
         .tabCaption = [this](int tab, const QString& text) { tabs->setTabText(tab, text); },
         .windowCaption =
             [this](const QString& text) {
                 caption = text;
                 setWindowTitle(text + versionText);
             },
         .gridHeader =
             [this](int row, int column, const QString& text) {
                 operationTab->setIndoorHeaderText(row, column, text);
             }});
    installationTab->languageApplied();
    operationTab->languageApplied();
    liveSession->setHeaders(ReportHeaders::fromTables(tables));
    showReplayState();
}

void MainWindow::mySystemDisplay()
{
    operationTab->showRecord();
}

void MainWindow::showAdminState()
{
    const bool loggedIn = adminLogin.adminLoggedIn();
    menus->loginAction()->setEnabled(!loggedIn);
    menus->logoutAction()->setEnabled(loggedIn);
    abbreviationTab->setAdminVisible(loggedIn);
}

void MainWindow::login(const QString& user, const QString& password)
{
    adminLogin.login(user, password, QDate::currentDate());
    setStatusText(adminLogin.loginStatusText());
    showAdminState();
    if (adminLogin.adminLoggedIn())
        tabs->setCurrentIndex(MainTabs::abbreviation);
}

void MainWindow::logout()
{
    adminLogin.logout();
    showAdminState();
    setStatusText(AdminLogin::logoutStatusText);
}

void MainWindow::setStatusText(const QString& text)
{
    statusLine->setStatusText(text);
}

QString MainWindow::tabPicture(int tab) const
{
    return tabs->picture(tab);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (isMinimized() || isMaximized() || isFullScreen())
        return;
    if (size() != designSizePx && minimumSize() == designSizePx)
        resize(designSizePx);
}

void MainWindow::setEngineeringMode(bool on)
{
    engineeringMode = on;
    menus->showMonitorEntry(on);
    if (on && isVisible())
        engineeringDesk->show();
}

void MainWindow::showEngineeringMonitor()
{
    engineeringDesk->show();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The platform places the main window once it is shown; the monitor goes beside it then.
    if (engineeringMode && !event->spontaneous())
        QTimer::singleShot(0, engineeringDesk, &EngineeringDesk::show);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    liveSession->quit();
    event->accept();
    // Every other window goes with this one, so that nothing keeps the program alive.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isWindow())
            window->close();
    }
}

} // namespace kz
