// A session replayed from its capture is a session like a live one: kzsim's cooling run, replayed
// at 60 times through the window's own replay and minute timer, runs the system test to its
// conclusion, and the report saved afterwards holds that conclusion and the grid as shown.
#include "FakeSerialPort.h"
#include "KzsimRunner.h"
#include "ScriptedPrompts.h"

#include "app/MainWindow.h"
#include "report/ReportTools.h"
#include "report/XlsxReader.h"
#include "settings/AppFolders.h"
#include "ui/FlexGrid.h"

#include <QAction>
#include <QLabel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace kz;
using namespace kz::test;

class ReplayedSessionTest : public QObject {
    Q_OBJECT

private:
    // Where the saved report holds the grid and the conclusion.
    static constexpr int gridFirstSheetRow = 6;   // A7
    static constexpr int conclusionSheetRow = 45; // A46

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void replayedSessionRunsItsTestAndSavesItsReport()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // 1200 frames are about 8 minutes of line time: the test starts at once (the compressor
        // has run long enough) and takes its fifth sample about 5 minutes in.
        const QString capture = home.filePath(QStringLiteral("session.kzcap"));
        const KzsimRun made = runKzsim({"--mode", "cool", "--fast", "--count", "1200",
                                        "--comp-time", "900", "--file", capture});
        QVERIFY2(made.finished && made.exitCode == 0, made.err.constData());

        auto* port = new FakeSerialPort;
        ScriptedPrompts prompts;
        MainWindow window(AppFolders::fromProgramFolder(home.path()), port, prompts);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        prompts.openAnswers << capture;
        window.findChild<QAction*>(QStringLiteral("mnuReplaySpeed_60"))->trigger();
        window.findChild<QAction*>(QStringLiteral("mnuReplayRecording"))->trigger();
        QVERIFY(window.captureReplay().isActive());

        const auto* conclusion =
            window.findChild<QLabel*>(QStringLiteral("lblOperationConlusion_0"));
        QTRY_COMPARE_WITH_TIMEOUT(conclusion->text(), QStringLiteral("Tested, system is OK!"),
                                  30000);
        QVERIFY(!port->isOpen());

        const QString report = home.filePath(QStringLiteral("replayed.xlsx"));
        prompts.saveAnswers = {report};
        window.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(2);
        QTest::mouseClick(
            window.findChild<QWidget*>(QStringLiteral("imgTools_%1").arg(ReportTools::saveTool)),
            Qt::LeftButton);
        QCOMPARE(prompts.saveDialogs.size(), 1);

        QString error;
        const std::optional<ReportSheet> sheet = XlsxReader::read(report, &error);
        QVERIFY2(sheet, qPrintable(error));
        QCOMPARE(sheet->text(conclusionSheetRow, 0), conclusion->text());
        const auto* grid = window.findChild<FlexGrid*>(QStringLiteral("mshfReport"));
        for (int r = 0; r < grid->rows(); ++r) {
            for (int c = 0; c < grid->cols(); ++c) {
                // The corner cell is the report's diagonal, and a group label stands once at
                // the top of its merged cells.
                const bool corner = r == 0 && c == 1;
                const bool repeatedLabel =
                    c == 0 && r > 0 && grid->textMatrix(r, 0) == grid->textMatrix(r - 1, 0);
                if (!corner && !repeatedLabel)
                    QCOMPARE(sheet->text(gridFirstSheetRow + r, c), grid->textMatrix(r, c));
            }
        }
    }
};

QTEST_MAIN(ReplayedSessionTest)
#include "ReplayedSessionTest.moc"
