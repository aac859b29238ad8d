// kzreport and the main window on the same capture: both run the same session on line time, the
// window replaying the capture from its menu, and both must come to the same conclusion, grid
// and marks.
#include "FakeSerialPort.h"
#include "KzsimRunner.h"
#include "ScriptedPrompts.h"

#include "app/MainWindow.h"
#include "settings/AppFolders.h"
#include "ui/FlexGrid.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace kz;
using namespace kz::test;

namespace {

// Runs kzreport on the capture and reads its whole standard output as one JSON object. A run that
// takes over 30 s or exits nonzero gives an empty object, and so does output that is not a JSON
// object. The caller's check of "state" then fails instead of waiting forever.
QJsonObject runKzreport(const QString& capture)
{
    QProcess process;
    process.start(QStringLiteral(KZREPORT_PATH), {capture});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// Names a cell's mark only when its background is exactly pure red or pure green. Any other
// colour, the default included, gives an empty string, which must match an empty entry in
// kzreport's marks.
QString markOf(const FlexGrid& grid, int row, int column)
{
    const QColor colour = grid.cellBackColor(row, column);
    if (colour == QColor(255, 0, 0))
        return QStringLiteral("red");
    if (colour == QColor(0, 255, 0))
        return QStringLiteral("green");
    return {};
}

} // namespace

class ReplayAgreesWithWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each row's options are joined to the common simulator options in sameResultAsKzreport. The
    // rows cover both layouts, faults and corrupt frames.
    void sameResultAsKzreport_data()
    {
        QTest::addColumn<QStringList>("simulator");
        QTest::newRow("cooling, layout A") << QStringList{"--mode", "cool"};
        QTest::newRow("loose Td sensor") << QStringList{"--mode", "cool", "--fault", "td-sensor"};
        QTest::newRow("heating, layout B, unit B stuck") << QStringList{
            "--mode", "heat", "--layout", "B", "--units", "ABCDE", "--fault", "indoor-B"};
        QTest::newRow("dry, little refrigerant, corrupt frames")
            << QStringList{"--mode", "dry", "--fault", "refrigerant-low", "--corrupt-rate", "0.05"};
    }
    void sameResultAsKzreport()
    {
        QFETCH(QStringList, simulator);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString capture = home.filePath(QStringLiteral("capture.bin"));
        // One capture feeds both kzreport and the window, so any difference in the result comes
        // from how each reads it, not from the data.
        const KzsimRun made =
            runKzsim(simulator + QStringList{"--fast", "--count", "800", "--comp-time", "900",
                                             "--file", capture});
        QVERIFY2(made.finished && made.exitCode == 0, made.err.constData());
        const QJsonObject report = runKzreport(capture);
        QCOMPARE(report.value(QStringLiteral("state")).toString(), QStringLiteral("finished"));

        // The window replays the capture through its menu, as fast as it goes, on line time.
        auto* port = new FakeSerialPort;
        ScriptedPrompts prompts;
        // The queued answer is the file the replay menu asks for, so triggering it opens this
        // capture without a dialog.
        prompts.openAnswers << capture;
        MainWindow window(AppFolders::fromProgramFolder(home.path()), port, prompts);
        // The speed is chosen before the recording is opened, so the replay starts at that speed.
        window.findChild<QAction*>(QStringLiteral("mnuReplaySpeed_0"))->trigger();
        window.findChild<QAction*>(QStringLiteral("mnuReplayRecording"))->trigger();
        // Any message at this point means the replay did not take the capture. value(0) yields an
        // empty text when there is none.
        QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.messages.value(0).text));
        QTRY_VERIFY_WITH_TIMEOUT(window.captureReplay().isFinished(), 30000);

        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblOperationConlusion_0"))->text(),
                 report.value(QStringLiteral("conclusion")).toString());
        const auto* grid = window.findChild<FlexGrid*>(QStringLiteral("mshfReport"));
        const QJsonArray texts = report.value(QStringLiteral("grid")).toArray();
        const QJsonArray marks = report.value(QStringLiteral("marks")).toArray();
        // A row or cell missing from kzreport's arrays reads as an empty string, so a short report
        // still fails where the window shows text. Row 0 and column 0 are compared by text only.
        for (int r = 0; r < 38; ++r) {
            for (int c = 0; c < 9; ++c) {
                QCOMPARE(grid->textMatrix(r, c), texts.at(r).toArray().at(c).toString());
                if (r > 0 && c > 0)
                    QCOMPARE(markOf(*grid, r, c), marks.at(r).toArray().at(c).toString());
            }
        }
    }
};

// QTEST_MAIN creates the QApplication that the window needs.
QTEST_MAIN(ReplayAgreesWithWindowTest)
#include "ReplayAgreesWithWindowTest.moc"
