/*
 * Runs kzreport on simulator streams and checks the single JSON line it prints: state, step, the
 * byte where the test started, the grid's cells and colour marks, the pass flags and the
 * conclusion. A capture's length is line time, at 120 bytes a second, so cutting one shared
 * 800-frame cooling stream at a byte offset past the reported start byte stands for a moment of
 * the test. SetUpTestSuite builds that stream and learns the start byte before any case runs.
 * replay writes a capture into the test's folder and runs the tool with options before the path.
 * Refused arguments must exit with status 2 and one line on standard error, and --print paints a
 * ready workbook to a PDF that pdftotext reads back.
 */
#include "ReportWorkbooks.h"
#include "ToolProcess.h"
#include "systest/CriteriaFile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

#include <sys/stat.h>

namespace {

// 60 s × 120 bytes a second = 7200 bytes.
constexpr int minuteOfLine = 7200; // bytes in 60 s at 120 bytes a second
// How many bytes after the evaluation the demo's retest comes, as the demo test traces.
constexpr int demoRecycleBytes = 600;
// Five one-minute steps: 5 × 7200 = 36000 bytes.
constexpr int testBytes = 5 * minuteOfLine;

// Rows of the report grid: Td, Tc and the five rows of each indoor unit.
constexpr int tdRow = 4;
constexpr int tcRow = 8;
// Column 0 holds the row's name, 1 the quantity, 2 to 6 the five minutes, 7 the average and 8 the
// conclusion.
constexpr int averageColumn = 7;
constexpr int conclusionColumn = 8;
constexpr int firstUnitRow(int unit)
{
    // Unit A's block begins at row 13 and Unit E's at 13 + 5 × 4 = 33, so the last grid row
    // checked is 37.
    return 13 + 5 * unit;
}

// A steady run of the simulated unit, with the compressor past the default start delay at once.
QByteArray simulate(const QStringList& arguments)
{
    // --comp-time 900 goes first; the caller's arguments follow and are added to it.
    const kz::test::ToolRun run = kz::test::simulatorStream(
        QStringList{QStringLiteral("--comp-time"), QStringLiteral("900")} + arguments);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    return run.output;
}

// Holds one run and its parsed line. The accessors fall back to -1 for a missing step, a null
// value for a missing start byte and an empty string for a missing cell.
struct Outcome {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
    QJsonObject result;

    QString state() const { return result.value("state").toString(); }
    int step() const { return result.value("step").toInt(-1); }
    QJsonValue startedAt() const { return result.value("started_at_byte"); }
    QString cell(int row, int column) const
    {
        return result.value("grid").toArray().at(row).toArray().at(column).toString();
    }
    QJsonValue mark(int row, int column) const
    {
        return result.value("marks").toArray().at(row).toArray().at(column);
    }
    bool flag(const char* name, int i) const
    {
        // Flags are counted from 1: flag("coolPass", 1) reads element 0 of the array.
        return result.value(name).toArray().at(i - 1).toBool();
    }
};

Outcome runKzreport(const QStringList& arguments, const QByteArray& standardInput = {})
{
    const kz::test::ToolRun tool =
        kz::test::runTool(QStringLiteral(KZREPORT_PATH), arguments, standardInput);
    Outcome run;
    run.exitCode = tool.exitCode;
    run.output = tool.output;
    run.errors = tool.errors;
    // Only a successful run is parsed, so a refused run leaves result empty.
    if (run.exitCode == 0) {
        // The verdict is exactly one line, so exactly one newline is expected.
        EXPECT_EQ(run.output.count('\n'), 1) << "one line";
        QJsonParseError error;
        run.result = QJsonDocument::fromJson(run.output, &error).object();
        EXPECT_EQ(error.error, QJsonParseError::NoError) << run.output.toStdString();
    }
    return run;
}

// Eight hundred frames of cooling with Units A to C in layout A: 40400 bytes, 336 s of line,
// room for one test and a demo retest after it.
class KzreportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The stream is built once for the whole suite and freed in TearDownTestSuite.
        cooling = new QByteArray(simulate({QStringLiteral("--count"), QStringLiteral("800")}));
        // 40400 bytes at 120 bytes a second is about 336 s of line.
        ASSERT_EQ(cooling->size(), 40400);
        const Outcome run = runKzreport({}, *cooling);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        startedAt = run.startedAt().toInt(-1);
        // A capture with no start leaves -1 here, and the test fails.
        ASSERT_GT(startedAt, 0);
        // The test's five minutes and the demo's 600-byte wait must end before the stream does, so
        // cuts up to startedAt + 36600 are real prefixes.
        ASSERT_LT(startedAt + testBytes + demoRecycleBytes, cooling->size());
    }
    static void TearDownTestSuite()
    {
        delete cooling;
        cooling = nullptr;
    }

    // options is taken by value, so adding the path does not change the caller's list.
    Outcome replay(const QByteArray& capture, QStringList options = {})
    {
        const QString path = dir.filePath(QStringLiteral("capture.bin"));
        QFile file(path);
        // Truncate matters because every replay in a test rewrites the same capture.bin, and a
        // shorter capture must not keep the tail of a longer one.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(capture);
        file.close();
        return runKzreport(options << path);
    }
    // The cooling capture cut after this many bytes past the test's start.
    static QByteArray coolingUpTo(int offset) { return cooling->left(startedAt + offset); }

    QTemporaryDir dir;
    // Shared by the tests of a suite built on this fixture, which all cut the one stream.
    static inline QByteArray* cooling = nullptr;
    static inline int startedAt = 0;
};

