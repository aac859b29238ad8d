#include "app/MainWindow.h"

#include "admin/LoginWindow.h"
#include "install/InstallationTab.h"
#include "lang/AbbreviationTexts.h"
#include "lang/LanguageReceivers.h"
#include "link/PortDirectory.h"
#include "link/SerialPort.h"
#include "live/EngineeringMonitor.h"
#include "live/OperationDisplay.h"
#include "live/OperationTab.h"
#include "settings/SettingsFiles.h"
#include "systest/CriteriaPanel.h"
#include "ui/ClickableLabel.h"
#include "ui/DisplayColours.h"
#include "ui/FlexGrid.h"
#include "ui/ImageList.h"
#include "ui/NamedLabel.h"
#include "ui/Prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QProgressBar>
#include <QSerialPortInfo>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTime>
#include <QVBoxLayout>

namespace kz {

namespace {

Q_LOGGING_CATEGORY(lcMain, "kz.app.main")

// The window keeps this size whatever the engineer drags: every tab is laid out for it.
constexpr int designWidthPx = 1024;
constexpr int designHeightPx = 720;

// Outdoor abbreviations fill the first frame of the abbreviation tab, indoor ones the second.
constexpr std::size_t outdoorAbbreviations = 19;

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

ClickableLabel* clockLabel(int index, QWidget* parent)
{
    auto* label = new ClickableLabel(QStringLiteral("00:00:00"), parent);
    label->setObjectName(QStringLiteral("lblSysTemClock_%1").arg(index));
    return label;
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
    : QMainWindow(parent), appFolders(folders), port(serialPort), prompts(prompts)
{
    setObjectName(QStringLiteral("frmMain"));
    port->setParent(nullptr);
    session = std::make_unique<LinkSession>(*port, record, static_cast<LinkView&>(*this));

    buildMenus();
    buildTabs();
    buildStatusBar();

    // 1. Caption.
    versionText = QStringLiteral(" (V2.10 final)");
    setWindowTitle(builtInCaption + versionText);

    // 2. Frame lengths and receive buffers: the frame receiver starts with them.
    // 3. Engineering monitor defaults.
    monitor->Text4_20->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    monitor->Combo1->setCurrentIndex(0);
    session->selectPortByList(0);
    monitor->Combo2->setCurrentIndex(2);
    session->receiver().setPulsesPerRevChoice(
        static_cast<std::int16_t>(monitor->Combo2->currentText().toInt()));
    setCommStatusText(LinkSession::waitingText);
    setCommStatusColour(DisplayColour::Yellow);
    monitor->VavleOutSetBar->setRange(0, EngineeringMonitor::defaultProgressMaximum);
    monitor->VavleOutSetBar->setValue(0);
    // 4. The indoor detail table joins with the indoor detail display.

    // 5. The design size.
    resize(designWidthPx, designHeightPx);
    designWidth = width();
    designHeight = height();
    setFixedSize(designWidth, designHeight);

    // 6.
    mnuAdmin->menuAction()->setVisible(false);

    // 7. Built-in texts of the tables.
    const QString installationTexts[] = {
        QStringLiteral("No Indoor Unit"),    QStringLiteral("Outdoor Unit"),
        QStringLiteral("Indoor Unit"),       QStringLiteral("Match Ratio"),
        QStringLiteral("Recommended Ratio"), QStringLiteral("Selection  &OK"),
    };
    int entry = 21;
    for (const QString& text : installationTexts)
        tables.setText(LanguageSection::TabInstallation, entry++, text);
    for (int i = 0; i < DiagnosticTexts::entryCount; ++i)
        tables.setText(LanguageSection::PgmText, i, diagnosticTexts.entry(i));

    // 8.
    installationTab->initialFill();
    // 9.
    operationTab->applyGridHeader();
    // 10. Test conclusions; the report grid and the test state join with the system test.
    operationTab->lblOperationConlusion_0->clear();
    if (auto* conclusion = findChild<QLabel*>(QStringLiteral("lblOperationConlusion_1")))
        conclusion->clear();
    // 11. Only an administrator sees the criteria; nobody is logged in yet.
    criteriaPanel->setAdminVisible(adminLogin.adminLoggedIn());
    // 12.
    session->checkedPortItem = 1;
    setPortItemChecked(1, true);
    // 13.
    for (int tab = 0; tab < tabCount; ++tab)
        setTabPicture(tab, QString::fromLatin1(tabInfos[tab].picture));
    SSTab1->setCurrentIndex(0);
    // 14.
    criteriaPanel->fillLists();

    // 15. Settings restore.
    appFolders.createSettingsFolder();
    const std::optional<QString> reportPath =
        SettingsFiles::readFirstField(appFolders.reportPathFile());
    strReportFile = reportPath ? *reportPath : appFolders.defaultReportFile();
    prefIndex = CriteriaFile::read(appFolders.initialFile());
    criteriaPanel->setPositions(prefIndex);

    // 16. The module tables are built in.
    ApplyCriteria();
    mySystemDisplay();

    // The clock runs from set-up on.
    Timer3.setObjectName(QStringLiteral("Timer3"));
    Timer3.setInterval(1000);
    connect(&Timer3, &QTimer::timeout, this, &MainWindow::Timer3_Timer);
    Timer3.start();

    // 17.
    SettingsFiles::storeProgramFolder(appFolders.programFolder);
    qCInfo(lcMain) << "set-up finished";
}

MainWindow::~MainWindow()
{
    // The session listens to the port; it goes first.
    session.reset();
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();

    QMenu* Menu_Select =
        namedMenu(this, QStringLiteral("Menu_Select"), QStringLiteral("System&Test"));
    bar->addMenu(Menu_Select);
    QMenu* Menu_ComPort =
        namedMenu(Menu_Select, QStringLiteral("Menu_ComPort"), QStringLiteral("Comm Port"));
    Menu_Select->addMenu(Menu_ComPort);
    for (int n = 1; n <= 16; ++n) {
        QAction* item =
            namedAction(Menu_ComPort, QStringLiteral("mnuComPortSel_%1").arg(n), portCaption(n));
        item->setCheckable(true);
        mnuComPortSel[static_cast<std::size_t>(n)] = item;
        connect(item, &QAction::triggered, this, [this, n] {
            session->selectPortByMenu(n);
            // The check mark belongs to the session's choice, not to Qt's toggling.
            setPortItemChecked(n, true);
        });
    }
    // Asking the system for its serial devices takes a while; the tips are only read with the
    // menu open, so they are made then, fresh for adapters plugged in since.
    connect(Menu_ComPort, &QMenu::aboutToShow, this, &MainWindow::refreshPortTips);

    namedSeparator(Menu_Select, QStringLiteral("mnu1"));
    QAction* Menu_Start = namedAction(Menu_Select, QStringLiteral("Menu_Start"),
                                      QStringLiteral("&Start"), Qt::Key_F4);
    connect(Menu_Start, &QAction::triggered, this, [this] { session->start(); });
    QAction* Menu_Pause = namedAction(Menu_Select, QStringLiteral("Menu_Pause"),
                                      QStringLiteral("&Pause"), Qt::Key_F5);
    // The test pause joins with the system test; the port part is here.
    connect(Menu_Pause, &QAction::triggered, this, [this] { session->closePort(); });
    namedSeparator(Menu_Select, QStringLiteral("mnu2"));
    namedAction(Menu_Select, QStringLiteral("Menu_Retest"), QStringLiteral("&Retest"), Qt::Key_F6);
    namedSeparator(Menu_Select, QStringLiteral("mnu8"));
    namedAction(Menu_Select, QStringLiteral("mnuDemoMode"), QStringLiteral("Demo Mode"), Qt::Key_F7)
        ->setVisible(false);
    namedSeparator(Menu_Select, QStringLiteral("mnu3"))->setVisible(false);
    QAction* Menu_Quit =
        namedAction(Menu_Select, QStringLiteral("Menu_Quit"), QStringLiteral("&Quit"), Qt::Key_F8);
    connect(Menu_Quit, &QAction::triggered, this, &QWidget::close);

    QMenu* mnuLanguage =
        namedMenu(this, QStringLiteral("mnuLanguage"), QStringLiteral("&Language"));
    bar->addMenu(mnuLanguage);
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

    mnuAdmin = namedMenu(this, QStringLiteral("mnuAdmin"), QStringLiteral("&Supervisor"));
    bar->addMenu(mnuAdmin);
    mnuAdminLogin =
        namedAction(mnuAdmin, QStringLiteral("mnuAdminLogin"), QStringLiteral("Log&In..."));
    connect(mnuAdminLogin, &QAction::triggered, this, [this] { frmLogin->open(); });
    mnuAdminLogout =
        namedAction(mnuAdmin, QStringLiteral("mnuAdminLogout"), QStringLiteral("Log&Out"));
    mnuAdminLogout->setEnabled(false);
    connect(mnuAdminLogout, &QAction::triggered, this, &MainWindow::mnuAdminLogout_Click);
    // A window of its own, not modal; as a child it goes when the main window goes.
    frmLogin = new LoginWindow(this);
    connect(frmLogin, &LoginWindow::loginRequested, this, &MainWindow::cmdLogin_Click);
    namedSeparator(mnuAdmin, QStringLiteral("mnu4"));
    QAction* mnuSplash =
        namedAction(mnuAdmin, QStringLiteral("mnuSplash"), QStringLiteral("&Splash"));
    connect(mnuSplash, &QAction::triggered, this, &MainWindow::splashRequested);
}

void MainWindow::buildTabs()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    SSTab1 = new QTabWidget(central);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    layout->addWidget(SSTab1);

    // The engineering monitor is part of the window but never shown.
    monitor = new EngineeringMonitor(central);
    monitor->hide();
    connect(monitor, &EngineeringMonitor::startRequested, this, [this] { session->start(); });
    connect(monitor, &EngineeringMonitor::pauseRequested, this, [this] { session->pause(); });
    connect(monitor, &EngineeringMonitor::quitRequested, this, &QWidget::close);
    connect(monitor, &EngineeringMonitor::portListChosen, this,
            [this](int position) { session->selectPortByList(position); });
    connect(monitor, &EngineeringMonitor::fanPulsesChosen, this, [this](int pulses) {
        session->receiver().setPulsesPerRevChoice(static_cast<std::int16_t>(pulses));
    });
    setCentralWidget(central);

    const auto clockRow = [this](QWidget* tab, int index, int captionIndex) {
        auto* row = new QHBoxLayout;
        row->addWidget(namedLabel(QStringLiteral("lblOutdoorDisp_%1").arg(captionIndex),
                                  QStringLiteral("Refrigeration System Clock"), tab));
        lblSysTemClock[static_cast<std::size_t>(index)] = clockLabel(index, tab);
        row->addWidget(lblSysTemClock[static_cast<std::size_t>(index)]);
        row->addStretch();
        return row;
    };

    installationTab = new InstallationTab(tables);
    installationTab->addFooter(clockRow(installationTab, 0, 49));
    connect(installationTab, &InstallationTab::statusText, this, &MainWindow::setStatusText);

    operationTab = new OperationTab;
    lblSysTemClock[1] = operationTab->lblSysTemClock_1;
    connect(operationTab, &OperationTab::abbreviationLinkClicked, this,
            [this] { SSTab1->setCurrentIndex(3); });

    auto* report = new QWidget;
    report->setObjectName(QStringLiteral("ReportTab"));
    auto* reportLayout = new QVBoxLayout(report);
    reportLayout->addStretch();
    auto* conclusion = namedLabel(QStringLiteral("lblOperationConlusion_1"), QString(), report);
    reportLayout->addWidget(conclusion);
    reportLayout->addLayout(clockRow(report, 2, 25));

    auto* abbreviations = new QWidget;
    abbreviations->setObjectName(QStringLiteral("AbbreviationTab"));
    auto* abbreviationLayout = new QHBoxLayout(abbreviations);
    QGroupBox* abbreviationFrames[2];
    for (int i = 0; i < 2; ++i) {
        abbreviationFrames[i] = new QGroupBox(QStringLiteral("Abbreviation Description"));
        abbreviationFrames[i]->setObjectName(QStringLiteral("fraAbbreviation_%1").arg(i));
        new QVBoxLayout(abbreviationFrames[i]);
        abbreviationLayout->addWidget(abbreviationFrames[i], 1);
    }
    for (std::size_t i = 0; i < abbreviationTexts.size(); ++i) {
        QGroupBox* frame = abbreviationFrames[i < outdoorAbbreviations ? 0 : 1];
        QLabel* label =
            namedLabel(QStringLiteral("lblOutdoorDisp_%1").arg(abbreviationLabelIndexes[i]),
                       QString::fromUtf16(abbreviationTexts[i]), frame);
        label->setWordWrap(true);
        frame->layout()->addWidget(label);
    }
    for (QGroupBox* frame : abbreviationFrames)
        static_cast<QVBoxLayout*>(frame->layout())->addStretch();
    criteriaPanel = new CriteriaPanel(abbreviations);
    criteriaPanel->setFixedWidth(400);
    abbreviationLayout->addWidget(criteriaPanel);
    connect(criteriaPanel, &CriteriaPanel::saveRequested, this, &MainWindow::SaveCriteria);

    auto* troubleShooting = new QWidget;
    troubleShooting->setObjectName(QStringLiteral("TroubleShootingTab"));
    auto* troubleLayout = new QVBoxLayout(troubleShooting);
    for (const char* name : {"fraCool", "fraHeat"}) {
        auto* frame = new QGroupBox(troubleShooting);
        frame->setObjectName(QString::fromLatin1(name));
        frame->setFlat(true);
        troubleLayout->addWidget(frame, 1);
    }

    QWidget* tabs[tabCount] = {installationTab, operationTab, report, abbreviations,
                               troubleShooting};
    for (int i = 0; i < tabCount; ++i)
        SSTab1->addTab(tabs[i], QString::fromLatin1(tabInfos[i].caption));

    for (int i = 0; i < 3; ++i) {
        connect(lblSysTemClock[static_cast<std::size_t>(i)], &ClickableLabel::pressed, this,
                [this, i](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint) {
                    systemClockPressed(i, button, modifiers);
                });
    }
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

void MainWindow::systemClockPressed(int index, Qt::MouseButton, Qt::KeyboardModifiers modifiers)
{
    // Shift alone on the installation tab's clock reveals the supervisor menu; any other press
    // on a clock hides it again, so it does not linger for the next user.
    const bool reveal = index == 0 && modifiers == Qt::ShiftModifier;
    mnuAdmin->menuAction()->setVisible(reveal);
}

LanguageFile::Result MainWindow::myLineInputTextFile(const QString& strFileName)
{
    const LanguageFile::Result result = LanguageFile::read(strFileName, tables);
    // The diagnostic texts are read from the tables even when the file stopped early.
    for (int i = 0; i < DiagnosticTexts::entryCount; ++i)
        diagnosticTexts.setEntry(i, tables.text(LanguageSection::PgmText, i));
    if (result == LanguageFile::Result::complete) {
        applyTexts();
        // The language's lines for the indoor units say "Normal". A unit in fault must not read
        // as normal until its code happens to change, so its line is drawn again at once.
        bool faultShown = false;
        for (IndoorRecord& unit : record.indoorUnits) {
            if (unit.DiagShown != 0) {
                unit.DiagShown = -1;
                faultShown = true;
            }
        }
        if (faultShown)
            mySystemDisplay();
    } else
        qCInfo(lcMain) << "Language file" << strFileName << "not applied";
    return result;
}

void MainWindow::applyTexts()
{
    for (const LanguageReceiver& receiver : languageReceivers()) {
        const QString text = tables.text(receiver.section, receiver.entry);
        switch (receiver.kind) {
        case LanguageReceiver::Kind::control:
            applyText(receiver.name, text);
            break;
        case LanguageReceiver::Kind::tab:
            SSTab1->setTabText(receiver.index, text);
            break;
        case LanguageReceiver::Kind::windowCaption:
            setWindowTitle(text + versionText);
            break;
        case LanguageReceiver::Kind::gridRowLabel:
            operationTab->mshfIndoorData->setTextMatrix(receiver.index, 0, text);
            break;
        case LanguageReceiver::Kind::gridColumnLabel:
            operationTab->mshfIndoorData->setTextMatrix(0, receiver.index, text);
            break;
        }
    }
    // Entries 20 and 21 act beyond a caption: the warning goes away and empty positions take
    // the new no-indoor text.
    installationTab->languageApplied();
}

void MainWindow::applyText(const QString& name, const QString& text)
{
    // Menus are found through their own object; their titles live on the menu.
    if (auto* menu = findChild<QMenu*>(name)) {
        menu->setTitle(text);
        return;
    }
    if (auto* action = findChild<QAction*>(name)) {
        action->setText(text);
        return;
    }
    QWidget* widget = findChild<QWidget*>(name);
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* frame = qobject_cast<QGroupBox*>(widget))
        frame->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* box = qobject_cast<QLineEdit*>(widget))
        box->setText(text);
    else if (auto* textBox = qobject_cast<QTextEdit*>(widget))
        textBox->setPlainText(text);
    else if (widget && widget->metaObject()->indexOfProperty("text") >= 0)
        widget->setProperty("text", text);
    else if (widget)
        qCWarning(lcMain) << "No caption to set on" << name;
}

void MainWindow::mySystemDisplay()
{
    OperationDisplay::refresh(record, diagnosticTexts, *operationTab);
}

void MainWindow::showAdminState()
{
    const bool loggedIn = adminLogin.adminLoggedIn();
    mnuAdminLogin->setEnabled(!loggedIn);
    mnuAdminLogout->setEnabled(loggedIn);
    criteriaPanel->setAdminVisible(loggedIn);
}

void MainWindow::cmdLogin_Click(const QString& user, const QString& password)
{
    adminLogin.login(user, password, QDate::currentDate());
    setStatusText(adminLogin.loginStatusText());
    showAdminState();
    if (adminLogin.adminLoggedIn())
        SSTab1->setCurrentIndex(3);
}

void MainWindow::mnuAdminLogout_Click()
{
    adminLogin.logout();
    showAdminState();
    setStatusText(AdminLogin::logoutStatusText);
}

void MainWindow::ApplyCriteria()
{
    criteria = criteriaPanel->ApplyCriteria();
}

bool MainWindow::SaveCriteria()
{
    const CriteriaFile::Positions chosen = criteriaPanel->positions();
    QString error;
    // A failed save keeps the thresholds in use, and says so: the administrator must not leave
    // believing the site runs on criteria that a restart would lose.
    if (!CriteriaFile::write(appFolders.initialFile(), chosen, &error)) {
        setStatusText(error);
        return false;
    }
    prefIndex = chosen;
    ApplyCriteria();
    setStatusText(QDir::toNativeSeparators(appFolders.initialFile()) +
                  QStringLiteral(" File has been saved..."));
    return true;
}

void MainWindow::Timer3_Timer()
{
    monitor->Text4_20->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    clock.tick(record, session->receiver().commActivity);
    const QString compressor = SystemClock::format(clock.compClockSeconds);
    for (ClickableLabel* label : lblSysTemClock) {
        if (label->text() != compressor)
            label->setText(compressor);
    }
    const QString defrost = SystemClock::format(clock.defrostClockSeconds);
    if (operationTab->lblDefrostTime->text() != defrost)
        operationTab->lblDefrostTime->setText(defrost);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (designWidth == 0 || isMinimized() || isMaximized() || isFullScreen())
        return;
    if (width() != designWidth || height() != designHeight)
        resize(designWidth, designHeight);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    session->closePort();
    Timer3.stop();
    event->accept();
    // Every other window goes with this one, so that nothing keeps the program alive.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isWindow())
            window->close();
    }
}

