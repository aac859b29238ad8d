// The main window through its object names: set-up, settings restore, language files, size,
// closing, the serial link's menu and indicators, the operation display and the clocks.
#include "ControlPlaces.h"
#include "FakeSerialPort.h"
#include "FrameBytes.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include "admin/PasswordRule.h"
#include "app/MainWindow.h"
#include "install/InstallationTab.h"
#include "lang/ProgramTexts.h"
#include "live/LiveRecord.h"
#include "live/LiveTables.h"
#include "settings/AppFolders.h"
#include "settings/SettingsFiles.h"
#include "systest/CriteriaFile.h"
#include "ui/ElidingLabel.h"
#include "ui/FlexGrid.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using namespace kz;
using kz::test::readFile;
using kz::test::writeFile;

namespace {

// The colours the indicators are compared against: green for a good frame, an active mode and a
// receiving link; red for a fault; yellow for the link's status text while no frame is arriving;
// grey for a stopped unit's boxes; and the colour an output lamp shows when off.
const QColor green(0, 255, 0);
const QColor red(255, 0, 0);
const QColor yellow(255, 255, 0);
const QColor idle(224, 224, 224);
const QColor lampOff(255, 128, 128);

// A language file of this program: the signature, then the given sections as they stand.
QByteArray languageFile(const QByteArray& sections,
                        const QByteArray& marker = "OskelAir Service Tools")
{
    // Lines end in CR LF, as every language file these tests write. The Author line carries the
    // marker, so rejectedLanguageFileChangesNoCaption can pass another one and get a file the
    // window refuses. The Language entry becomes mnuLanguage's title, which languageFileIsApplied
    // reads back as &Sprache.
    return "[GENERAL]\r\nSignature=KZENTA_Installation_Assistant\r\nAuthor=" + marker +
           "\r\nLanguage=&Sprache\r\n" + sections;
}

} // namespace

// Each test builds a new MainWindow on a fake serial port and scripted prompts, rooted in its own
// temporary program folder. It reaches every control by object name, so a renamed control fails
// here even when the window still looks right.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Made in init and reset in cleanup only after the window, so the window goes while the
    // folders it was given still exist.
    std::unique_ptr<QTemporaryDir> home;
    // Worked out from home's path in init, before any test writes settings or language files into
    // it.
    AppFolders folders;
    // A new one is made by each load() and handed to the window. The test keeps the pointer to
    // deliver bytes, unplug, make opening fail and read the calls it records.
    FakeSerialPort* port = nullptr;
    // Lives across tests, so init empties its messages; a message box the window shows lands here
    // instead of on screen.
    ScriptedPrompts prompts;
    // Reset in cleanup and, in criteriaSurviveARestart, in the middle of a test, which stands for
    // closing the program and starting it again.
    std::unique_ptr<MainWindow> window;

    // Files the window should find at start must be written before this call: settingsAreRestored
    // writes the criteria and report path files first, then loads.
    void load()
    {
        // A fresh port on every load, so a window built again after a reset never sees the calls
        // or state of the one before.
        port = new FakeSerialPort;
        window = std::make_unique<MainWindow>(folders, port, prompts);
        // Several checks read the link indicators on the monitor, which is made on first show.
        window->showEngineeringMonitor();
    }
    // A missing control gives nullptr with a warning naming it; the helpers below use the result
    // at once, so the warning in the log is what tells which name was wrong.
    template <typename T> T* child(const QString& name)
    {
        T* found = window->findChild<T*>(name);
        if (!found)
            qWarning() << "no control" << name;
        return found;
    }
    // Only for controls that are QLineEdit; a label's text goes through caption instead.
    QString text(const QString& name) { return child<QLineEdit>(name)->text(); }
    QString caption(const QString& name) { return child<QLabel>(name)->text(); }
    // The Base colour is the background of an edit box, which is how the text boxes show good,
    // faulty and idle.
    QColor base(const QString& name)
    {
        return child<QWidget>(name)->palette().color(QPalette::Base);
    }
    // Labels and lamp shapes show their state through the Window colour instead of Base.
    QColor windowColour(const QString& name)
    {
        return child<QWidget>(name)->palette().color(QPalette::Window);
    }
    // Tab 0 is installation, 1 operation and 3 the abbreviation tab, following the captions
    // checked in setUpLeavesTheWindowReady.
    QTabWidget* tabs() { return child<QTabWidget>(QStringLiteral("SSTab1")); }
    QString statusText() { return caption(QStringLiteral("StatusBar1_1")); }
    QComboBox* selector(const QString& name) { return child<QComboBox>(name); }
    // The two criteria frames and their button, which only ever show together; -1 when they
    // disagree.
    int criteriaShown()
    {
        // Counts the visible members of the three; isHidden looks at the control's own flag, so
        // this works before the window is shown.
        int shown = 0;
        for (const char* name : {"fraPreferences_0", "fraPreferences_1", "cmdOK"})
            shown += child<QWidget>(QString::fromLatin1(name))->isHidden() ? 0 : 1;
        // Three shown gives 1, none gives 0, and one or two gives -1, which no expected value in
        // these tests matches.
        return shown == 0 ? 0 : shown == 3 ? 1 : -1;
    }
    // Through the menu and the login window, as an administrator does it.
    void logIn(const QString& user, const QString& password)
    {
        // Each opening of the login form must start fresh: the user box says supervisor and the
        // password box is empty, whatever the previous login typed.
        child<QAction>(QStringLiteral("mnuAdminLogin"))->trigger();
        QWidget* login = child<QWidget>(QStringLiteral("frmLogin"));
        QVERIFY(login->isVisible());
        QCOMPARE(text(QStringLiteral("txtLogin_0")), QStringLiteral("supervisor"));
        QVERIFY(text(QStringLiteral("txtLogin_1")).isEmpty());
        // The entries are set directly rather than typed, so the test is about the window's
        // handling of the login and not about keystrokes.
        child<QLineEdit>(QStringLiteral("txtLogin_0"))->setText(user);
        child<QLineEdit>(QStringLiteral("txtLogin_1"))->setText(password);
        QTest::mouseClick(child<QWidget>(QStringLiteral("cmdLogin")), Qt::LeftButton);
        QVERIFY(!login->isVisible());
    }
    QString todaysPassword(const QString& user)
    {
        // An empty password when the rule gives none for the user, so a login with it is simply
        // refused.
        return PasswordRule::expectedPassword(user, QDate::currentDate()).value_or(QString());
    }
    // The operation tab as the engineer sees it, at the window's design size.
    void showOperationTab()
    {
        // Shown and exposed before switching the tab, so the layouts have real sizes when the
        // places are recorded.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        tabs()->setCurrentIndex(1);
    }
    // The frames and every control on the operation tab whose place the eye relies on.
    static QStringList operationControls()
    {
        // Every control here must exist: places() gives an empty rectangle for a missing name,
        // which would compare equal before and after and hide a move.
        QStringList names{"fraFrame_0",     "fraFrame_1",        "fraFrame_5",
                          "mshfIndoorData", "lblOutdoorErrCode", "lblSysTemClock_1",
                          "lblDefrostTime", "lblClickHere",      "lblOperationConlusion_0"};
        // Only these txtOutdoorDisp indices are tracked; the loop below adds the four output lamps
        // and the five indoor fault lines.
        for (int box : {0, 1, 2, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23})
            names << QStringLiteral("txtOutdoorDisp_%1").arg(box);
        for (int i = 0; i < 4; ++i)
            names << QStringLiteral("shpOutput_%1").arg(i);
        for (int row = 1; row <= 5; ++row)
            names << QStringLiteral("lblIndoorErrCode_%1").arg(row);
        return names;
    }
    QMap<QString, QRect> operationPlaces()
    {
        // places() first runs the pending layout requests, so the rectangles are those of the
        // settled layout.
        return test::places(window.get(), operationControls());
    }
    QStringList moved(const QMap<QString, QRect>& before)
    {
        return test::moved(window.get(), before);
    }
    // The label's cut, as it is worked out on screen.
    ElidingLabel* paintedCaption(const QString& name)
    {
        // repaint() paints at once, so isElided and the tooltip reflect the current text and width
        // when the caller reads them.
        auto* label = child<ElidingLabel>(name);
        label->repaint();
        return label;
    }
    void startLink()
    {
        // The fake port must open; tests that want a failed start trigger Menu_Start themselves
        // after setting openError and openFailure.
        child<QAction>(QStringLiteral("Menu_Start"))->trigger();
        QVERIFY(port->isOpen());
    }