// A negative offset cuts the capture before the starting frame is complete.
struct LineTimeCase {
    const char* name;
    int offset; // bytes of the capture past the test's start
    const char* state;
    int step;
};

void PrintTo(const LineTimeCase& c, std::ostream* os)
{
    *os << c.name;
}

class KzreportLineTime : public KzreportTest, public ::testing::WithParamInterface<LineTimeCase> {};

// A tick due when N bytes have been taken needs byte N to arrive; the capture's last byte
// completes the frame that started the test.
TEST_P(KzreportLineTime, StepsFollowTheBytesOnTheLine)
{
    const LineTimeCase& c = GetParam();

    const Outcome run = replay(coolingUpTo(c.offset));

    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.state(), c.state);
    EXPECT_EQ(run.step(), c.step);
    // Before the starting frame is whole there is no start byte; from then on it is the one the
    // full run reported.
    EXPECT_EQ(run.startedAt(), c.offset < 0 ? QJsonValue() : QJsonValue(startedAt));
    // Columns 2 to 6 fill one a minute; the average waits for the fifth.
    for (int s = 1; s <= 5; ++s)
        EXPECT_EQ(run.cell(tdRow, s + 1).isEmpty(), s > c.step) << "step " << s;
    // Only the Td row is checked. A minute's cell is empty exactly when that step has not been
    // reached, and the average needs all five.
    EXPECT_EQ(run.cell(tdRow, averageColumn).isEmpty(), c.step < 5);
}

// A step moves only on the byte after its due count. At offset 7200 the step is still 0 and at
// 7201 it is 1; likewise 36000 leaves step 4 and 36001 finishes with 5.
INSTANTIATE_TEST_SUITE_P(
    Kzreport, KzreportLineTime,
    ::testing::Values(LineTimeCase{"FrameNotComplete", -1, "idle", 0},
                      LineTimeCase{"JustStarted", 0, "running", 0},
                      LineTimeCase{"FirstTickDueAtTheEnd", minuteOfLine, "running", 0},
                      LineTimeCase{"FirstTick", minuteOfLine + 1, "running", 1},
                      LineTimeCase{"ThirdTick", 3 * minuteOfLine + 1, "running", 3},
                      LineTimeCase{"FifthTickDueAtTheEnd", testBytes, "running", 4},
                      LineTimeCase{"Finished", testBytes + 1, "finished", 5}),
    [](const auto& info) { return std::string(info.param.name); });

