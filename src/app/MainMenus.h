#pragma once

#include <QObject>
#include <QString>

#include <array>

class QAction;
class QMainWindow;
class QMenu;

namespace kz {

class Prompts;
class Session;
struct AppFolders;

// The main window's menu bar, built in one place in the order the engineer sees it. Commands of
// the session go straight to the session; what concerns windows is said through the signals.
class MainMenus : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<int, 4> replaySpeeds{1, 10, 60, 0}; // 0: as fast as it goes

    // The program folder's Initial/Ports.ini pins port numbers to devices; a replay is chosen
    // from its Recordings/.
    MainMenus(QMainWindow& window, Session& session, Prompts& prompts, const AppFolders& folders);

    QMenu* supervisorMenu() const { return mnuAdmin; }
    QAction* loginAction() const { return mnuAdminLogin; }
    QAction* logoutAction() const { return mnuAdminLogout; }

public slots:
    // The check mark of a port item, 1..16.
    void setPortItemChecked(int item, bool checked);
    void showReplayState();
    void showMonitorEntry(bool shown);

signals:
    void trendsWanted();
    void messageLogWanted();
    void monitorWanted();
    void splashWanted();
    void quitWanted();

private:
    void buildSystemTestMenu();
    void buildPortMenu(QMenu* parent);
    void buildLinkEntries(QMenu* menu);
    void buildReplayEntries(QMenu* menu);
    void buildDemoModeEntry(QMenu* menu);
    void buildLanguageMenu();
    void buildSupervisorMenu();
    void refreshPortTips();
    void chooseReplay();
    QString replayTitle() const;

    QMainWindow& window;
    Session& session;
    Prompts& prompts;
    const AppFolders& folders;
    QMenu* mnuAdmin = nullptr;
    QAction* mnuAdminLogin = nullptr;
    QAction* mnuAdminLogout = nullptr;
    QAction* mnuStopReplay = nullptr;
    QAction* mnuEngineeringMonitor = nullptr;
    std::array<QAction*, 17> mnuComPortSel{}; // 1..16
};

} // namespace kz
