#pragma once

#include "admin/AdminLogin.h"
#include "history/CaptureRecorder.h"
#include "history/CaptureReplay.h"
#include "history/ConnectionHealth.h"
#include "lang/LanguageFile.h"
#include "lang/LanguageTables.h"
#include "link/FrameReceiver.h"
#include "link/LinkIndicators.h"
#include "link/LinkSession.h"
#include "link/ReconnectWatcher.h"
#include "live/DiagnosticTexts.h"
#include "live/LiveClocks.h"
#include "live/LiveFeed.h"
#include "live/MonitorTexts.h"
#include "settings/AppFolders.h"
#include "systest/CriteriaSettings.h"
#include "systest/TestRun.h"
#include "systest/TestTimer.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;

namespace kz {

class AbbreviationTab;
class EngineeringMonitor;
class HealthIndicator;
class InstallationTab;
class LoginWindow;
class OperationTab;
class Prompts;
class ReportActions;
class ReportTab;
class ReportTools;
struct ReportInputs;
class SerialPort;
class TrendHistory;
class TrendsWindow;
class TroubleShootingTab;

// frmMain: the composition root. It creates the serial link, the live feed, the clocks and one
// class per tab, connects them and runs the set-up in its order; the decisions live in those
// parts. Built hidden by the splash window; shown once a language is chosen.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static inline const QString builtInCaption =
        QStringLiteral("K-Zenta Rovovurivoze Dezerivor Software");
    static constexpr int tabCount = 5;

    // Takes ownership of the port. Runs the whole set-up.
    MainWindow(const AppFolders& folders, SerialPort* port, Prompts& prompts,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Reads a language file into the tables; applies the texts when the whole file was read.
    LanguageFile::Result myLineInputTextFile(const QString& strFileName);
    // Draws the live record on the operation tab.
    void mySystemDisplay();

    QString versionText;
    QString strReportFile;

    const Criteria& criteria() const { return criteriaSettings.criteria; }
    const CriteriaFile::Positions& prefIndex() const { return criteriaSettings.prefIndex; }
    const AdminLogin& admin() const { return adminLogin; }
    const AppFolders& folders() const { return appFolders; }
    LanguageTables& languageTables() { return tables; }
    LiveFeed& liveFeed() { return feed; }
    LiveRecord& liveRecord() { return feed.writableRecord(); }
    LinkSession& link() { return session; }
    ReconnectWatcher& reconnectWatcher() { return reconnect; }
    const ConnectionHealth& connectionHealth() const { return health; }
    LiveClocks& liveClocks() { return clocks; }
    QTimer& clockTimer() { return clocks.timer(); }
    TestRun& systemTest() { return testRun; }
    CaptureRecorder& captureRecorder() { return recorder; }
    CaptureReplay& captureReplay() { return replay; }
    QTimer& minuteTimer() { return tmr1Min.qtimer(); }
    QTimer& demoRecycleTimer() { return tmrDemoRecycle.qtimer(); }
    QSize designSize() const { return QSize(designWidth, designHeight); }
    // The picture key ("yes" or "error") a tab carries.
    QString tabPicture(int tab) const;
    // For the workshop and the bench: the engineering monitor as a window of its own beside
    // the main window, shown whenever the main window is. It stays the main window's child.
    void setEngineeringMode(bool on);

signals:
    // mnuLanguageSplash and mnuSplash: the splash window is to be shown again.
    void splashRequested();

public slots:
    void Timer3_Timer() { clocks.Timer3_Timer(); }
    void setStatusText(const QString& text);
    // Once a second: the health indicator and the dimming of values grown old.
    void tmrHealth_Timer();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void buildSystemTestMenu();
    void buildDemoModeEntry(QMenu* menu);
    void buildRecordingEntries(QMenu* menu);
    void startCommand();
    void pauseCommand();
    void replayRecording();
    void setReplaySpeed(int speed);
    void showReplayState();
    void buildPortMenu(QMenu* parent);
    void buildLanguageMenu();
    void buildSupervisorMenu();
    void buildTabs();
    void buildStatusBar();
    void connectLink();
    void connectFeed();
    void connectClocks();
    void connectSupervisor();
    void connectSystemTest();
    void buildReportTools();
    ReportInputs reportInputs() const;
    void connectMonitor();
    void connectHealthAndReconnect();
    void showMonitorBeside();
    void buildTrends();

    void setWindowCaption();
    void fixDesignSize();
    void applyBuiltInTexts();
    void showTestState();
    void showTabPictures();
    void restoreSettings();

    void applyTexts();
    void setTabPicture(int tab, const QString& key);
    void setPortItemChecked(int item, bool checked);
    void refreshPortTips();
    void showAdminState();
    void login(const QString& user, const QString& password);
    void logout();
    void systemClockPressed(int clockIndex, Qt::KeyboardModifiers modifiers);
    void ShowTroubleShooting(int previousTab);
    void tabChanged(int tab);

    AppFolders appFolders;
    std::unique_ptr<SerialPort> port;
    Prompts& prompts;
    LanguageTables tables;
    DiagnosticTexts diagnosticTexts;
    MonitorTexts monitorTexts;
    FrameReceiver receiver;
    LiveFeed feed;
    LinkSession session;
    LinkIndicators indicators;
    LiveClocks clocks;
    AdminLogin adminLogin;
    CriteriaSettings criteriaSettings;
    QtTestTimer tmr1Min{TestRun::tmr1MinIntervalMs, false};
    QtTestTimer tmrDemoRecycle{TestRun::tmrDemoRecycleIntervalMs, true};
    TestRun testRun;
    CaptureRecorder recorder;
    CaptureReplay replay;
    int replaySpeed = 1;
    int currentTab = 0;
    bool engineeringMode = false;
    int designWidth = 0;
    int designHeight = 0;

    QTabWidget* SSTab1 = nullptr;
    InstallationTab* installationTab = nullptr;
    OperationTab* operationTab = nullptr;
    ReportTab* reportTab = nullptr;
    AbbreviationTab* abbreviationTab = nullptr;
    TroubleShootingTab* troubleShootingTab = nullptr;
    ReportTools* reportTools = nullptr;
    ReportActions* reportActions = nullptr;
    EngineeringMonitor* monitor = nullptr;
    std::unique_ptr<TrendHistory> trendHistory;
    TrendsWindow* trendsWindow = nullptr;
    LoginWindow* frmLogin = nullptr;
    QLabel* statusPanel = nullptr;
    QMenu* mnuAdmin = nullptr;
    QAction* mnuAdminLogin = nullptr;
    QAction* mnuAdminLogout = nullptr;
    QAction* mnuDemoMode = nullptr;
    std::array<QAction*, 17> mnuComPortSel{}; // 1..16

    ConnectionHealth health{LinkSession::watchdogMs};
    QElapsedTimer healthClock;
    QTimer tmrHealth;
    HealthIndicator* healthIndicator = nullptr;
    ReconnectWatcher reconnect;
};

} // namespace kz