// A capture in which the cooling unit gives way, mid-test, to a heating unit in layout B: the
// first test is discarded and the verdict is the second unit's own.
TEST_F(KzreportTest, AnotherUnitInTheCaptureStartsTheTestAgain)
{
    const QByteArray heating =
        simulate({QStringLiteral("--count"), QStringLiteral("800"), QStringLiteral("--mode"),
                  QStringLiteral("heat"), QStringLiteral("--layout"), QStringLiteral("B")});
    // The cooling test is cut 100 bytes into its third minute, at step 2, and the heating stream
    // follows directly.
    const Outcome run = replay(coolingUpTo(2 * minuteOfLine + 100) + heating);

    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.state(), "finished");
    EXPECT_EQ(run.result.value("judged").toString(), "heat");
    // The reported start must lie past the cooling test's second minute, so the first test was
    // discarded and not carried on.
    EXPECT_GT(run.startedAt().toInt(), startedAt + 2 * minuteOfLine);
}

struct LayoutCase {
    const char* layout;
    const char* units;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << "layout " << c.layout << " units " << c.units;
}

class KzreportLayouts : public KzreportTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(KzreportLayouts, CoolingRunPassesAndJudgesOnlyTheConnectedUnits)
{
    const QString units = QString::fromLatin1(GetParam().units);
    const Outcome run = replay(
        simulate({QStringLiteral("--count"), QStringLiteral("800"), QStringLiteral("--layout"),
                  QString::fromLatin1(GetParam().layout), QStringLiteral("--units"), units}));

    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.state(), "finished");
    EXPECT_EQ(run.step(), 5);
    EXPECT_EQ(run.result.value("judged").toString(), "cool");
    EXPECT_EQ(run.result.value("passed"), QJsonValue(true));
    EXPECT_EQ(run.result.value("conclusion").toString(), "Tested, system is OK!");
    // Each letter in --units counts as one connected unit.
    EXPECT_EQ(run.result.value("connectedUnits").toInt(), units.size());
    // All seven flags, cooling and heating, must be true; the unconnected units' flags are true as
    // well.
    for (int i = 1; i <= 7; ++i) {
        EXPECT_TRUE(run.flag("coolPass", i)) << i;
        EXPECT_TRUE(run.flag("heatPass", i)) << i;
    }
    // Rows 1 to 12, everything above Unit A's block, must conclude OK in green.
    for (int row = 1; row < firstUnitRow(0); ++row) {
        EXPECT_EQ(run.cell(row, conclusionColumn), "OK") << "row " << row;
        EXPECT_EQ(run.mark(row, conclusionColumn), QJsonValue("green")) << "row " << row;
    }
    for (int unit = 0; unit < 5; ++unit) {
        // Unit index 0 to 4 maps to the letters A to E.
        const bool connected = units.contains(QChar(u'A' + unit));
        for (int row = firstUnitRow(unit); row < firstUnitRow(unit) + 5; ++row) {
            SCOPED_TRACE(row);
            // An unconnected unit says OFF with no mark, yet its average cell is still filled.
            EXPECT_EQ(run.cell(row, conclusionColumn), connected ? "OK" : "OFF");
            EXPECT_EQ(run.mark(row, conclusionColumn),
                      connected ? QJsonValue("green") : QJsonValue());
            EXPECT_FALSE(run.cell(row, averageColumn).isEmpty());
        }
    }
}

// Layout A with four units, layout B with all five, and layout B with gaps (A, C, E).
INSTANTIATE_TEST_SUITE_P(Kzreport, KzreportLayouts,
                         ::testing::Values(LayoutCase{"A", "ABCD"}, LayoutCase{"B", "ABCDE"},
                                           LayoutCase{"B", "ACE"}),
                         [](const auto& info) {
                             return std::string(info.param.layout) + info.param.units;
                         });