void MainWindow::setCommStatusText(const QString& text)
{
    monitor->CommStatusTxT->setText(text);
}

void MainWindow::setCommStatusColour(DisplayColour colour)
{
    setTextColour(monitor->CommStatusTxT, colour);
}

void MainWindow::setProgressMaximum(int maximum)
{
    monitor->VavleOutSetBar->setMaximum(maximum);
}

void MainWindow::setProgressValue(int value)
{
    monitor->VavleOutSetBar->setValue(value);
}

void MainWindow::setChecksumBox(bool good)
{
    monitor->showChecksum(good);
}

void MainWindow::setOperationTabPicture(const QString& key)
{
    setTabPicture(1, key);
}

void MainWindow::showOperationTab()
{
    SSTab1->setCurrentIndex(1);
}

void MainWindow::setStatusText(const QString& text)
{
    statusPanel->setText(text);
}

void MainWindow::showPortError(const QString& text)
{
    prompts.message(this, text, QStringLiteral("Com port error..."));
}

void MainWindow::setPortItemChecked(int item, bool checked)
{
    if (item < 1 || item > 16)
        return;
    mnuComPortSel[static_cast<std::size_t>(item)]->setChecked(checked);
}

void MainWindow::systemDisplay()
{
    mySystemDisplay();
}

void MainWindow::testStartCheck()
{
    // The automatic test start joins with the system test.
}

void MainWindow::frameDecoded(int /*frameType*/, const DecodeEffects& effects)
{
    if (!effects.restartClock)
        return;
    clock.reload(record);
    Timer3.start();
}

} // namespace kz
