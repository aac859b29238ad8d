#pragma once

#include "admin/AdminLogin.h"
#include "lang/LanguageFile.h"
#include "lang/LanguageTables.h"
#include "link/LinkSession.h"
#include "live/DiagnosticTexts.h"
#include "live/LiveRecord.h"
#include "live/SystemClock.h"
#include "settings/AppFolders.h"
#include "systest/Criteria.h"
#include "systest/CriteriaFile.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;

namespace kz {

class ClickableLabel;
class CriteriaPanel;
class EngineeringMonitor;
class InstallationTab;
class LoginWindow;
class OperationTab;
class Prompts;
class SerialPort;

// frmMain: the working window and the owner of the run-time state (serial link, live record,
// language tables, clocks). Built hidden by the splash window; shown once a language is chosen.
class MainWindow : public QMainWindow, private LinkView {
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
    // The list positions of the 15 criteria selectors as last restored or saved.
    CriteriaFile::Positions prefIndex = CriteriaFile::defaults;
    // The thresholds and start delays the system test works with.
    Criteria criteria;

    // The criteria selectors into the thresholds, and the captions that show them.
    void ApplyCriteria();
    // The administrator flag; the criteria settings are shown exactly while it is set.
    const AdminLogin& admin() const { return adminLogin; }
    // frmLogin's button: checks the entry against today's password and shows the outcome.
    void cmdLogin_Click(const QString& user, const QString& password);
    void mnuAdminLogout_Click();

    // cmdOK: stores the selectors' positions in "Initial.ini", then applies them.
    bool SaveCriteria();

    const AppFolders& folders() const { return appFolders; }
    LanguageTables& languageTables() { return tables; }
    LiveRecord& liveRecord() { return record; }
    LinkSession& link() { return *session; }
    SystemClock& systemClock() { return clock; }
    QTimer& clockTimer() { return Timer3; }
    QSize designSize() const { return QSize(designWidth, designHeight); }
    // The picture key ("yes" or "error") a tab carries.
    QString tabPicture(int tab) const;

signals:
    // mnuLanguageSplash and mnuSplash: the splash window is to be shown again.
    void splashRequested();

public slots:
    void Timer3_Timer();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildTabs();
    void buildStatusBar();
    void applyTexts();
    void applyText(const QString& name, const QString& text);
    void setTabPicture(int tab, const QString& key);
    void systemClockPressed(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void refreshPortTips();
    void showAdminState();

    // LinkView
    void setCommStatusText(const QString& text) override;
    void setCommStatusColour(DisplayColour colour) override;
    void setProgressMaximum(int maximum) override;
    void setProgressValue(int value) override;
    void setChecksumBox(bool good) override;
    void setOperationTabPicture(const QString& key) override;
    void showOperationTab() override;
    void setStatusText(const QString& text) override;
    void showPortError(const QString& text) override;
    void setPortItemChecked(int item, bool checked) override;
    void systemDisplay() override;
    void testStartCheck() override;
    void frameDecoded(int frameType, const DecodeEffects& effects) override;

    AppFolders appFolders;
    std::unique_ptr<SerialPort> port;
    Prompts& prompts;
    LiveRecord record;
    LanguageTables tables;
    DiagnosticTexts diagnosticTexts;
    SystemClock clock;
    std::unique_ptr<LinkSession> session;
    AdminLogin adminLogin;
    LoginWindow* frmLogin = nullptr;
    QTimer Timer3;
    int designWidth = 0;
    int designHeight = 0;

    QTabWidget* SSTab1 = nullptr;
    InstallationTab* installationTab = nullptr;
    CriteriaPanel* criteriaPanel = nullptr;
    OperationTab* operationTab = nullptr;
    EngineeringMonitor* monitor = nullptr;
    QLabel* statusPanel = nullptr;
    std::array<ClickableLabel*, 3> lblSysTemClock{};
    QMenu* mnuAdmin = nullptr;
    QAction* mnuAdminLogin = nullptr;
    QAction* mnuAdminLogout = nullptr;
    std::array<QAction*, 17> mnuComPortSel{}; // 1..16
};

} // namespace kz
