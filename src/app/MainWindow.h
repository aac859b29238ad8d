#pragma once

#include "admin/AdminLogin.h"
#include "app/MessageLogWindow.h"
#include "history/TrendsWindow.h"
#include "install/PlannedSystem.h"
#include "lang/LanguageFile.h"
#include "lang/LanguageTables.h"
#include "live/DiagnosticTexts.h"
#include "session/Session.h"
#include "settings/AppFolders.h"
#include "systest/CriteriaSettings.h"
#include "ui/OnDemandWindow.h"

#include <QMainWindow>

#include <memory>

namespace kz {

class AbbreviationTab;
class EngineeringDesk;
class LanguageSwitch;
class InstallationTab;
class SupervisorAccess;
class MainMenus;
class MainTabs;
class OperationTab;
class Prompts;
class ReportActions;
class ReportTab;
class StatusLine;
struct ReportInputs;
class SerialPort;
class TroubleShootingTab;

// frmMain: the composition root. It builds the session, the tabs, the menus and the windows and
// connects the session's signals to the views; the session decides, the views show. Built
// hidden by the splash window; shown once a language is chosen.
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

    Session& session() { return *liveSession; }
    const Criteria& criteria() const { return criteriaSettings.criteria; }
    const CriteriaFile::Positions& prefIndex() const { return criteriaSettings.prefIndex; }
    const AdminLogin& admin() const;
    const AppFolders& folders() const { return appFolders; }
    LanguageTables& languageTables() { return tables; }
    LiveFeed& liveFeed() { return liveSession->feed(); }
    LiveRecord& liveRecord() { return liveSession->feed().writableRecord(); }
    LinkSession& link() { return liveSession->link(); }
    ReconnectWatcher& reconnectWatcher() { return liveSession->reconnect(); }
    const ConnectionHealth& connectionHealth() const { return liveSession->health(); }
    LiveClocks& liveClocks() { return liveSession->clocks(); }
    QTimer& clockTimer() { return liveSession->clocks().timer(); }
    TestRun& systemTest() { return liveSession->testRun(); }
    CaptureRecorder& captureRecorder() { return liveSession->recorder(); }
    CaptureReplay& captureReplay() { return liveSession->replay(); }
    TestTimer& minuteTimer() { return liveSession->testClock().timer(TestClock::Which::minute); }
    QSize designSize() const;
    // The picture key ("yes" or "error") a tab carries.
    QString tabPicture(int tab) const;
    // For the workshop and the bench: the engineering monitor as a window of its own beside
    // the main window, shown with it, and a menu entry that shows it again once closed.
    void setEngineeringMode(bool on);
    // The monitor's window; made on first use.
    void showEngineeringMonitor();
    // What a report saved now holds.
    ReportInputs reportInputs() const;

signals:
    // mnuLanguageSplash and mnuSplash: the splash window is to be shown again.
    void splashRequested();

public slots:
    void Timer3_Timer() { liveSession->clocks().Timer3_Timer(); }
    void setStatusText(const QString& text);
    // Once a second: the status bar's health, recording and test fields, and the dimming of
    // values grown old.
    void tmrHealth_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTabs();
    void connectTabs();
    void connectLinkViews();
    void connectTestViews();
    void connectMenus();
    void buildReportActions();
    void runSetUp();
    void restoreSettings();
    void showReplayState();

    AppFolders appFolders;
    std::unique_ptr<SerialPort> port;
    Prompts& prompts;
    LanguageTables tables;
    DiagnosticTexts diagnosticTexts;
    PlannedSystem plannedSystem;
    CriteriaSettings criteriaSettings;
    std::unique_ptr<Session> liveSession;
    QString caption = builtInCaption; // the window's caption in the language in force

    MainMenus* menus = nullptr;
    MainTabs* tabs = nullptr;
    InstallationTab* installationTab = nullptr;
    OperationTab* operationTab = nullptr;
    ReportTab* reportTab = nullptr;
    AbbreviationTab* abbreviationTab = nullptr;
    TroubleShootingTab* troubleShootingTab = nullptr;
    ReportActions* reportActions = nullptr;
    EngineeringDesk* engineeringDesk = nullptr;
    LanguageSwitch* language = nullptr;
    // The trend plots are made the first time they are asked for; the history is kept all along.
    OnDemandWindow<TrendsWindow> trendsWindow;
    OnDemandWindow<MessageLogWindow> messageLogWindow;
    SupervisorAccess* supervisor = nullptr;
    StatusLine* statusLine = nullptr;
    QWidget* central = nullptr; // the tabs, scrolling when the screen is smaller than the design
};

} // namespace kz