private slots:
    // Switched on once, before any window, so standard locations point at test folders rather than
    // the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // A new folder per test, so no file written by one test is found by the next.
        home = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid());
        folders = AppFolders::fromProgramFolder(home->path());
        // The prompts object outlives each test, so messages from the last one are dropped here.
        prompts.messages.clear();
    }
    void cleanup()
    {
        // The window goes before the folder it keeps its files in.
        window.reset();
        home.reset();
    }

    void setUpLeavesTheWindowReady()
    {
        load();
        // The built-in caption with the version appended; languageFileIsApplied shows the same
        // suffix kept after a translated caption.
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("K-Zenta Rovovurivoze Dezerivor Software (V2.10 final)"));
        QCOMPARE(tabs()->currentIndex(), 0);
        const QStringList captions{"  Installation Info.", "  Operation Info.",
                                   "  Test Running Report", "  Abbr Description",
                                   "  Trouble Shooting"};
        // Each tab's picture by name: tabs 0 and 3 start as yes, the others as error; every tab
        // also gets an icon.
        const QStringList pictures{"yes", "error", "error", "yes", "error"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(tabs()->tabText(i), captions[i]);
            QCOMPARE(window->tabPicture(i), pictures[i]);
            QVERIFY(!tabs()->tabIcon(i).isNull());
        }
        // The supervisor menu stays hidden until the clock gesture in
        // clockGestureRevealsTheSupervisorMenu shows it.
        QVERIFY(!child<QMenu>(QStringLiteral("mnuAdmin"))->menuAction()->isVisible());
        QVERIFY(!child<QAction>(QStringLiteral("mnuAdminLogout"))->isEnabled());
        QVERIFY(!child<QAction>(QStringLiteral("mnuDemoMode"))->isVisible());
        QVERIFY(!child<QAction>(QStringLiteral("mnuLanguageChn"))->isVisible());
        QVERIFY(child<QAction>(QStringLiteral("mnuLanguageSplash"))->isChecked());
        QVERIFY(child<QAction>(QStringLiteral("mnuComPortSel_1"))->isChecked());
        // COM10 has an ampersand before its last digit, which Qt shows as a mnemonic, so its text
        // differs from the display; COM16 carries none.
        QCOMPARE(child<QAction>(QStringLiteral("mnuComPortSel_10"))->text(), "COM1&0");
        QCOMPARE(child<QAction>(QStringLiteral("mnuComPortSel_16"))->text(), "COM16");
        const QList<std::pair<QString, QKeySequence>> keys{{"Menu_Start", Qt::Key_F4},
                                                           {"Menu_Pause", Qt::Key_F5},
                                                           {"Menu_Retest", Qt::Key_F6},
                                                           {"mnuDemoMode", Qt::Key_F7},
                                                           {"Menu_Quit", Qt::Key_F8}};
        for (const auto& [name, key] : keys)
            QCOMPARE(child<QAction>(name)->shortcut(), key);

        // The status text before any frame arrives, in yellow;
        // goodFrameThenSilenceDrivesTheIndicators shows it turning green while a frame comes in.
        QCOMPARE(text(QStringLiteral("CommStatusTxT")), QStringLiteral("等待中"));
        QCOMPARE(child<QWidget>(QStringLiteral("CommStatusTxT"))->palette().color(QPalette::Text),
                 yellow);
        auto* bar = child<QProgressBar>(QStringLiteral("VavleOutSetBar"));
        // The receive bar starts empty on a scale of 40; the first partial frame sets a different
        // maximum.
        QCOMPARE(bar->maximum(), 40);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(child<QComboBox>(QStringLiteral("Combo1"))->currentText(), "Com1");
        QCOMPARE(child<QComboBox>(QStringLiteral("Combo2"))->currentText(), "12");

        // The display ran once: a stopped unit on grey, no pressures, five idle rows.
        QCOMPARE(text(QStringLiteral("txtOutdoorDisp_0")), QStringLiteral("Stop"));
        QCOMPARE(base(QStringLiteral("txtOutdoorDisp_0")), idle);
        QCOMPARE(text(QStringLiteral("txtOutdoorDisp_15")), QStringLiteral("---"));
        // A header row plus the five indoor units A to E, and thirteen columns with the unit name
        // in column 0 and the diagnostic code in column 12.
        auto* grid = child<FlexGrid>(QStringLiteral("mshfIndoorData"));
        QCOMPARE(grid->rows(), 6);
        QCOMPARE(grid->cols(), 13);
        // The HP header is padded with blanks to ten characters.
        QCOMPARE(grid->textMatrix(0, 1), QStringLiteral("HP        "));
        QCOMPARE(grid->textMatrix(5, 0), QStringLiteral("Unit E"));
        QCOMPARE(grid->textMatrix(5, 1), QStringLiteral("0.0"));
        QCOMPARE(grid->textMatrix(5, 10), QStringLiteral("Auto"));

        // Setting up creates the settings folder, puts the default report file in it and records
        // the program folder for later runs.
        QVERIFY(QDir(folders.settingsFolder).exists());
        QCOMPARE(window->strReportFile, folders.settingsFolder + "kznt_report.xlsx");
        QCOMPARE(SettingsFiles::storedProgramFolder(), folders.programFolder);
    }

    void settingsAreRestored_data()
    {
        // Each row gives the bytes of the criteria file found at start, or none, and whether the
        // window takes the positions from it.
        QTest::addColumn<QByteArray>("initial");
        QTest::addColumn<bool>("accepted");
        CriteriaFile::Positions saved{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        // The lambda gives filler bytes: for each i it is asked for, i * 7 cut to eight bits, so i
        // = 40 gives 280, stored as 24.
        const QByteArray block =
            CriteriaFile::encode(saved, [](int i) { return std::uint8_t(i * 7); });
        QTest::newRow("saved by the program") << block << true;
        QByteArray changed = block;
        // One bit flipped in byte 3 is enough for the whole file to be refused and the defaults
        // used.
        changed[3] = char(changed[3] ^ 0x10);
        QTest::newRow("one byte changed") << changed << false;
        QByteArray filler = block;
        // A changed byte at 200 is still accepted, so the reader does not judge that byte.
        filler[200] = char(filler[200] ^ 0x55);
        QTest::newRow("filler changed") << filler << true;
        // 136 bytes, where a file the program saves has 256 (criteriaSurviveARestart checks that
        // size), is refused.
        QTest::newRow("short") << block.left(136) << false;
        QTest::newRow("missing") << QByteArray() << false;
    }
    void settingsAreRestored()
    {
        QFETCH(QByteArray, initial);
        QFETCH(bool, accepted);
        // Both files exist before load(), because the window reads them while it is built.
        QVERIFY(QDir().mkpath(folders.settingsFolder));
        if (!initial.isEmpty())
            QVERIFY(writeFile(folders.initialFile(), initial));
        // The report path is stored quoted, with a blank in it and a CR LF ending; the window
        // keeps the path without the quotes.
        QVERIFY(writeFile(folders.reportPathFile(), "\"D:\\Reports\\site 4.xls\"\r\n"));
        load();
        const CriteriaFile::Positions expected =
            accepted ? CriteriaFile::Positions{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}
                     : CriteriaFile::defaults;
        // A refused or missing file gives CriteriaFile::defaults, never some of the saved
        // positions.
        QVERIFY(window->prefIndex() == expected);
        QCOMPARE(window->strReportFile, QStringLiteral("D:\\Reports\\site 4.xls"));
    }

    void languageFileIsApplied()
    {
        load();
        const QString path = folders.languageFolder + "Language_Test.ini";
        QVERIFY(QDir().mkpath(folders.languageFolder));
        // Entries are taken by their order in a section, not by the name before the '=': Link=a=b=
        // Abkürzungen gives the caption " Abkürzungen", the part after the last '=' with its
        // leading blank. A header with blanks around it, like "  [FORM_MAIN]  ", still opens its
        // section, and Select in the GENERAL section names the language menu's entry.
        QVERIFY(writeFile(
            path, languageFile("Select=Sprache &wählen...\r\n"
                               "[MENU_SYSTEST]\r\nM0=System&test\r\nM1=Port\r\nM2=&Start!\r\n"
                               "  [FORM_MAIN]  \r\nCaption=K-Zenta Assistent\r\n"
                               "[TAB_OPERATION]\r\nTab=  Betrieb\r\nLink=a=b= Abkürzungen\r\n"
                               "Frame=Anlage\r\nRun=Betrieb\r\n"
                               "[TAB_AbbrDescription]\r\nTab=  Abk.\r\nTc=Tc: Verflüssiger\r\n")));
        // complete means every line of the file was taken.
        QCOMPARE(window->myLineInputTextFile(path), LanguageFile::Result::complete);
        // The file's caption replaces the built-in one while the version suffix stays.
        QCOMPARE(window->windowTitle(), QStringLiteral("K-Zenta Assistent (V2.10 final)"));
        QCOMPARE(child<QMenu>(QStringLiteral("mnuLanguage"))->title(), QStringLiteral("&Sprache"));
        QCOMPARE(child<QAction>(QStringLiteral("mnuLanguageSplash"))->text(),
                 QStringLiteral("Sprache &wählen..."));
        QCOMPARE(child<QMenu>(QStringLiteral("Menu_Select"))->title(),
                 QStringLiteral("System&test"));
        QCOMPARE(child<QMenu>(QStringLiteral("Menu_ComPort"))->title(), QStringLiteral("Port"));
        QCOMPARE(child<QAction>(QStringLiteral("Menu_Start"))->text(), QStringLiteral("&Start!"));
        QCOMPARE(tabs()->tabText(1), QStringLiteral("  Betrieb"));
        // The leading blank after the last '=' is kept, as are the two blanks before Betrieb in
        // the tab caption.
        QCOMPARE(caption(QStringLiteral("lblClickHere")), QStringLiteral(" Abkürzungen"));
        QCOMPARE(child<QGroupBox>(QStringLiteral("fraFrame_1"))->title(), QStringLiteral("Anlage"));
        QCOMPARE(caption(QStringLiteral("lblOutdoorDisp_0")), QStringLiteral("Betrieb"));
        QCOMPARE(tabs()->tabText(3), QStringLiteral("  Abk."));
        // Tc is the second entry of its section, so it lands on lblOutdoorDisp_28, the second
        // abbreviation caption.
        QCOMPARE(caption(QStringLiteral("lblOutdoorDisp_28")), QStringLiteral("Tc: Verflüssiger"));
        // Entries the file did not reach are empty in the tables and are applied as such.
        QCOMPARE(caption(QStringLiteral("lblOutdoorDisp_1")), QString());
    }

    void rejectedLanguageFileChangesNoCaption_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The signature is right but the author marker is not, so the file is refused before any
        // caption is touched.
        QTest::newRow("wrong author marker")
            << languageFile("[FORM_MAIN]\r\nCaption=Fremd\r\n", "Someone Else");
        // Four values in FORM_MAIN are more than the section takes.
        QByteArray tooMany = languageFile("[FORM_MAIN]\r\n");
        for (int i = 0; i < 4; ++i)
            tooMany += "Caption=Fremd\r\n";
        // A file refused part way through changes no caption, not even those read before the
        // fault.
        QTest::newRow("too many values") << tooMany;
    }
    void rejectedLanguageFileChangesNoCaption()
    {
        QFETCH(QByteArray, content);
        load();
        const QString path = home->filePath("Language_Bad.ini");
        QVERIFY(writeFile(path, content));
        // Only that loading stops short of complete is required; both rows differ in which result
        // they give.
        QVERIFY(window->myLineInputTextFile(path) != LanguageFile::Result::complete);
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("K-Zenta Rovovurivoze Dezerivor Software (V2.10 final)"));
        // The language menu keeps its built-in title.
        QCOMPARE(child<QMenu>(QStringLiteral("mnuLanguage"))->title(), QStringLiteral("&Language"));
    }

    // Fourteen indoor texts put the outdoor text in fifteenth place in PGM_TEXT, and the four
    // captions after it overflow FORM_MAIN.
    void diagnosticTextsComeFromTheTablesEvenWhenTheFileStops()
    {
        load();
        QByteArray pgm = "[PGM_TEXT]\r\n";
        for (int i = 0; i < 14; ++i)
            pgm += "Indoor=Innen " + QByteArray::number(i) + "\r\n";
        pgm += "Outdoor=Aussen normal\r\n[FORM_MAIN]\r\n";
        for (int i = 0; i < 4; ++i)
            pgm += "Caption=Zu viel\r\n";
        const QString path = home->filePath("Language_Stop.ini");
        QVERIFY(writeFile(path, languageFile(pgm)));
        // The file overflows, yet the program texts read before the overflow stay in use, while
        // captions, as the test before shows, do not change.
        QCOMPARE(window->myLineInputTextFile(path), LanguageFile::Result::overflow);
        window->mySystemDisplay();
        // With the outdoor code at its default of 0 the outdoor line shows that fifteenth text.
        QCOMPARE(caption(QStringLiteral("lblOutdoorErrCode")), QStringLiteral("Aussen normal"));
    }

    void chineseFileShipsWithTheProgram()
    {
        load();
        // The trends window is opened before the change, so the later check on frmTrends sees a
        // window already open being re-captioned.
        child<QAction>(QStringLiteral("mnuTrends"))->trigger();
        const QString path = QStringLiteral(":/language/Language_Chinese.ini");
        QCOMPARE(window->myLineInputTextFile(path), LanguageFile::Result::complete);
        QVERIFY(window->windowTitle().endsWith(QStringLiteral(" (V2.10 final)")));
        // The translated caption must differ from the built-in one with the same suffix.
        QVERIFY(window->windowTitle() != MainWindow::builtInCaption + " (V2.10 final)");
        // Any character in the CJK unified ideographs block counts as Chinese.
        const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
        QVERIFY(tabs()->tabText(1).contains(chinese));
        // The entries that came with recording, replay and the log speak it too.
        for (const char* entry :
             {"mnuReconnect", "mnuReplayRecording", "mnuStopReplay", "mnuRecordSessions",
              "mnuTrends", "mnuMessageLog", "mnuEngineeringMonitor", "mnuReplaySpeed_0"})
            QVERIFY2(child<QAction>(QString::fromLatin1(entry))->text().contains(chinese), entry);
        QVERIFY(child<QMenu>(QStringLiteral("mnuReplaySpeed"))->title().contains(chinese));
        // So do the windows and panels that were open at the change, and the session's messages.
        QVERIFY(child<QWidget>(QStringLiteral("frmTrends"))->windowTitle().contains(chinese));
        QVERIFY(child<QLabel>(QStringLiteral("StatusBar1_recording"))->text().contains(chinese));
        QVERIFY(programText(ProgramText::TestFreshData).contains(chinese));
    }

    // The criteria panel speaks the language in force and keeps the thresholds it shows.
    void criteriaPanelFollowsTheLanguage()
    {
        load();
        const auto frame = [this] { return child<QGroupBox>(QStringLiteral("fraPreferences_0")); };
        const auto label = [this] { return caption(QStringLiteral("lblPreference_3")); };
        // The label as the window starts; it is a formula followed by the configured threshold.
        const QString chineseLabel = label();
        QVERIFY(chineseLabel.startsWith(QStringLiteral("a)Td≥Tc + ")));
        QCOMPARE(window->myLineInputTextFile(QStringLiteral(":/language/Language_English.ini")),
                 LanguageFile::Result::complete);
        QCOMPARE(frame()->title(), QStringLiteral(" Cooling test run:"));
        QCOMPARE(caption(QStringLiteral("lblPreference_12")).left(25),
                 QStringLiteral("Indoor and outdoor units "));
        // The threshold label is the same in both languages because it holds a formula and a
        // number, not words.
        QCOMPARE(label(), chineseLabel); // the value stays
        QCOMPARE(window->myLineInputTextFile(QStringLiteral(":/language/Language_Chinese.ini")),
                 LanguageFile::Result::complete);
        QCOMPARE(frame()->title(), QStringLiteral(" 制冷试运行:"));
    }

    void languageChangeKeepsAFaultOnScreen_data()
    {
        QTest::addColumn<int>("indoorCode");
        QTest::newRow("outdoor unit only") << 0;
        QTest::newRow("outdoor unit and Unit B") << 6;
    }
    void languageChangeKeepsAFaultOnScreen()
    {
        QFETCH(int, indoorCode);
        load();
        // Unit 2 is Unit B, the second grid row and the second indoor fault line.
        window->liveRecord().unit(2).DiagCode = static_cast<std::int16_t>(indoorCode);
        window->liveRecord().outdoorDiagCode = 9;
        window->mySystemDisplay();
        const QString indoorLine = caption(QStringLiteral("lblIndoorErrCode_2"));
        const QString outdoorFault = caption(QStringLiteral("lblOutdoorErrCode"));
        // The outdoor fault is shown before the change, so the same text and colour can be
        // compared after it.
        QCOMPARE(outdoorFault, QStringLiteral("Flash 9 times,30:High pressure switch problem"));
        // The line is silent: only the record can bring the faults back after the captions.
        QCOMPARE(window->myLineInputTextFile(QStringLiteral(":/language/Language_English.ini")),
                 LanguageFile::Result::complete);
        QCOMPARE(caption(QStringLiteral("lblOutdoorErrCode")), outdoorFault);
        QCOMPARE(windowColour(QStringLiteral("lblOutdoorErrCode")), red);
        // Unit B's line is only compared to its earlier text when it holds a fault; Unit A's
        // normal line is checked in English instead.
        if (indoorCode != 0)
            QCOMPARE(caption(QStringLiteral("lblIndoorErrCode_2")), indoorLine);
        QCOMPARE(caption(QStringLiteral("lblIndoorErrCode_1")),
                 QStringLiteral("Unit A Diagnostic Code:                0 - Normal"));
    }

    void installationTabIsReadyAndFollowsTheLanguage()
    {
        load();
        QCOMPARE(statusText(), QStringLiteral("Select indoor unit"));
        // The installation tab starts with an outdoor unit chosen and position 5 empty.
        QCOMPARE(selector(QStringLiteral("cmbUnits_0"))->currentText(),
                 QStringLiteral("MO36-K4-OT"));
        QCOMPARE(selector(QStringLiteral("cmbUnits_5"))->currentText(),
                 QStringLiteral("No Indoor Unit"));

        auto* tab = child<InstallationTab>(QStringLiteral("InstallationTab"));
        // Dropping a type changes the selection but not the status text; only cmdSelOK does that.
        tab->dropType(1, 1);
        QCOMPARE(statusText(), QStringLiteral("Select indoor unit"));
        QTest::mouseClick(child<QWidget>(QStringLiteral("cmdSelOK")), Qt::LeftButton);
        QCOMPARE(statusText(), QStringLiteral("Selection OK"));
        QVERIFY(child<QTextEdit>(QStringLiteral("txtInstallInfo"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("Outdoor Unit: MO36-K4-OT\nIndoor Unit A: "
                                               "WV07-K4-IN\n")));
        // Shown by hand, so the later check sees whether the language change and a second
        // Selection OK leave its visibility unchanged.
        child<QWidget>(QStringLiteral("lblInstlInfo"))->show();

        const QString path = folders.languageFolder + "Language_Test.ini";
        QVERIFY(QDir().mkpath(folders.languageFolder));
        // The entries in order: the tab caption, five unit names A to E, fourteen texts numbered 6
        // to 19, then the warning and the summary's words. Text 12 lands on lblUnitType_1 and Text
        // 19 on lblOutdoorDisp_49.
        QByteArray installation = "[TAB_INSTALLATION]\r\nTab=  Anlage\r\n";
        for (char unit = 'A'; unit <= 'E'; ++unit)
            installation += QByteArray("U=Einheit ") + unit + "\r\n";
        for (int i = 6; i <= 19; ++i)
            installation += "X=Text " + QByteArray::number(i) + "\r\n";
        // The Warn entry says 135 %, yet the caption at the end reads 133%: the window puts its
        // own figure and percent sign in place of the file's.
        installation += "Warn=Zu viel, besser unter 135 %.\r\nNone=Kein Innengerät\r\n"
                        "Out=Außengerät\r\nIn=Innengerät\r\nRatio=Verhältnis\r\n"
                        "Rec=Empfohlen\r\nOk=Auswahl &OK\r\nInfo=Bericht...\r\n";
        QVERIFY(writeFile(path, languageFile(installation)));
        QCOMPARE(window->myLineInputTextFile(path), LanguageFile::Result::complete);

        QCOMPARE(tabs()->tabText(0), QStringLiteral("  Anlage"));
        QCOMPARE(caption(QStringLiteral("lblUnit_5")), QStringLiteral("Einheit E"));
        QCOMPARE(caption(QStringLiteral("lblUnitType_1")), QStringLiteral("Text 12"));
        QCOMPARE(caption(QStringLiteral("lblOutdoorDisp_49")), QStringLiteral("Text 19"));
        QCOMPARE(child<QAbstractButton>(QStringLiteral("cmdSelOK"))->text(),
                 QStringLiteral("Auswahl &OK"));
        // The summary already made stays, in the new language, as Selection OK says it.
        const QString relabelled =
            child<QTextEdit>(QStringLiteral("txtInstallInfo"))->toPlainText();
        // Read after the change but before the click, so the click is compared with what the
        // language change alone left.
        const bool warned =
            child<QWidget>(QStringLiteral("lblInstlInfo"))->isVisibleTo(window.get());
        // The placed unit stays; the empty positions speak the new language.
        QCOMPARE(selector(QStringLiteral("cmbUnits_1"))->count(), 4);
        QCOMPARE(selector(QStringLiteral("cmbUnits_2"))->currentText(),
                 QStringLiteral("Kein Innengerät"));
        QCOMPARE(selector(QStringLiteral("cmbUnits_2"))->count(), 1);

        QTest::mouseClick(child<QWidget>(QStringLiteral("cmdSelOK")), Qt::LeftButton);
        QCOMPARE(child<QTextEdit>(QStringLiteral("txtInstallInfo"))->toPlainText(), relabelled);
        QCOMPARE(child<QWidget>(QStringLiteral("lblInstlInfo"))->isVisibleTo(window.get()), warned);
        const QStringList lines =
            child<QTextEdit>(QStringLiteral("txtInstallInfo"))->toPlainText().split('\n');
        // Nine lines: the outdoor unit, units A to E and three more, with the recommended ratio
        // last.
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[0], QStringLiteral("Außengerät: MO36-K4-OT"));
        QCOMPARE(lines[2], QStringLiteral("Innengerät B: Kein Innengerät"));
        QCOMPARE(lines[8], QStringLiteral("Empfohlen: \u2264133%"));
        QCOMPARE(caption(QStringLiteral("lblInstlInfo")),
                 QStringLiteral("Zu viel, besser unter 133%."));
    }

    // Only a name and password the rule accepts show the criteria frames; logging out hides them
    // again.
    void supervisorLogsInAndOut()
    {
        load();
        window->show();
        QCOMPARE(criteriaShown(), 0);
        QVERIFY(!window->admin().adminLoggedIn());

        // A capitalised Supervisor does not take the password worked out for supervisor, so the
        // name counts as typed.
        logIn(QStringLiteral("Supervisor"), todaysPassword(QStringLiteral("supervisor")));
        QCOMPARE(statusText(), QStringLiteral("Supervisor name or password wrong..."));
        QCOMPARE(criteriaShown(), 0);
        QCOMPARE(tabs()->currentIndex(), 0);

        logIn(QStringLiteral("plumvortex"), todaysPassword(QStringLiteral("plumvortex")));
        QCOMPARE(statusText(), QStringLiteral("Supervisor logined..."));
        QCOMPARE(criteriaShown(), 1);
        // A successful login switches to tab 3 and makes the criteria frames and their button
        // visible.
        QCOMPARE(tabs()->currentIndex(), 3);
        QVERIFY(!child<QAction>(QStringLiteral("mnuAdminLogin"))->isEnabled());
        QVERIFY(child<QAction>(QStringLiteral("mnuAdminLogout"))->isEnabled());

        child<QAction>(QStringLiteral("mnuAdminLogout"))->trigger();
        QCOMPARE(statusText(), QStringLiteral("Supervisor logout..."));
        QCOMPARE(criteriaShown(), 0);
        QVERIFY(!window->admin().adminLoggedIn());
        QVERIFY(child<QAction>(QStringLiteral("mnuAdminLogin"))->isEnabled());
        QVERIFY(!child<QAction>(QStringLiteral("mnuAdminLogout"))->isEnabled());
    }

    void loginOpensOverTheWindowAndEscLeavesNothingChanged()
    {
        load();
        window->move(60, 40);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QString status = statusText();
        child<QAction>(QStringLiteral("mnuAdminLogin"))->trigger();
        auto* login = child<QWidget>(QStringLiteral("frmLogin"));
        QVERIFY(QTest::qWaitForWindowExposed(login));
        // Centred over the main window to within one pixel in x plus y, which allows for rounding
        // of odd sizes.
        const QPoint offset = login->frameGeometry().center() - window->frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 1, qPrintable(QDebug::toString(offset)));

        // Even with the right password typed, Esc is no login.
        child<QLineEdit>(QStringLiteral("txtLogin_1"))
            ->setText(todaysPassword(QStringLiteral("supervisor")));
        QTest::keyClick(child<QWidget>(QStringLiteral("txtLogin_1")), Qt::Key_Escape);
        QVERIFY(!login->isVisible());
        QVERIFY(!window->admin().adminLoggedIn());
        // The status text stays as it was before the login form opened.
        QCOMPARE(statusText(), status);
        QCOMPARE(criteriaShown(), 0);
        QVERIFY(child<QAction>(QStringLiteral("mnuAdminLogin"))->isEnabled());
    }

    void criteriaSurviveARestart()
    {
        load();
        // A window with no saved file starts with the default criteria, Coolz1 5 among them.
        QVERIFY(window->criteria() == Criteria());
        QCOMPARE(caption(QStringLiteral("lblPreference_3")), QStringLiteral("a)Td≥Tc + 5"));
        window->show();
        logIn(QStringLiteral("supervisor"), todaysPassword(QStringLiteral("supervisor")));

        // Choosing 20 gives a startDelayCool of 1200, twenty times 60; choosing 9 gives Coolz1 9.
        selector(QStringLiteral("cmbPreference_13"))->setCurrentText(QStringLiteral("20"));
        selector(QStringLiteral("cmbPreference_0"))->setCurrentText(QStringLiteral("9"));
        // Nothing counts before the button.
        QCOMPARE(window->criteria().startDelayCool, 900);
        // cmdOK applies the choices and writes the criteria file, naming it in the status text.
        QTest::mouseClick(child<QWidget>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QCOMPARE(statusText(), QDir::toNativeSeparators(folders.initialFile()) +
                                   QStringLiteral(" File has been saved..."));
        QCOMPARE(window->criteria().startDelayCool, 1200);
        QCOMPARE(window->criteria().Coolz1, 9);
        QCOMPARE(caption(QStringLiteral("lblPreference_3")), QStringLiteral("a)Td≥Tc + 9"));
        const QByteArray first = readFile(folders.initialFile());
        // A saved criteria file is always 256 bytes.
        QCOMPARE(first.size(), 256);

        // A choice left unsaved is gone after the restart.
        selector(QStringLiteral("cmbPreference_14"))->setCurrentText(QStringLiteral("30"));
        // The window is destroyed and built again, as a restart does: the saved choices come back
        // from the file, the unsaved one does not, and the login is gone.
        window.reset();
        load();
        QVERIFY(!window->admin().adminLoggedIn());
        QCOMPARE(criteriaShown(), 0);
        QCOMPARE(window->criteria().startDelayCool, 1200);
        QCOMPARE(window->criteria().startDelayHeat, 900);
        QCOMPARE(selector(QStringLiteral("cmbPreference_13"))->currentText(), QStringLiteral("20"));
        QCOMPARE(caption(QStringLiteral("lblPreference_3")), QStringLiteral("a)Td≥Tc + 9"));

        // The same choice saved again: other filler, same criteria.
        window->show();
        logIn(QStringLiteral("supervisor"), todaysPassword(QStringLiteral("supervisor")));
        QTest::mouseClick(child<QWidget>(QStringLiteral("cmdOK")), Qt::LeftButton);
        // Saving the same criteria again writes a different file, the filler is made anew each
        // time, yet it reads back as the same positions.
        QVERIFY(readFile(folders.initialFile()) != first);
        QVERIFY(CriteriaFile::read(folders.initialFile()) == window->prefIndex());
    }

    void failedSaveKeepsTheCriteriaAndSaysSo()
    {
        load();
        window->show();
        logIn(QStringLiteral("supervisor"), todaysPassword(QStringLiteral("supervisor")));
        QTest::mouseClick(child<QWidget>(QStringLiteral("cmdOK")), Qt::LeftButton);
        const QByteArray saved = readFile(folders.initialFile());
        // The file is made read-only for the owner, so the next save fails.
        QVERIFY(QFile::setPermissions(folders.initialFile(), QFile::ReadOwner | QFile::ReadGroup));

        selector(QStringLiteral("cmbPreference_7"))->setCurrentText(QStringLiteral("11"));
        QTest::mouseClick(child<QWidget>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QVERIFY(statusText().startsWith(QStringLiteral("Could not save ")));
        QVERIFY(statusText().contains(QDir::toNativeSeparators(folders.initialFile())));
        // A failed save applies nothing: Heatz1 and its label keep 5, and the file keeps its
        // bytes.
        QCOMPARE(window->criteria().Heatz1, 5);
        QCOMPARE(caption(QStringLiteral("lblPreference_16")), QStringLiteral("Td≥Tmave + 5"));
        QCOMPARE(readFile(folders.initialFile()), saved);
        // Write access is given back to the owner before the folder is removed in cleanup.
        QFile::setPermissions(folders.initialFile(), QFile::ReadOwner | QFile::WriteOwner);
    }

    // On a screen with room the window opens at the size its tabs are laid out for; the
    // engineer may still make it larger.
    void windowOpensAtItsDesignSize()
    {
        load();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QSize design = window->designSize();
        // The window opens exactly at its design size and may then be made larger.
        QCOMPARE(window->size(), design);
        window->resize(design + QSize(200, 100));
        QTRY_COMPARE(window->size(), design + QSize(200, 100));
    }

    void closingClosesThePortFirstAndEveryWindow()
    {
        load();
        window->show();
        // A second top-level widget, to show that closing the main window closes every window.
        QWidget other;
        other.show();
        startLink();
        // Only calls made while closing are recorded.
        port->calls.clear();
        QVERIFY(window->close());
        // Closing closes the port and calls nothing else on it.
        QCOMPARE(port->calls, QStringList{QStringLiteral("close")});
        QVERIFY(!port->isOpen());
        QVERIFY(!other.isVisible());
        // The clock timer stops with the window.
        QVERIFY(!window->clockTimer().isActive());
    }

    void portMenuMovesTheCheckAndClosesThePort()
    {
        load();
        startLink();
        // Choosing another port closes the open one, sets its number and says so in the status
        // text.
        child<QAction>(QStringLiteral("mnuComPortSel_5"))->trigger();
        QVERIFY(!port->isOpen());
        QCOMPARE(port->portNumber(), 5);
        QCOMPARE(statusText(), QStringLiteral("CommPort Selection: COM5"));
        // The check marks are exclusive: only COM5 is checked among the sixteen.
        for (int n = 1; n <= 16; ++n)
            QCOMPARE(child<QAction>(QStringLiteral("mnuComPortSel_%1").arg(n))->isChecked(),
                     n == 5);
        // The same item again keeps its check mark.
        child<QAction>(QStringLiteral("mnuComPortSel_5"))->trigger();
        // Triggering a checked item again keeps it checked instead of toggling it off.
        QVERIFY(child<QAction>(QStringLiteral("mnuComPortSel_5"))->isChecked());

        // The monitor's list sets the port but leaves the menu alone.
        auto* list = child<QComboBox>(QStringLiteral("Combo1"));
        // The list counts from 0, so index 6 is port 7; activated is emitted by hand because
        // setCurrentIndex alone does not emit it.
        list->setCurrentIndex(6);
        emit list->activated(6);
        QCOMPARE(port->portNumber(), 7);
        QVERIFY(child<QAction>(QStringLiteral("mnuComPortSel_5"))->isChecked());
    }

    void startFailureShowsTheMessageBox_data()
    {
        // The kind of failure chooses the message; the fake port's name, COM1 (fake), leads it,
        // and the system's reason is quoted in it except where the permission text replaces it.
        QTest::addColumn<SerialPort::OpenFailure>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        using Failure = SerialPort::OpenFailure;
        QTest::newRow("permission")
            << Failure::permissionDenied << QStringLiteral("Permission denied")
            << QStringLiteral("COM1 (fake): permission denied. Nobody but root may open this "
                              "device; the administrator must change its permissions.");
        QTest::newRow("missing") << Failure::notFound << QStringLiteral("No such file or directory")
                                 << QStringLiteral("COM1 (fake): there is no such device (No such "
                                                   "file or directory). Plug the adapter in or "
                                                   "pick another port, then press Start again.");
        QTest::newRow("busy") << Failure::busy
                              << QStringLiteral("Permission error while locking the device")
                              << QStringLiteral("COM1 (fake): the port is in use by another "
                                                "program (Permission error while locking the "
                                                "device). Close that program or pick another "
                                                "port, then press Start again.");
        QTest::newRow("other") << Failure::other << QStringLiteral("Inappropriate ioctl for device")
                               << QStringLiteral("COM1 (fake): Inappropriate ioctl for device");
    }

    void startFailureShowsTheMessageBox()
    {
        QFETCH(SerialPort::OpenFailure, kind);
        QFETCH(QString, reason);
        QFETCH(QString, text);
        load();
        port->openError = reason;
        port->openFailure = kind;
        const QString before = statusText();
        child<QAction>(QStringLiteral("Menu_Start"))->trigger();
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].title, QStringLiteral("Com port error..."));
        QCOMPARE(prompts.messages[0].text, text);
        // A failed start leaves the status text and the tab as they were; a start that succeeds
        // moves to tab 1.
        QCOMPARE(statusText(), before);
        QCOMPARE(tabs()->currentIndex(), 0);
    }

    void goodFrameThenSilenceDrivesTheIndicators()
    {
        load();
        startLink();
        QCOMPARE(tabs()->currentIndex(), 1);
        QCOMPARE(statusText(), QStringLiteral("Test running start"));
        auto* bar = child<QProgressBar>(QStringLiteral("VavleOutSetBar"));

        // Byte 36 holds 64 + 80, which the display shows as 80; pauseClosesAndUnplugKeepsTheValues
        // shows 64 + 75 as 75.
        const QByteArray frame = test::frameBytes(1, {{36, 64 + 80}});
        // The first 20 bytes alone turn the status text green and set the bar's scale and fill.
        port->deliver(frame.left(20));
        QCOMPARE(text(QStringLiteral("CommStatusTxT")), QStringLiteral("接收中"));
        QCOMPARE(child<QWidget>(QStringLiteral("CommStatusTxT"))->palette().color(QPalette::Text),
                 green);
        QCOMPARE(bar->maximum(), 53);
        QCOMPARE(bar->value(), 18);
        // The rest of the frame completes it: the good-frame box goes green, tab 1's picture
        // becomes yes and the bar empties.
        port->deliver(frame.mid(20));
        QCOMPARE(text(QStringLiteral("Text4_21")), QStringLiteral("正确！"));
        QCOMPARE(base(QStringLiteral("Text4_21")), green);
        QCOMPARE(window->tabPicture(1), QStringLiteral("yes"));
        QCOMPARE(text(QStringLiteral("CommStatusTxT")), QStringLiteral("等待中"));
        QCOMPARE(bar->value(), 0);
        // The display ran before the decode: the new discharge temperature shows with the next
        // frame.
        QCOMPARE(text(QStringLiteral("txtOutdoorDisp_17")), QStringLiteral("0"));
        port->deliver(test::frameBytes(0));
        QCOMPARE(text(QStringLiteral("txtOutdoorDisp_17")), QStringLiteral("80"));

        QVERIFY(window->link().watchdog().isActive());
        // The watchdog's tick is called directly, as if no frame had come in time: the good-frame
        // box turns red, the status text yellow, and the shown values stay.
        window->link().Timer2_Timer();
        QCOMPARE(text(QStringLiteral("Text4_21")), QStringLiteral("出错！"));
        QCOMPARE(base(QStringLiteral("Text4_21")), red);
        QCOMPARE(child<QWidget>(QStringLiteral("CommStatusTxT"))->palette().color(QPalette::Text),
                 yellow);
        QCOMPARE(text(QStringLiteral("txtOutdoorDisp_17")), QStringLiteral("80"));
    }

    void pauseClosesAndUnplugKeepsTheValues()
    {
        load();
        startLink();
        port->deliver(test::frameBytes(1, {{36, 64 + 75}}));
        port->deliver(test::frameBytes(0));
        // Unplugging closes the port and says so in the status text, while the last decoded values
        // stay on screen.
        port->unplug();
        QVERIFY(!port->isOpen());
        QVERIFY(statusText().contains(QStringLiteral("unplugged")));
        QCOMPARE(text(QStringLiteral("txtOutdoorDisp_17")), QStringLiteral("75"));
        startLink();

        // Pause closes a port opened again after the unplug and puts the status text back to
        // waiting.
        child<QPushButton>(QStringLiteral("Pause_Cmd"))->click();
        QVERIFY(!port->isOpen());
        QCOMPARE(text(QStringLiteral("CommStatusTxT")), QStringLiteral("等待中"));
    }

    void operationDisplayShowsTheRecord_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("runFreq");
        QTest::addColumn<QString>("runState");
        QTest::addColumn<QColor>("runStateColour");
        QTest::addColumn<QString>("pd");
        QTest::addColumn<QString>("ps");
        QTest::addColumn<QColor>("runFreqColour");
        // Stopped shows grey and no pressures; heating with the compressor running shows both
        // pressures; cooling with the run frequency at 0 shows the mode in green but no pressures
        // and a grey frequency box.
        QTest::newRow("stopped") << 0 << 0 << "Stop" << idle << "---"
                                 << "---" << idle;
        QTest::newRow("heating") << 2 << 30 << "Heat" << green << "2.332"
                                 << "0.584" << green;
        QTest::newRow("cooling, compressor off") << 1 << 0 << "Cool" << green << "---"
                                                 << "---" << idle;
    }
    void operationDisplayShowsTheRecord()
    {
        QFETCH(int, mode);
        QFETCH(int, runFreq);
        load();
        LiveRecord& record = window->liveRecord();
        record.outdoorMode = static_cast<decltype(record.outdoorMode)>(mode);
        record.runFreq = static_cast<decltype(record.runFreq)>(runFreq);
        // Fixed inputs for every row, so only the mode and the run frequency change what is shown.
        record.Tmave = 40;
        record.Te = -5;
        record.fourWayValve = true;
        record.outdoorDiagCode = 9;
        record.Idc = 53;
        updatePressures(record); // as the feed derives them after every decode
        window->mySystemDisplay();
        QTEST(text(QStringLiteral("txtOutdoorDisp_0")), "runState");
        QTEST(base(QStringLiteral("txtOutdoorDisp_0")), "runStateColour");
        QTEST(text(QStringLiteral("txtOutdoorDisp_16")), "pd");
        QTEST(text(QStringLiteral("txtOutdoorDisp_15")), "ps");
        QTEST(base(QStringLiteral("txtOutdoorDisp_7")), "runFreqColour");
        // Idc 53 in the record shows as 10.6.
        QCOMPARE(text(QStringLiteral("txtOutdoorDisp_21")), QStringLiteral("10.6"));
        // With these values the first output lamp is green and the second shows the off colour.
        QCOMPARE(windowColour(QStringLiteral("shpOutput_0")), green);
        QCOMPARE(windowColour(QStringLiteral("shpOutput_1")), lampOff);
        QCOMPARE(caption(QStringLiteral("lblOutdoorErrCode")),
                 QStringLiteral("Flash 9 times,30:High pressure switch problem"));
        QCOMPARE(windowColour(QStringLiteral("lblOutdoorErrCode")), red);
        // An outdoor fault is white text on red.
        QCOMPARE(child<QWidget>(QStringLiteral("lblOutdoorErrCode"))
                     ->palette()
                     .color(QPalette::WindowText),
                 QColor(255, 255, 255));
    }

    void indoorFaultColoursTheGridAndTheLine()
    {
        load();
        auto* grid = child<FlexGrid>(QStringLiteral("mshfIndoorData"));
        // A diagnostic code of 6 on Unit B, with Pcode 3 set as well.
        window->liveRecord().unit(2).DiagCode = 6;
        window->liveRecord().unit(2).Pcode = 3;
        window->mySystemDisplay();
        QCOMPARE(grid->textMatrix(2, 12), QStringLiteral("6"));
        // The code's cell turns red while the name cell of the same row is green.
        QCOMPARE(grid->cellBackColor(2, 12), red);
        QCOMPARE(grid->cellBackColor(2, 0), green);
        QCOMPARE(
            caption(QStringLiteral("lblIndoorErrCode_2")),
            QStringLiteral("Unit B:Flash 6 times,06:Com faulty between indoor and outdoor units"));
        QCOMPARE(windowColour(QStringLiteral("lblIndoorErrCode_2")), red);

        // The code in column 12 explains itself under the pointer, other columns say nothing.
        emit grid->mouseMovedOverCell(2, 12);
        QCOMPARE(grid->toolTip(), QStringLiteral("6"));
        emit grid->mouseMovedOverCell(2, 3);
        QCOMPARE(grid->toolTip(), QString());

        window->liveRecord().unit(2).DiagCode = 0;
        window->mySystemDisplay();
        // With the code back at 0 the code cell turns white and the line shows the normal text.
        QCOMPARE(grid->cellBackColor(2, 12), QColor(255, 255, 255));
        QCOMPARE(caption(QStringLiteral("lblIndoorErrCode_2")),
                 QStringLiteral("Unit B Diagnostic Code:                0 - Normal"));
    }

    void absentUnitsAreDimmed_data()
    {
        QTest::addColumn<bool>("unitOn");
        QTest::addColumn<int>("pcode");
        QTest::addColumn<bool>("dimmed");
        // A unit is dimmed only while it is off with Pcode 0; Pcode 3 keeps an off unit at full
        // colour.
        QTest::newRow("not connected") << false << 0 << true;
        QTest::newRow("switched on") << true << 0 << false;
        QTest::newRow("asking for capacity") << false << 3 << false;
    }
    void absentUnitsAreDimmed()
    {
        QFETCH(bool, unitOn);
        QFETCH(int, pcode);
        QFETCH(bool, dimmed);
        load();
        auto* grid = child<FlexGrid>(QStringLiteral("mshfIndoorData"));
        const QColor normal = grid->palette().color(QPalette::Text);
        const QColor dim = grid->palette().color(QPalette::Disabled, QPalette::Text);
        // The two colours must differ, or every comparison below would pass whatever the grid
        // does.
        QVERIFY(normal != dim);
        // Before the first frame no unit is connected.
        for (int row = 1; row <= 5; ++row)
            QCOMPARE(grid->cellForeColor(row, 4), dim);

        IndoorRecord& unit = window->liveRecord().unit(2);
        unit.UnitOn = unitOn;
        unit.Pcode = static_cast<std::uint8_t>(pcode);
        // HP is shown in tenths: 6 appears as 0.6, while Tset 16 and Tai -64 appear as they stand.
        unit.HP = 6;
        unit.Tset = 16;
        unit.Tai = -64;
        window->mySystemDisplay();
        for (int column = 1; column <= 11; ++column)
            QCOMPARE(grid->cellForeColor(2, column), dimmed ? dim : normal);
        // The texts stay; the unit's name and its diagnostic code are never dimmed.
        QCOMPARE(grid->textMatrix(2, 1), QStringLiteral("0.6"));
        QCOMPARE(grid->textMatrix(2, 3), QStringLiteral("16"));
        QCOMPARE(grid->textMatrix(2, 4), QStringLiteral("-64"));
        QCOMPARE(grid->cellForeColor(2, 0), grid->palette().color(QPalette::ButtonText));
        QCOMPARE(grid->cellForeColor(2, 12), normal);
        // Row 1, whose unit was never touched, stays dim.
        QCOMPARE(grid->cellForeColor(1, 4), dim);

        // A unit that goes away is dimmed again.
        unit.UnitOn = false;
        unit.Pcode = 0;
        window->mySystemDisplay();
        QCOMPARE(grid->cellForeColor(2, 5), dim);
    }

    void longOutdoorCodeLeavesTheFramesInPlace()
    {
        load();
        showOperationTab();
        // The places are recorded with the short normal line in place, then compared with the long
        // fault text and again after the code goes back to 0.
        const QMap<QString, QRect> before = operationPlaces();
        const QString text =
            QStringLiteral("Flash 17 times,38:Outdoor exchange middle temp. sensor TC abnormal");
        window->liveRecord().outdoorDiagCode = 17;
        window->mySystemDisplay();
        QCOMPARE(caption(QStringLiteral("lblOutdoorErrCode")), text);
        QCOMPARE(moved(before).join(QStringLiteral("; ")), QString());
        // Cut or not, the whole text is there to read.
        ElidingLabel* label = paintedCaption(QStringLiteral("lblOutdoorErrCode"));
        // The tooltip holds the whole text only when the label had to cut it.
        QCOMPARE(label->toolTip(), label->isElided() ? text : QString());

        window->liveRecord().outdoorDiagCode = 0;
        window->mySystemDisplay();
        QCOMPARE(moved(before).join(QStringLiteral("; ")), QString());
    }

    void longLanguageCaptionLeavesTheOperationTabInPlace_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("caption");
        // Each row gives an entry's number in TAB_OPERATION and the caption it lands on: entry 3
        // goes to lblOutdoorDisp_0, entry 1 to lblClickHere.
        QTest::newRow("Run State") << 3 << "lblOutdoorDisp_0";
        QTest::newRow("Target Freq") << 7 << "lblOutdoorDisp_6";
        QTest::newRow("4WV lamp") << 10 << "lblOutdoorDisp_9";
        QTest::newRow("Test Conclusion") << 41 << "lblOutdoorDisp_45";
        QTest::newRow("defrost clock") << 39 << "lblOutdoorDisp_55";
        QTest::newRow("abbreviation link") << 1 << "lblClickHere";
    }
    void longLanguageCaptionLeavesTheOperationTabInPlace()
    {
        QFETCH(int, entry);
        QFETCH(QString, caption);
        load();
        showOperationTab();
        QMap<QString, QRect> before = operationPlaces();
        // One caption far too long, all the others short.
        const QByteArray tooLong = "Caption as a translator wrote it, far too long for its place";
        QByteArray operation = "[TAB_OPERATION]\r\nTab=  Operation Info.\r\n";
        // Every entry gets a short caption C and its number, except the chosen one, which gets the
        // long text.
        for (int e = 1; e <= 41; ++e)
            operation += "E=" + (e == entry ? tooLong : "C" + QByteArray::number(e)) + "\r\n";
        const QString path = home->filePath("Language_Long.ini");
        QVERIFY(writeFile(path, languageFile(operation)));
        QCOMPARE(window->myLineInputTextFile(path), LanguageFile::Result::complete);

        ElidingLabel* label = paintedCaption(caption);
        // The label keeps the whole text, cuts it on screen and offers it as its tooltip.
        QCOMPARE(label->text(), QString::fromLatin1(tooLong));
        QVERIFY(label->isElided());
        QCOMPARE(label->toolTip(), label->text());
        // A clock follows its own caption, but only inside its third of the row.
        const QStringList clocks{"lblSysTemClock_1", "lblDefrostTime"};
        const QMap<QString, QRect> clockPlaces = test::places(window.get(), clocks);
        // The clocks may move with their captions, so they are held to their thirds of the
        // window's width and left out of the places compared.
        const int third = window->width() / 3;
        QVERIFY(clockPlaces["lblSysTemClock_1"].right() < third);
        QVERIFY(clockPlaces["lblDefrostTime"].left() >= third);
        QVERIFY(clockPlaces["lblDefrostTime"].right() < 2 * third);
        for (const QString& clock : clocks)
            before.remove(clock);
        QCOMPARE(moved(before).join(QStringLiteral("; ")), QString());
    }

    void clocksRunOnlyWhileBytesArrive()
    {
        load();
        startLink();
        // compStateTime 60 s, defrost 3725 s.
        port->deliver(test::frameBytes(0, {{32, 0x3C}, {34, 0x8D}, {35, 0x0E}}));
        QVERIFY(window->clockTimer().isActive());
        // The frame sets compStateTime to 60 s and the defrost time from bytes 34 and 35, low byte
        // first: 0x0E * 256 + 0x8D = 3725 s. One tick adds a second, so the clocks read 00:01:01
        // and 01:02:06.
        window->Timer3_Timer();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(caption(QStringLiteral("lblSysTemClock_%1").arg(i)),
                     QStringLiteral("00:01:01"));
        QCOMPARE(caption(QStringLiteral("lblDefrostTime")), QStringLiteral("01:02:06"));
        // Text4_20 holds a time of day in hh:mm:ss.
        QVERIFY(QTime::fromString(text(QStringLiteral("Text4_20")), QStringLiteral("hh:mm:ss"))
                    .isValid());
        // Silence: the clocks stand.
        window->Timer3_Timer();
        QCOMPARE(caption(QStringLiteral("lblSysTemClock_1")), QStringLiteral("00:01:01"));
    }

    void clockGestureRevealsTheSupervisorMenu()
    {
        load();
        window->show();
        QMenu* admin = child<QMenu>(QStringLiteral("mnuAdmin"));
        auto* clock0 = child<QWidget>(QStringLiteral("lblSysTemClock_0"));
        // The supervisor menu follows the last press on a clock: Shift with either button on clock
        // 0 shows it, Shift on clock 2 or Shift with Ctrl on clock 0 hides it.
        QTest::mousePress(clock0, Qt::LeftButton, Qt::ShiftModifier);
        QVERIFY(admin->menuAction()->isVisible());
        QTest::mousePress(child<QWidget>(QStringLiteral("lblSysTemClock_2")), Qt::LeftButton,
                          Qt::ShiftModifier);
        QVERIFY(!admin->menuAction()->isVisible());
        QTest::mousePress(clock0, Qt::RightButton, Qt::ShiftModifier);
        QVERIFY(admin->menuAction()->isVisible());
        QTest::mousePress(clock0, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
        QVERIFY(!admin->menuAction()->isVisible());
    }

    void clickHereOpensTheAbbreviationTab()
    {
        load();
        window->show();
        tabs()->setCurrentIndex(1);
        // The link caption opens tab 3, the abbreviation tab.
        QTest::mouseClick(child<QWidget>(QStringLiteral("lblClickHere")), Qt::LeftButton);
        QCOMPARE(tabs()->currentIndex(), 3);
    }
};

// Builds the program's main, which creates the application and runs every private slot above as a
// test, each between init and cleanup.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
