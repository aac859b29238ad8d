// Every window on a laptop's screen: run once per screen (the offscreen platform's screen and the
// scale factor come from the test's environment), it opens each window and checks that its frame
// lies on the screen's available area and that the controls that matter can be reached.
#include "FakeSerialPort.h"
#include "ScriptedPrompts.h"

#include "app/MainWindow.h"
#include "report/ReportTools.h"
#include "settings/AppFolders.h"
#include "ui/ScreenFit.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace kz;

class ScreenFitTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home;
    ScriptedPrompts prompts;
    std::unique_ptr<MainWindow> window;

    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    static bool onScreen(const QWidget* shown)
    {
        const bool inside = available().contains(shown->frameGeometry());
        if (!inside)
            qWarning() << shown->objectName() << shown->frameGeometry() << "off" << available();
        return inside;
    }
    // A control can be reached when it is shown and lies inside its window.
    static bool reachable(const QWidget* control)
    {
        const QRect inWindow(control->mapTo(control->window(), QPoint(0, 0)), control->size());
        return control->isVisible() && control->window()->rect().contains(inWindow);
    }
    void showMainWindow()
    {
        window = std::make_unique<MainWindow>(AppFolders::fromProgramFolder(home.path()),
                                              new FakeSerialPort, prompts);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    QWidget* windowNamed(const QString& name)
    {
        QWidget* found = window->findChild<QWidget*>(name);
        if (!found)
            qWarning() << "no window" << name;
        return found;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qInfo() << "screen" << available() << "scale" << qgetenv("QT_SCALE_FACTOR");
    }
    void cleanup() { window.reset(); }

    void fittedFrameStaysInsideTheArea_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("expected");
        const QRect area(0, 0, 1024, 640);
        QTest::newRow("fits where it is") << QRect(10, 10, 500, 300) << QRect(10, 10, 500, 300);
        QTest::newRow("off the right edge") << QRect(900, 0, 500, 300) << QRect(524, 0, 500, 300);
        QTest::newRow("above the top") << QRect(0, -50, 500, 300) << QRect(0, 0, 500, 300);
        QTest::newRow("larger than the area") << QRect(100, 100, 1444, 700) << area;
        QTest::newRow("wide, low") << QRect(300, 500, 2000, 100) << QRect(0, 500, 1024, 100);
    }
    void fittedFrameStaysInsideTheArea()
    {
        QFETCH(QRect, wanted);
        QFETCH(QRect, expected);
        QCOMPARE(ScreenFit::fitted(wanted, QRect(0, 0, 1024, 640)), expected);
    }

    // The main window keeps its design size where it fits; elsewhere its tabs scroll and the
    // menu and the status bar, which carries every message, stay on screen. Maximise works.
    void mainWindowFits()
    {
        showMainWindow();
        QVERIFY(onScreen(window.get()));
        const QSize design = window->designSize();
        const QRect area = available();
        if (design.width() + ScreenFit::frameAllowance.width() <= area.width() &&
            design.height() + ScreenFit::frameAllowance.height() <= area.height())
            QCOMPARE(window->size(), design);
        QVERIFY(reachable(window->statusBar()));
        QVERIFY(reachable(window->menuBar()));
        QVERIFY(reachable(window->findChild<QWidget*>(QStringLiteral("StatusBar1_1"))));
        window->showMaximized();
        QTRY_VERIFY(window->isMaximized());
        QVERIFY(onScreen(window.get()));
    }

    void secondaryWindowsFit_data()
    {
        QTest::addColumn<QString>("menuEntry");
        QTest::addColumn<QString>("windowName");
        QTest::newRow("engineering monitor") << "mnuEngineeringMonitor"
                                             << "frmEngineeringMonitor";
        QTest::newRow("trends") << "mnuTrends"
                                << "frmTrends";
        QTest::newRow("login") << "mnuAdminLogin"
                               << "frmLogin";
    }
    void secondaryWindowsFit()
    {
        QFETCH(QString, menuEntry);
        QFETCH(QString, windowName);
        showMainWindow();
        window->findChild<QAction*>(menuEntry)->trigger();
        QWidget* shown = windowNamed(windowName);
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
        QVERIFY(onScreen(shown));
    }

    // The monitor is wider than any of these screens: it scrolls, and its last box and its
    // buttons are reached by scrolling, not by moving the window off the screen.
    void monitorScrollsToEveryBox()
    {
        showMainWindow();
        window->showEngineeringMonitor();
        auto* monitorWindow = windowNamed(QStringLiteral("frmEngineeringMonitor"));
        QVERIFY(onScreen(monitorWindow));
        auto* area = qobject_cast<QScrollArea*>(monitorWindow);
        QVERIFY(area);
        QVERIFY(QTest::qWaitForWindowExposed(area));
        QCoreApplication::processEvents(); // the scroll ranges follow the layout
        QWidget* content = area->widget();
        QVERIFY(area->horizontalScrollBar()->maximum() >=
                content->width() - area->viewport()->width());
        QVERIFY(area->verticalScrollBar()->maximum() >=
                content->height() - area->viewport()->height());
        for (const char* name : {"Text2_58", "Text4_28", "Quit_Cmd"}) {
            QWidget* control = window->findChild<QWidget*>(QString::fromLatin1(name));
            const QRect inContent(control->mapTo(content, QPoint(0, 0)), control->size());
            QVERIFY2(content->rect().contains(inContent), name);
        }
    }

    // The preview opens maximised on the screen with Save as PDF in reach on its toolbar.
    void previewOpensReadable()
    {
        showMainWindow();
        bool checked = false;
        prompts.onModal = [&checked](QDialog* dialog) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog);
            QVERIFY(preview);
            preview->show();
            QVERIFY(preview->isMaximized());
            QVERIFY(onScreen(preview));
            auto* toolBar = preview->findChild<QToolBar*>();
            QAction* pdf = preview->findChild<QAction*>(QStringLiteral("actSavePdf"));
            QVERIFY(pdf);
            QWidget* button = toolBar->widgetForAction(pdf);
            QVERIFY(button && reachable(button));
            preview->close();
            checked = true;
        };
        prompts.saveAnswers = {home.filePath(QStringLiteral("report.xlsx"))};
        const auto useTool = [this](int tool) {
            QWidget* image = window->findChild<QWidget*>(QStringLiteral("imgTools_%1").arg(tool));
            window->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(2);
            QTest::mouseClick(image, Qt::LeftButton);
        };
        useTool(ReportTools::saveTool);
        useTool(ReportTools::printTool);
        QVERIFY(checked);
    }
};

QTEST_MAIN(ScreenFitTest)
#include "ScreenFitTest.moc"