// Bad frames switch the receiver's layout back and forth; the test still takes its five steps.
TEST_F(KzreportTest, CorruptFramesDoNotStopTheTest)
{
    // About one frame in ten is corrupted. The fixed seed makes the same frames bad on every run.
    const Outcome run = replay(simulate({QStringLiteral("--count"), QStringLiteral("800"),
                                         QStringLiteral("--corrupt-rate"), QStringLiteral("0.1"),
                                         QStringLiteral("--seed"), QStringLiteral("3")}));

    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.state(), "finished");
    EXPECT_EQ(run.step(), 5);
    EXPECT_EQ(run.result.value("judged").toString(), "cool");
}

TEST_F(KzreportTest, DemoStepsShowTheDemoRowsThenRetestAndStartAgain)
{
    // One byte past the fifth minute, so the demo test has just been evaluated.
    const Outcome evaluated = replay(coolingUpTo(testBytes + 1), {QStringLiteral("--demo")});
    ASSERT_EQ(evaluated.exitCode, 0) << evaluated.errors.toStdString();
    EXPECT_EQ(evaluated.state(), "finished");
    EXPECT_EQ(evaluated.result.value("passed"), QJsonValue(true));
    // In demo mode five units count as connected, and the loop below checks that Unit E's rows
    // copy Unit D's, column for column.
    EXPECT_EQ(evaluated.result.value("connectedUnits").toInt(), 5) << "unit E mirrors unit D";
    for (int column = 2; column <= 6; ++column)
        EXPECT_EQ(evaluated.cell(tdRow, column), "91") << "column " << column;
    for (int r = 0; r < 5; ++r) {
        for (int column = 2; column <= conclusionColumn; ++column)
            EXPECT_EQ(evaluated.cell(firstUnitRow(4) + r, column),
                      evaluated.cell(firstUnitRow(3) + r, column))
                << "row " << r << " of the unit, column " << column;
    }

    // The retest comes 600 bytes after the evaluation and empties the grid.
    const Outcome beforeRetest =
        replay(coolingUpTo(testBytes + demoRecycleBytes), {QStringLiteral("--demo")});
    // At exactly 600 bytes after the evaluation the retest is due but not yet taken, by the same
    // one-byte rule as the steps.
    EXPECT_EQ(beforeRetest.state(), "finished");
    const Outcome retested =
        replay(coolingUpTo(testBytes + demoRecycleBytes + 1), {QStringLiteral("--demo")});
    EXPECT_EQ(retested.state(), "idle");
    // The retest empties the conclusion and the grid, and the state goes back to idle.
    EXPECT_EQ(retested.result.value("conclusion").toString(), "");
    EXPECT_EQ(retested.cell(tdRow, 2), "");

    // The next good frame with the compressor past its delay starts the next test.
    const Outcome again = replay(*cooling, {QStringLiteral("--demo")});
    EXPECT_EQ(again.state(), "running");
    // The new test must start after the retest point, not at the first test's start.
    EXPECT_GT(again.startedAt().toInt(), startedAt + testBytes + demoRecycleBytes);
}

// Every threshold at the top of its list, the start delays at the default 15 minutes.
constexpr kz::CriteriaFile::Positions strictPositions{30, 30, 30, 30, 30, 30, 30, 30,
                                                      30, 30, 30, 30, 30, 10, 10};

TEST_F(KzreportTest, StrictCriteriaFailTheCoolingRun)
{
    // The criteria file is written into the test's own folder under the name Initial.ini.
    const QString criteria = dir.filePath(QStringLiteral("Initial.ini"));
    ASSERT_TRUE(kz::CriteriaFile::write(criteria, strictPositions));

    const Outcome run = replay(*cooling, {QStringLiteral("--criteria"), criteria});

    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.state(), "finished");
    EXPECT_EQ(run.result.value("passed"), QJsonValue(false));
    EXPECT_EQ(run.result.value("conclusion").toString(), "Sth. abnormal, Trouble shooting showed.");
    // Both outdoor criteria and Units A to C fail; D and E are not connected.
    const bool expected[] = {false, false, false, false, false, true, true};
    // Flags 1 and 2 are the outdoor criteria and 3 to 7 Units A to E. D and E pass only because
    // they are not connected.
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(run.flag("coolPass", i), expected[i - 1]) << i;
    // Td, Tc and Unit A's first row each carry a red average and a red NO.
    for (const int row : {tdRow, tcRow, firstUnitRow(0)}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(run.mark(row, averageColumn), QJsonValue("red"));
        EXPECT_EQ(run.cell(row, conclusionColumn), "NO");
        EXPECT_EQ(run.mark(row, conclusionColumn), QJsonValue("red"));
    }
}

