// The report tools on the report tab: their pictures and highlight, and Save, Print (preview and
// PDF copy) and Open through scripted prompts, with no real dialog or program started.
#include "FakeSerialPort.h"
#include "ScriptedPrompts.h"

#include "app/MainWindow.h"
#include "report/ReportTools.h"
#include "settings/AppFolders.h"
#include "settings/SettingsFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kz;

// Each test function runs against a new window that init builds on an empty temporary program
// folder. No report path, saved workbook or PDF carries over from one test to the next.
class ReportWindowTest : public QObject {
    Q_OBJECT

private:
    // Owns the temporary program folder. cleanup resets it only after the window, so the window is
    // gone before its folder is deleted.
    std::unique_ptr<QTemporaryDir> home;
    AppFolders folders;
    // Reset to a fresh script in init before the window is built, so answers and recorded prompts
    // from one test cannot reach the next.
    ScriptedPrompts prompts;
    std::unique_ptr<MainWindow> window;

    // Looks a control up by object name and gives null if none exists. The helpers below
    // dereference the result directly, so a renamed control fails the test at that point.
    template <typename T> T* child(const QString& name) { return window->findChild<T*>(name); }
    // Tool indexes follow the tips checked below: 0 is Open, 1 is Save and 2 is Print.
    QWidget* tool(int index) { return child<QWidget>(QStringLiteral("imgTools_%1").arg(index)); }
    QString statusText() { return child<QLabel>(QStringLiteral("StatusBar1_1"))->text(); }
    void click(int index) { QTest::mouseClick(tool(index), Qt::LeftButton); }
    // The pointer moving over a widget with no button held, as mouse tracking reports it.
    static void hover(QWidget* widget, const QPoint& at)
    {
        // The global position is mapped from the local one so both coordinates of the event
        // describe the same point.
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // sendEvent delivers the event synchronously, so the highlight has already been updated
        // when hover returns.
        QApplication::sendEvent(widget, &move);
    }
    // Gives an empty array when the file is missing or cannot be read, so the startsWith checks
    // fail cleanly instead of throwing.
    QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // QStandardPaths points at test locations from here on, so the window never reads or writes
    // the user's real settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid());
        // The report path file lives under this folder, which is why the tests can check that it
        // was or was not written.
        folders = AppFolders::fromProgramFolder(home->path());
        prompts = ScriptedPrompts();
        window = std::make_unique<MainWindow>(folders, new FakeSerialPort, prompts);
        // Without this, every message count below would start at one instead of zero.
        prompts.messages.clear(); // the set-up's port message
        window->show();
        // Waiting for exposure makes sure clicks, hovers and grabs land on a window that has been
        // laid out and drawn.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Index 2 is the report tab, so its tools are shown and can take the clicks and hovers the
        // tests send.
        child<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(2);
    }
    void cleanup()
    {
        window.reset();
        home.reset();
    }

    void toolsCarryTheirTipsAndARaisedFrameUnderThePointer()
    {
        const char* const tips[] = {"Open Report File", "Save Report File", "Print Report File"};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(tool(i)->toolTip(), QString::fromLatin1(tips[i]));

        auto* box = child<ReportTools>(QStringLiteral("picTools"));
        hover(tool(1), QPoint(5, 5));
        QCOMPARE(box->highlighted(), 1);
        // The tool's geometry is read in the box's coordinates, so the test expects each tool to
        // be a direct child of the box. The frame is checked one pixel outside the tool: white on
        // the left and top, black on the right and bottom.
        const QImage drawn = box->grab().toImage();
        const QRect image = tool(1)->geometry();
        QCOMPARE(drawn.pixelColor(image.left() - 1, image.center().y()), QColor(Qt::white));
        QCOMPARE(drawn.pixelColor(image.center().x(), image.top() - 1), QColor(Qt::white));
        QCOMPARE(drawn.pixelColor(image.right() + 1, image.center().y()), QColor(Qt::black));
        QCOMPARE(drawn.pixelColor(image.center().x(), image.bottom() + 1), QColor(Qt::black));

        // A point 3 pixels in from the box's right edge, at half its height, lies on no tool, so
        // the highlight must clear to -1.
        hover(box, QPoint(box->width() - 3, box->height() / 2));
        QCOMPARE(box->highlighted(), -1);
    }

    // A name typed without an extension gets the workbook's; Open and Print use that name.
    void saveWritesTheReportAndRemembersIt()
    {
        const QString path = home->filePath(QStringLiteral("site 4.xlsx"));
        prompts.saveAnswers = {home->filePath(QStringLiteral("site 4"))};
        click(ReportTools::saveTool);
        QCOMPARE(prompts.saveDialogs.size(), 1);
        QCOMPARE(prompts.saveDialogs[0].title, QStringLiteral("Save As..."));
        QCOMPARE(prompts.saveDialogs[0].filter, QStringLiteral("Excel Workbook (*.xlsx)"));
        // An xlsx workbook is a zip archive, and every zip file starts with the bytes "PK".
        QVERIFY(contents(path).startsWith("PK"));
        QCOMPARE(window->strReportFile, path);
        // The saved path is stored as the first field of the report path file.
        QCOMPARE(SettingsFiles::readFirstField(folders.reportPathFile()), path);
        QCOMPARE(statusText(), QStringLiteral("File saved. ") + path);
        QVERIFY(prompts.messages.isEmpty());
    }

    void cancelledSaveChangesNothing()
    {
        const QString before = window->strReportFile;
        const QString status = statusText();
        // No save answer is scripted, and this test treats that as the engineer cancelling the
        // dialog.
        click(ReportTools::saveTool);
        QCOMPARE(window->strReportFile, before);
        QCOMPARE(statusText(), status);
        QVERIFY(!QFile::exists(folders.reportPathFile()));
    }

    void failedSaveSaysSoAndKeepsThePath()
    {
        const QString before = window->strReportFile;
        // The answer names a folder that already exists, and the test expects the save to fail
        // without changing the remembered path.
        const QString folder = home->filePath(QStringLiteral("a folder"));
        QVERIFY(QDir().mkpath(folder));
        prompts.saveAnswers = {folder};
        click(ReportTools::saveTool);
        QCOMPARE(window->strReportFile, before);
        QVERIFY(!QFile::exists(folders.reportPathFile()));
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages[0].text.startsWith(QStringLiteral("Could not save ")));
        // The status bar must show the same text as the failure message.
        QCOMPARE(statusText(), prompts.messages[0].text);
    }

    void openAndPrintWithoutAReportSaySo_data()
    {
        QTest::addColumn<int>("tool");
        QTest::newRow("open") << int(ReportTools::openTool);
        QTest::newRow("print") << int(ReportTools::printTool);
    }
    // Runs once for Open and once for Print. With no report saved, both must stop at the message,
    // without handing a file to the desktop and without running a modal dialog.
    void openAndPrintWithoutAReportSaySo()
    {
        QFETCH(int, tool);
        click(tool);
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].text, QStringLiteral("The report File not exist."));
        QVERIFY(prompts.opened.isEmpty());
        QCOMPARE(prompts.modalsRun, 0);
    }

    // The report is saved first so that Print has a file to preview. The PDF copy takes the
    // report's name with a .pdf extension.
    void printPreviewsTheSavedFileAndWritesAPdfCopy()
    {
        const QString path = home->filePath(QStringLiteral("kznt_report.xlsx"));
        prompts.saveAnswers = {path};
        click(ReportTools::saveTool);

        QString dialogName;
        // onModal is called in place of running the dialog. A failing QVERIFY inside the lambda
        // returns only from the lambda, but the failure is still recorded for the test.
        prompts.onModal = [&dialogName](QDialog* dialog) {
            dialogName = dialog->objectName();
            QVERIFY(qobject_cast<QPrintPreviewDialog*>(dialog));
            auto* pdf = dialog->findChild<QAction*>(QStringLiteral("actSavePdf"));
            QVERIFY(pdf);
            pdf->trigger();
        };
        click(ReportTools::printTool);
        QCOMPARE(prompts.modalsRun, 1);
        QCOMPARE(dialogName, QStringLiteral("frmPrintPreview"));
        const QString pdf = home->filePath(QStringLiteral("kznt_report.pdf"));
        QVERIFY(contents(pdf).startsWith("%PDF"));
        QCOMPARE(statusText(), QStringLiteral("PDF saved. ") + pdf);

        // A PDF that is there already is replaced only when the engineer says so.
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("kept");
        old.close();
        // With "No" scripted, the existing PDF must keep its "kept" bytes, and exactly one
        // overwrite question must have been asked.
        prompts.confirmAnswers = {false};
        click(ReportTools::printTool);
        QCOMPARE(contents(pdf), QByteArray("kept"));
        QCOMPARE(prompts.questions.size(), 1);
        // With "Yes" scripted, the same click replaces the file with a real PDF.
        prompts.confirmAnswers = {true};
        click(ReportTools::printTool);
        QVERIFY(contents(pdf).startsWith("%PDF"));
    }

    void openHandsTheFileToTheDesktop()
    {
        const QString path = home->filePath(QStringLiteral("kznt_report.xlsx"));
        prompts.saveAnswers = {path};
        click(ReportTools::saveTool);
        click(ReportTools::openTool);
        // The opened path is recorded by the scripted prompts, so no real program is started.
        QCOMPARE(prompts.opened, QStringList{path});
        QVERIFY(prompts.messages.isEmpty());

        // Simulates a computer with no program able to open the workbook. The window must then say
        // so in a message.
        prompts.desktopOpens = false;
        click(ReportTools::openTool);
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages[0].text.startsWith(QStringLiteral("No program on this computer")));
    }
};

QTEST_MAIN(ReportWindowTest)
#include "ReportWindowTest.moc"