// The PDF is the printed page of the workbook read back; pdftotext reads it independently.
TEST_F(KzreportTest, PdfCarriesThePrintedReport)
{
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    // --at fixes the report's time, so the page must show it as "14:03:55 Dec-12-2026".
    const Outcome run = replay(*cooling, {QStringLiteral("--pdf"), pdf, QStringLiteral("--at"),
                                          QStringLiteral("2026-12-12 14:03:55")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // pdftotext has to be found on the path. If it cannot start, waitForFinished returns false and
    // the test fails here.
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* expected : {"K-ZENTA Test Running Report", "14:03:55 Dec-12-2026",
                                 "Tested, system is OK!", "Installation Date:", "FreqRun"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(KzreportTest, CriteriaStartDelayHoldsTheTestBack)
{
    kz::CriteriaFile::Positions longDelay = kz::CriteriaFile::defaults;
    // The compressor time in the capture, 900 s plus about 336 s, stays below 35 minutes (2100 s),
    // so no test may start.
    longDelay[13] = 30; // 35 minutes; the capture reaches 900 s + 336 s of compressor time
    const QString criteria = dir.filePath(QStringLiteral("Initial.ini"));
    ASSERT_TRUE(kz::CriteriaFile::write(criteria, longDelay));

    const Outcome run = replay(*cooling, {QStringLiteral("--criteria"), criteria});

    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.state(), "idle");
    // A test that never started reports a null start byte, not 0.
    EXPECT_EQ(run.startedAt(), QJsonValue());
}

QByteArray languageFile(const QByteArray& testReportSection)
{
    // The signature line is what kzreport checks; the StrayLanguage case shows a different one is
    // refused.
    return "[GENERAL]\nSignature=KZENTA_Installation_Assistant\nAuthor=OskelAir Service Tools\n"
           "[TAB_TestReport]\n" +
           testReportSection;
}

TEST_F(KzreportTest, LanguageFileGivesTheHeaders)
{
    QByteArray section = "Tab2=Bericht\nNote1=x\nNote2=y\nUnit=Einheit\nOutdoor=Aussen\n";
    // Indoor and Times are repeated keys, and the expected headers show their values taken in
    // order: unit A to E and minute 1 to 5.
    for (char unit = 'A'; unit <= 'E'; ++unit)
        section += QByteArray("Indoor=Innen ") + unit + '\n';
    section += "TestTimes=Messung\n";
    for (char step = '1'; step <= '5'; ++step)
        section += QByteArray("Times=Minute ") + step + '\n';
    section += "Average=Mittel\nConclusion=Urteil\n";
    const QString lang = dir.filePath(QStringLiteral("Language_Test.ini"));
    QFile file(lang);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(languageFile(section));
    file.close();

    const Outcome run = replay(*cooling, {QStringLiteral("--lang"), lang});

    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Row 0 takes the nine headers from the language file.
    const QStringList header{"Einheit",  "Messung",  "Minute 1", "Minute 2", "Minute 3",
                             "Minute 4", "Minute 5", "Mittel",   "Urteil"};
    for (int column = 0; column < 9; ++column)
        EXPECT_EQ(run.cell(0, column), header[column]);
    EXPECT_EQ(run.cell(tdRow, 0), "Aussen");
    // Column 0 of the last row of Unit E's block carries the fifth Indoor value.
    EXPECT_EQ(run.cell(firstUnitRow(4) + 4, 0), "Innen E");
    EXPECT_EQ(run.cell(tdRow, 1), "Td") << "quantity names are not translated";
}

TEST_F(KzreportTest, StandardInputGivesWhatTheFileGives)
{
    const Outcome fromFile = replay(*cooling);
    // No argument and "-" both mean standard input, and each must give output byte for byte the
    // same as the file's.
    for (const QStringList& arguments : {QStringList(), QStringList{QStringLiteral("-")}}) {
        const Outcome fromInput = runKzreport(arguments, *cooling);
        ASSERT_EQ(fromInput.exitCode, 0) << fromInput.errors.toStdString();
        EXPECT_EQ(fromInput.output, fromFile.output);
    }
}

struct BadCase {
    const char* name;
    // The words the one error line must contain.
    QStringList arguments; // "DIR/" stands for a folder of the test's own
    const char* says;
};

void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

class KzreportBad : public KzreportTest, public ::testing::WithParamInterface<BadCase> {
protected:
    void SetUp() override
    {
        // Fixtures for the cases: the first 1000 bytes of the cooling stream as a capture, 256
        // identical bytes as a criteria file, a language file with another signature, and one with
        // 52 entries.
        write(QStringLiteral("capture.bin"), cooling->left(1000));
        write(QStringLiteral("garbage.ini"), QByteArray(256, '\x5A'));
        write(QStringLiteral("Language_Stray.ini"),
              "[GENERAL]\nSignature=Another program\nAuthor=Someone\n");
        write(QStringLiteral("Language_Overfull.ini"),
              languageFile(QByteArray("Entry=x\n").repeated(52)));
    }
    void write(const QString& name, const QByteArray& bytes)
    {
        // An ASSERT inside this void helper ends only the helper, so SetUp goes on to write the
        // other files.
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_P(KzreportBad, SaysSoInOneLineAndExitsWithStatus2)
{
    QStringList arguments = GetParam().arguments;
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("DIR/"), dir.path() + u'/');

    // Every case also gets the cooling stream on standard input. Cases that name no capture
    // therefore fail because of their option, not for lack of input.
    const Outcome run = runKzreport(arguments, *cooling);

    EXPECT_EQ(run.exitCode, 2);
    // A refused run prints nothing on standard output.
    EXPECT_TRUE(run.output.isEmpty()) << run.output.left(200).toStdString();
    EXPECT_EQ(run.errors.count('\n'), 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.startsWith("kzreport: ")) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(GetParam().says)) << run.errors.toStdString();
}

// Empty names are refused as empty before anything is opened. ReportInMissingFolder and
// FolderAsReport reach the save of the workbook, and DateOnly shows --at needs a time as well as a
// date.
INSTANTIATE_TEST_SUITE_P(
    Kzreport, KzreportBad,
    ::testing::Values(
        BadCase{"MissingCapture", {"DIR/missing.bin"}, "missing.bin"},
        BadCase{"FolderAsCapture", {"DIR/"}, "cannot read"},
        BadCase{"EmptyCriteriaName", {"--criteria", "", "DIR/capture.bin"}, "empty file name"},
        BadCase{"EmptyCaptureName", {""}, "empty file name"},
        BadCase{"TwoCaptures", {"DIR/capture.bin", "DIR/capture.bin"}, "only one"},
        BadCase{"UnknownOption", {"--fast", "DIR/capture.bin"}, "fast"},
        BadCase{
            "MissingCriteria", {"--criteria", "DIR/Initial.ini", "DIR/capture.bin"}, "Initial.ini"},
        BadCase{
            "RejectedCriteria", {"--criteria", "DIR/garbage.ini", "DIR/capture.bin"}, "check byte"},
        BadCase{"MissingLanguage",
                {"--lang", "DIR/Language_None.ini", "DIR/capture.bin"},
                "Language_None.ini"},
        BadCase{"StrayLanguage", {"--lang", "DIR/Language_Stray.ini"}, "signature"},
        BadCase{"OverfullLanguage", {"--lang", "DIR/Language_Overfull.ini"}, "more values"},
        BadCase{"EmptyReportName", {"--xlsx", "", "DIR/capture.bin"}, "empty file name"},
        BadCase{"ReportInMissingFolder",
                {"--xlsx", "DIR/gone/report.xlsx", "DIR/capture.bin"},
                "Could not save"},
        BadCase{"FolderAsReport", {"--xlsx", "DIR/", "DIR/capture.bin"}, "a folder of that name"},
        BadCase{"SevenModels", {"--models", "a,b,c,d,e,f,g", "DIR/capture.bin"}, "at most six"},
        BadCase{"NoSuchMonth", {"--at", "2024-13-01 10:00:00", "DIR/capture.bin"}, "--at"},
        BadCase{"DateOnly", {"--at", "2024-03-07", "DIR/capture.bin"}, "--at"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// --print: the page of an existing workbook as a PDF, without a capture

struct PrintCase {
    const char* name;
    // Makes the workbook in the folder and gives its path.
    std::function<QString(const QTemporaryDir&)> workbook;
    // Placeholders in options are rewritten to the test's folder before the run.
    QStringList options; // after --print WORKBOOK; "DIR/" stands for the folder
    // 0 means a PDF is expected; 2 means one line of refusal.
    int exitCode;
    const char* says; // on the one line of standard error when refused
};

void PrintTo(const PrintCase& c, std::ostream* os)
{
    *os << c.name;
}

QString made(const QTemporaryDir& dir, const char* name, bool written)
{
    // A failed build is recorded, but the path is still returned, so the case goes on and shows
    // what kzreport says about it.
    EXPECT_TRUE(written) << name;
    return dir.filePath(QString::fromLatin1(name));
}

QString reportWorkbook(const QTemporaryDir& dir)
{
    return made(dir, "report.xlsx", kz::test::makeReportWorkbook(dir.filePath("report.xlsx")));
}

// One of the workbooks built to cost time and memory to paint (report_workbook.py hostile).
std::function<QString(const QTemporaryDir&)> hostile(const char* kind)
{
    // kind is a string literal, so the captured pointer stays valid when the lambda runs later.
    return [kind](const QTemporaryDir& dir) {
        const QString path = dir.filePath(QString::fromLatin1(kind) + ".xlsx");
        EXPECT_TRUE(kz::test::makeHostileWorkbook(QString::fromLatin1(kind), path)) << kind;
        return path;
    };
}

std::function<QString(const QTemporaryDir&)> damaged(const char* kind)
{
    return [kind](const QTemporaryDir& dir) {
        // Every kind is written to the same name, damaged.xlsx, built by the workbook script.
        const QString path = dir.filePath(QStringLiteral("damaged.xlsx"));
        EXPECT_TRUE(kz::test::runReportWorkbookScript(
            {QStringLiteral("damaged"), QString::fromLatin1(kind), path}))
            << kind;
        return path;
    };
}

QString fifo(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("report.xlsx"));
    // A named pipe under a workbook's name: opening it to read would wait for a writer. The case
    // expects a refusal instead.
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

QString textFile(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("report.xlsx"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Plain text under a .xlsx name, to be refused as not a workbook.
    file.write("Client: Kim\n");
    return path;
}

class KzreportPrint : public ::testing::TestWithParam<PrintCase> {
protected:
    QTemporaryDir dir;
};

// Refused or not, --print ends within the run's time, the page as a PDF or one line saying why.
TEST_P(KzreportPrint, PaintsTheWorkbookOrSaysWhyNot)
{
    const PrintCase& c = GetParam();
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    // The workbook is made in this test's folder before the options are rewritten.
    QStringList arguments{QStringLiteral("--print"), c.workbook(dir)};
    // option is a copy, so replace does not change the shared case list.
    for (QString option : c.options)
        arguments << option.replace(QStringLiteral("DIR/"), dir.path() + u'/');

    const kz::test::ToolRun run = kz::test::runTool(QStringLiteral(KZREPORT_PATH), arguments);

    EXPECT_EQ(run.exitCode, c.exitCode) << run.errors.toStdString();
    // --print writes nothing on standard output, whether it paints or refuses.
    EXPECT_TRUE(run.output.isEmpty()) << run.output.left(200).toStdString();
    if (c.exitCode == 0) {
        EXPECT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
        QFile written(pdf);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // The file must begin with the PDF header.
        EXPECT_TRUE(written.read(5) == "%PDF-");
        return;
    }
    EXPECT_EQ(run.errors.count('\n'), 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.startsWith("kzreport: ")) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(c.says)) << run.errors.toStdString();
    // A refused run must leave no PDF behind.
    EXPECT_FALSE(QFile::exists(pdf));
}

// The default output option, rewritten to DIR/page.pdf in the test's folder.
const QStringList toPdf{QStringLiteral("--pdf"), QStringLiteral("DIR/page.pdf")};

// The first four cases paint, including the three hostile workbooks. All the others are refused,
// and AndXlsx is refused with the same words as a capture.
INSTANTIATE_TEST_SUITE_P(
    Kzreport, KzreportPrint,
    ::testing::Values(
        PrintCase{"Report", reportWorkbook, toPdf, 0, ""},
        PrintCase{"PictureAnchoredAHundredTimes", hostile("pictures"), toPdf, 0, ""},
        PrintCase{"LongTextInSixtyCells", hostile("long-text"), toPdf, 0, ""},
        PrintCase{"TextsBesideHiddenColumns", hostile("overflow"), toPdf, 0, ""},
        PrintCase{"MissingWorkbook",
                  [](const QTemporaryDir& dir) { return dir.filePath("none.xlsx"); }, toPdf, 2,
                  "none.xlsx: the file does not exist"},
        PrintCase{"Fifo", fifo, toPdf, 2, "it is not a file"},
        PrintCase{"Folder", [](const QTemporaryDir& dir) { return dir.path(); }, toPdf, 2,
                  "it is not a file"},
        PrintCase{"NotAWorkbook", textFile, toPdf, 2, "it is not a workbook"},
        PrintCase{"Truncated", damaged("truncated"), toPdf, 2, "it is not a workbook"},
        PrintCase{"PartOverTheBound", damaged("big-part"), toPdf, 2, "larger than 16 MiB"},
        PrintCase{"NoPdf", reportWorkbook, {}, 2, "--print needs --pdf"},
        PrintCase{"AndACapture", reportWorkbook, toPdf + QStringList{"DIR/capture.bin"}, 2,
                  "--print reads no capture"},
        PrintCase{"AndXlsx", reportWorkbook, toPdf + QStringList{"--xlsx", "DIR/out.xlsx"}, 2,
                  "--print reads no capture"},
        PrintCase{"PdfInAMissingFolder",
                  reportWorkbook,
                  {"--pdf", "DIR/gone/page.pdf"},
                  2,
                  "Could not save"}),
    [](const auto& info) { return std::string(info.param.name); });

// The page of the workbook as the engineer filled it in, read independently by pdftotext.
TEST(KzreportPrintPage, ThePdfShowsTheWorkbooksTexts)
{
    const QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("report.xlsx"));
    const QString edited = dir.filePath(QStringLiteral("edited.xlsx"));
    ASSERT_TRUE(kz::test::makeReportWorkbook(report));
    // Cell B53 of a copy is set to "Client Kim", and that edited copy is the one printed.
    ASSERT_TRUE(kz::test::editReportWorkbook(report, edited, QStringLiteral("B53"),
                                             QStringLiteral("Client Kim")));
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    const kz::test::ToolRun run =
        kz::test::runTool(QStringLiteral(KZREPORT_PATH),
                          {QStringLiteral("--print"), edited, QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    // The edited text must show beside the texts the workbook already carried.
    for (const char* expected :
         {"K-ZENTA Test Running Report", "Client Kim", "Tested, system is OK!"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
}

} // namespace

int main(int argc, char* argv[])
{
    // QCoreApplication is made before the tests, which use Qt classes such as QProcess.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
