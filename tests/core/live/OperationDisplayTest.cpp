/*
 * Tests OperationDisplay by handing a LiveRecord and DiagnosticTexts to refresh and capturing
 * every sink call in a RecordingSink. The sink keeps both the last value drawn into each box, lamp
 * or cell and the order of the calls. Parameterised suites check the text and colours of each
 * outdoor box and each indoor row on a first refresh. Fixture tests keep one display across
 * several refreshes to check that diagnostic lines, cell colours and row dimming are drawn only
 * when a code changes, and that redrawFaultLines forces one redraw of the lines currently in
 * fault.
 */
#include "live/OperationDisplay.h"
#include "live/DiagnosticTexts.h"
#include "live/LiveRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace kz;

namespace kz {

// Internal linkage: other test files of this binary may print the colours their own way.
[[maybe_unused]] static void PrintTo(DisplayColour colour, std::ostream* os)
{
    // The enum's integer value indexes this list, so the names must stay in the same order as
    // DisplayColour's values, or failures will print the wrong colour.
    static const char* const names[] = {"ButtonFace", "Black",  "White", "Green",
                                        "Red",        "Yellow", "Idle",  "LampOff"};
    *os << names[static_cast<int>(colour)];
}

} // namespace kz

namespace {

// Captures one setOutdoorError or setIndoorDiagLine call. The ButtonFace/Black defaults are the
// colours the tests expect for a line that reads normal.
struct Line {
    std::string caption;
    DisplayColour background = DisplayColour::ButtonFace;
    DisplayColour text = DisplayColour::Black;
};

// Keeps both what the tab would show now and the order in which it was drawn.
class RecordingSink : public OperationSink {
public:
    // One key per sink call, such as "box 7" or "cellbg 3,12", in call order. The order test
    // compares the whole vector, so these formats must match the strings it builds.
    std::vector<std::string> calls;
    // Each map keeps only the last value drawn under a key, so assertions see what the tab would
    // show after the refresh. A key that was never drawn is absent, and at() on it throws.
    std::map<int, std::string> boxText;
    std::map<int, DisplayColour> boxBackground;
    std::map<int, DisplayColour> lamps;
    Line outdoorError;
    // Keyed by (row, column). Column 12 holds the diagnostic code, and column 0 is the row header
    // that the Pcode mark colours.
    std::map<std::pair<int, int>, std::string> cells;
    std::map<std::pair<int, int>, DisplayColour> cellBackground;
    // Keyed by row; it stays empty when no diagnostic line was drawn, which drewAnyCode relies on.
    std::map<int, Line> diagLines;
    // Kept out of calls: the dimming of a row is no step of the display procedure's order.
    std::map<int, bool> dimmedRows;

    void setBoxText(int index, const QString& text) override
    {
        // Each setter first appends its key to calls, then stores the value, so order and end
        // state come from the same call.
        calls.push_back("box " + std::to_string(index));
        boxText[index] = text.toStdString();
    }
    void setBoxBackground(int index, DisplayColour colour) override
    {
        calls.push_back("boxbg " + std::to_string(index));
        boxBackground[index] = colour;
    }
    void setLamp(int index, DisplayColour colour) override
    {
        calls.push_back("lamp " + std::to_string(index));
        lamps[index] = colour;
    }
    void setOutdoorError(const QString& caption, DisplayColour background,
                         DisplayColour text) override
    {
        calls.push_back("error");
        outdoorError = {caption.toStdString(), background, text};
    }
    void setIndoorCell(int row, int column, const QString& text) override
    {
        calls.push_back(cellKey("cell", row, column));
        cells[{row, column}] = text.toStdString();
    }
    void setIndoorCellBackground(int row, int column, DisplayColour colour) override
    {
        calls.push_back(cellKey("cellbg", row, column));
        cellBackground[{row, column}] = colour;
    }
    void setIndoorDiagLine(int row, const QString& caption, DisplayColour background,
                           DisplayColour text) override
    {
        calls.push_back("diag " + std::to_string(row));
        diagLines[row] = {caption.toStdString(), background, text};
    }
    void setIndoorRowDimmed(int row, bool dimmed) override { dimmedRows[row] = dimmed; }

    // For example, cellKey("cellbg", 3, 12) gives "cellbg 3,12". The order test builds its
    // expected keys with this same function, so the two cannot drift apart.
    static std::string cellKey(const char* kind, int row, int column)
    {
        return std::string(kind) + " " + std::to_string(row) + "," + std::to_string(column);
    }
};

// One refresh by a display that has drawn nothing before.
RecordingSink draw(const LiveRecord& record, const DiagnosticTexts& texts = DiagnosticTexts())
{
    // A new OperationDisplay per call has no memory of earlier drawing, so each result shows what
    // a first refresh draws.
    RecordingSink sink;
    OperationDisplay().refresh(record, texts, sink);
    return sink;
}

// ---- outdoor boxes -------------------------------------------------------------------------

struct OutdoorCase {
    // The name doubles as the generated test name. setup edits a default record, and only the
    // boxes listed in texts and backgrounds are checked.
    const char* name;
    std::function<void(LiveRecord&)> setup;
    std::vector<std::pair<int, std::string>> texts;
    std::vector<std::pair<int, DisplayColour>> backgrounds;
};

// Lets gtest print a failing case by its name instead of as raw bytes of the struct.
void PrintTo(const OutdoorCase& c, std::ostream* os)
{
    *os << c.name;
}

class OperationDisplayOutdoorTest : public ::testing::TestWithParam<OutdoorCase> {};

TEST_P(OperationDisplayOutdoorTest, ShowsRecord)
{
    const auto& c = GetParam();
    LiveRecord record;
    c.setup(record);
    const RecordingSink sink = draw(record);
    // at() throws for a box the display never drew, so every listed box must be drawn by the first
    // refresh.
    for (const auto& [box, text] : c.texts)
        EXPECT_EQ(sink.boxText.at(box), text) << "box " << box;
    for (const auto& [box, colour] : c.backgrounds)
        EXPECT_EQ(sink.boxBackground.at(box), colour) << "box " << box;
}

using DC = DisplayColour;

INSTANTIATE_TEST_SUITE_P(
    OperationDisplay, OperationDisplayOutdoorTest,
    ::testing::Values(
        // Pressures derived earlier stay in the record; a stopped compressor still hides them.
        OutdoorCase{"Stopped",
                    [](LiveRecord& r) {
                        // Mode and runFreq stay 0, so boxes 16 and 15 read "---" although the
                        // record holds pressures. Boxes 0, 1, 2 and 7 are painted Idle rather than
                        // left unpainted.
                        r.highPressure = 1500;
                        r.lowPressure = 400;
                    },
                    {{0, "Stop"},
                     {16, "---"},
                     {15, "---"},
                     {1, "OFF"},
                     {2, "OFF"},
                     {7, "0"},
                     {8, "Stop"},
                     {21, "0.0"},
                     {22, "0.0"}},
                    {{0, DC::Idle}, {1, DC::Idle}, {2, DC::Idle}, {7, DC::Idle}}},
        // The display shows the pressures the feed derived into the record; it does not derive
        // them again from the temperatures, which here would give other values.
        OutdoorCase{"HeatingShowsRecordPressures",
                    [](LiveRecord& r) {
                        // Mode 2 reads "Heat". The pressure boxes show thousandths of the record
                        // values: 2051 reads "2.051" and 607 reads "0.607".
                        r.outdoorMode = 2;
                        r.Tmave = 40;
                        r.Te = -5;
                        r.Tc = 70;
                        r.Tc2ave = -35;
                        r.highPressure = 2051;
                        r.lowPressure = 607;
                        r.runFreq = 30;
                    },
                    {{0, "Heat"}, {16, "2.051"}, {15, "0.607"}, {7, "30"}},
                    {{0, DC::Green}, {7, DC::Green}}},
        OutdoorCase{"Cooling",
                    [](LiveRecord& r) {
                        // Mode 1 reads "Cool"; 4164 reads "4.164", showing the split at the
                        // thousandths digit.
                        r.outdoorMode = 1;
                        r.highPressure = 4164;
                        r.lowPressure = 172;
                        r.runFreq = 50;
                    },
                    {{0, "Cool"}, {16, "4.164"}, {15, "0.172"}},
                    {{0, DC::Green}}},
        OutdoorCase{"Drying",
                    [](LiveRecord& r) {
                        // Mode 3 reads "Dry"; 704 reads "0.704", so a value below 1000 keeps a
                        // leading "0.".
                        r.outdoorMode = 3;
                        r.highPressure = 704;
                        r.lowPressure = 172;
                        r.runFreq = 20;
                    },
                    {{0, "Dry"}, {16, "0.704"}, {15, "0.172"}},
                    {{0, DC::Green}}},
        // An unknown mode reads "Stop" but is not 0, so the box still lights; the pressures show
        // what the record holds, sign and padding included.
        OutdoorCase{"UnknownModeKeepsPressures",
                    [](LiveRecord& r) {
                        r.outdoorMode = 7;
                        r.Tc = 70;
                        // 32767 reads "32.767" and -5 reads "-0.005": the sign comes before the
                        // padded fraction.
                        r.highPressure = 32767;
                        r.lowPressure = -5;
                        r.runFreq = 10;
                    },
                    {{0, "Stop"}, {16, "32.767"}, {15, "-0.005"}},
                    {{0, DC::Green}}},
        OutdoorCase{"NegativePressureBelowOne",
                    [](LiveRecord& r) {
                        // Mode is left at 0, but runFreq 1 is enough for the pressure boxes to
                        // show numbers instead of the "---" of the stopped case. -500 reads
                        // "-0.500" and 0 reads "0.000".
                        r.highPressure = -500;
                        r.lowPressure = 0;
                        r.runFreq = 1;
                    },
                    {{16, "-0.500"}, {15, "0.000"}},
                    {}},
        OutdoorCase{"CurrentsInFifthsOfAmpere",
                    [](LiveRecord& r) {
                        // The currents are shown as the record value divided by five to one
                        // decimal: 62 gives 12.4 and -1 gives -0.2.
                        r.Idc = 62;
                        r.Imtr = -1;
                    },
                    {{21, "12.4"}, {22, "-0.2"}},
                    {}},
        OutdoorCase{"LargeValuesWithoutSeparators",
                    [](LiveRecord& r) {
                        // 32767 / 5 reads "6553.4" and -32768 / 5 reads "-6553.6"; output
                        // frequency and Tc2max are printed as plain integers with no grouping.
                        r.Idc = 32767;
                        r.Imtr = -32768;
                        r.outputFreq = 32767;
                        r.Tc2max = -32768;
                        // A fanState other than 0 is printed as its number, here "-2"; only 0
                        // reads "Stop".
                        r.fanState = -2;
                    },
                    {{21, "6553.4"}, {22, "-6553.6"}, {6, "32767"}, {23, "-32768"}, {8, "-2"}},
                    {}},
        // Distinct values everywhere, so that a value drawn into a neighbour's box shows.
        OutdoorCase{"EachValueInItsBox",
                    [](LiveRecord& r) {
                        // Each field gets a value no other field has, so a swap of two boxes fails
                        // on at least one of them.
                        r.Tmave = 41;
                        r.Tc2ave = -7;
                        r.Td = 88;
                        r.Ts = -12;
                        r.Te = -64;
                        r.Tao = 63;
                        r.Tc = 35;
                        r.Toci = 2;
                        r.Fin = 71;
                        r.Tc2max = -1;
                        r.outputFreq = 55;
                        r.fanState = 3;
                        // forcedRun and ratedRun turn boxes 1 and 2 to "ON" in Green, while mode 0
                        // still leaves box 0 Idle.
                        r.forcedRun = true;
                        r.ratedRun = true;
                    },
                    {{19, "41"},
                     {18, "-7"},
                     {17, "88"},
                     {13, "-12"},
                     {12, "-64"},
                     {5, "63"},
                     {4, "35"},
                     {14, "2"},
                     {20, "71"},
                     {23, "-1"},
                     {6, "55"},
                     {8, "3"},
                     {1, "ON"},
                     {2, "ON"}},
                    {{1, DC::Green}, {2, DC::Green}, {0, DC::Idle}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OperationDisplayLampTest, EachLampFollowsItsOwnOutput)
{
    // Lamp i is expected to follow outputs[i]; the member pointers let one loop set a single
    // output at a time.
    const std::array<bool LiveRecord::*, 4> outputs{&LiveRecord::fourWayValve,
                                                    &LiveRecord::sprayValve, &LiveRecord::ptcOn,
                                                    &LiveRecord::heaterOn};
    for (int on = 0; on < 4; ++on) {
        LiveRecord record;
        // Only this one output is true, so a lamp wired to a neighbouring output would turn Green
        // where LampOff is expected.
        record.*outputs[static_cast<std::size_t>(on)] = true;
        const RecordingSink sink = draw(record);
        for (int lamp = 0; lamp < 4; ++lamp)
            EXPECT_EQ(sink.lamps.at(lamp), lamp == on ? DC::Green : DC::LampOff)
                << "output " << on << " lamp " << lamp;
    }
}

TEST(OperationDisplayOutdoorErrorTest, CaptionAndColoursByCode)
{
    // A replaced entry shows that the texts passed in are used, not the built-in defaults.
    DiagnosticTexts texts;
    // Code 9 is expected to show entry 21, so replacing that entry proves the caption comes from
    // the texts argument.
    texts.setEntry(21, QStringLiteral("HP switch (translated)"));
    const struct {
        int code;
        const char* caption;
        DisplayColour background;
        DisplayColour text;
    } cases[] = {
        {0, "Diagnostic Code:                             0 - Normal", DC::ButtonFace, DC::Black},
        {9, "HP switch (translated)", DC::Red, DC::White},
        {7, "None", DC::Red, DC::White},
    };
    for (const auto& c : cases) {
        LiveRecord record;
        // The record field is int16, hence the cast from the table's int.
        record.outdoorDiagCode = static_cast<std::int16_t>(c.code);
        const RecordingSink sink = draw(record, texts);
        EXPECT_EQ(sink.outdoorError.caption, c.caption) << c.code;
        EXPECT_EQ(sink.outdoorError.background, c.background) << c.code;
        EXPECT_EQ(sink.outdoorError.text, c.text) << c.code;
    }
}

// Row 3 has both a diagnostic code and a Pcode, so it is the only row that adds colour and line
// calls after its cells. Every other row contributes just its twelve cell calls.
TEST(OperationDisplayOrderTest, DrawsInTheOrderOfTheDisplayProcedure)
{
    LiveRecord record;
    record.outdoorMode = 1;
    record.runFreq = 40;
    record.unit(3).DiagCode = 3;
    record.unit(3).Pcode = 2;
    const RecordingSink sink = draw(record);

    std::vector<std::string> expected = {
        "box 0",  "box 16", "box 15", "boxbg 0", "box 1",  "boxbg 1", "box 2",  "boxbg 2",
        "error",  "box 6",  "box 7",  "boxbg 7", "box 8",  "lamp 0",  "lamp 1", "lamp 2",
        "lamp 3", "box 19", "box 18", "box 17",  "box 13", "box 12",  "box 5",  "box 4",
        "box 14", "box 20", "box 21", "box 22",  "box 23"};
    // Cells are written row by row, columns 1 to 12. Row 3's code changes add the code-cell
    // colour, then its diagnostic line, then the header colour.
    for (int row = 1; row <= 5; ++row) {
        for (int column = 1; column <= 12; ++column)
            expected.push_back(RecordingSink::cellKey("cell", row, column));
        if (row == 3) {
            expected.push_back(RecordingSink::cellKey("cellbg", 3, 12));
            expected.push_back("diag 3");
            expected.push_back(RecordingSink::cellKey("cellbg", 3, 0));
        }
    }
    EXPECT_EQ(sink.calls, expected);
}

// ---- indoor grid ---------------------------------------------------------------------------

struct IndoorRowCase {
    const char* name;
    int row;
    IndoorRecord unit;
    // Expected texts for columns 1 to 12, in column order.
    std::array<const char*, 12> cells;
};

void PrintTo(const IndoorRowCase& c, std::ostream* os)
{
    *os << c.name;
}

// Every other field keeps the IndoorRecord default, which the zeros in the expected rows reflect.
IndoorRecord indoor(std::uint8_t hp, std::uint8_t runMode, std::int16_t fanSpeed)
{
    IndoorRecord unit;
    unit.HP = hp;
    unit.RunMode = runMode;
    unit.FanSpeed = fanSpeed;
    return unit;
}

IndoorRecord heatingUnit()
{
    // HP is shown in tenths (25 reads "2.5"). PMVrun 65535 is shown as "65535", not as a negative
    // number, and Pcode and DiagCode fill columns 11 and 12.
    IndoorRecord unit = indoor(25, 2, 3);
    unit.Tset = 23;
    unit.Tai = -5;
    unit.Tc1 = 45;
    unit.Tc2 = -12;
    unit.Tm = 40;
    unit.PMVtar = 201;
    unit.PMVrun = 65535;
    unit.Pcode = 4;
    unit.DiagCode = 13;
    return unit;
}

class OperationDisplayIndoorRowTest : public ::testing::TestWithParam<IndoorRowCase> {};

TEST_P(OperationDisplayIndoorRowTest, ShowsUnitInItsRow)
{
    const auto& c = GetParam();
    LiveRecord record;
    // Only this row's unit is set; all other units keep their defaults.
    record.unit(c.row) = c.unit;
    const RecordingSink sink = draw(record);
    for (int column = 1; column <= 12; ++column)
        EXPECT_EQ(sink.cells.at({c.row, column}), c.cells[static_cast<std::size_t>(column - 1)])
            << "column " << column;
    // The neighbouring row must not pick up this unit.
    const int other = c.row == 1 ? 2 : c.row - 1;
    // For example, row 5 checks row 4 and row 1 checks row 2. A default unit reads "0.0" in column
    // 1.
    EXPECT_EQ(sink.cells.at({other, 1}), "0.0");
}

INSTANTIATE_TEST_SUITE_P(
    OperationDisplay, OperationDisplayIndoorRowTest,
    ::testing::Values(
        IndoorRowCase{"NeverConnected",
                      5,
                      IndoorRecord{},
                      {"0.0", "OFF", "0", "0", "0", "0", "0", "0", "0", "Auto", "0", "0"}},
        IndoorRowCase{
            "HeatingHigh",
            1,
            heatingUnit(),
            {"2.5", "Heat", "23", "-5", "45", "-12", "40", "201", "65535", "High", "4", "13"}},
        IndoorRowCase{"CoolMid",
                      2,
                      indoor(6, 1, 2),
                      {"0.6", "Cool", "0", "0", "0", "0", "0", "0", "0", "Mid", "0", "0"}},
        IndoorRowCase{"DryLow",
                      3,
                      indoor(150, 3, 1),
                      {"15.0", "Dry", "0", "0", "0", "0", "0", "0", "0", "Low", "0", "0"}},
        IndoorRowCase{"FanUnknownSpeed",
                      4,
                      indoor(10, 4, 4),
                      {"1.0", "Fan", "0", "0", "0", "0", "0", "0", "0", "Auto", "0", "0"}},
        IndoorRowCase{"AutoNegativeSpeed",
                      4,
                      indoor(255, 5, -1),
                      {"25.5", "Auto", "0", "0", "0", "0", "0", "0", "0", "Auto", "0", "0"}},
        IndoorRowCase{"UnknownModeIsOff",
                      5,
                      indoor(8, 6, 0),
                      {"0.8", "OFF", "0", "0", "0", "0", "0", "0", "0", "Auto", "0", "0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The diagnostic line and the cell colours are drawn only when a code changes, so each step
// here depends on what the display remembers of the previous refresh.
class OperationDisplayIndoorCodeTest : public ::testing::Test {
protected:
    // One display is shared by every refresh in a test, so each refresh is compared with what the
    // previous one drew. Tests change the record between calls.
    LiveRecord record;
    DiagnosticTexts texts;
    OperationDisplay display;

    RecordingSink refresh()
    {
        // A new sink per refresh, so its maps hold only what this refresh drew.
        RecordingSink sink;
        display.refresh(record, texts, sink);
        return sink;
    }

    static bool drewAnyCode(const RecordingSink& sink)
    {
        // True when this refresh drew any diagnostic line or any cell background, the two things
        // drawn only on change.
        return !sink.diagLines.empty() || !sink.cellBackground.empty();
    }
};

TEST_F(OperationDisplayIndoorCodeTest, DiagLineFollowsChangesOnly)
{
    // All codes start at 0, which the display already treats as shown, so the first refresh draws
    // no line or colour.
    EXPECT_FALSE(drewAnyCode(refresh())) << "nothing changed since start-up";

    // Unit 2 is labelled "B" in the caption. Code 6 turns its code cell Red and draws a Red/White
    // fault line.
    record.unit(2).DiagCode = 6;
    RecordingSink sink = refresh();
    EXPECT_EQ(sink.cellBackground.at({2, 12}), DC::Red);
    ASSERT_EQ(sink.diagLines.count(2), 1u);
    EXPECT_EQ(sink.diagLines[2].caption,
              "Unit B:Flash 6 times,06:Com faulty between indoor and outdoor units");
    EXPECT_EQ(sink.diagLines[2].background, DC::Red);
    EXPECT_EQ(sink.diagLines[2].text, DC::White);
    EXPECT_EQ(sink.diagLines.size(), 1u) << "only unit B changed";
    EXPECT_EQ(sink.cells.at({2, 12}), "6");

    sink = refresh();
    EXPECT_FALSE(drewAnyCode(sink)) << "code 6 is already shown";
    EXPECT_EQ(sink.cells.at({2, 12}), "6") << "the cell text is still written every time";

    // Going back to 0 is a change too: the code cell turns White and the line returns to the
    // normal caption.
    record.unit(2).DiagCode = 0;
    sink = refresh();
    EXPECT_EQ(sink.cellBackground.at({2, 12}), DC::White);
    ASSERT_EQ(sink.diagLines.count(2), 1u);
    EXPECT_EQ(sink.diagLines[2].caption, "Unit B Diagnostic Code:                0 - Normal");
    EXPECT_EQ(sink.diagLines[2].background, DC::ButtonFace);
    EXPECT_EQ(sink.diagLines[2].text, DC::Black);
    EXPECT_EQ(sink.diagLines[2].caption, OperationDisplay::normalDiagLine(2).toStdString());
}

TEST_F(OperationDisplayIndoorCodeTest, FaultToOtherFaultRedrawsWithItsLetter)
{
    record.unit(5).DiagCode = 2;
    refresh();
    // A change between two faults redraws the line with the new code's text, still under letter E.
    record.unit(5).DiagCode = 200;
    const RecordingSink sink = refresh();
    EXPECT_EQ(sink.diagLines.at(5).caption, "Unit E:Flash 20 times,20:Outdoor faulty");
    EXPECT_FALSE(drewAnyCode(refresh())) << "the display remembers code 200";
}

TEST_F(OperationDisplayIndoorCodeTest, EachDisplayRemembersItsOwnDrawing)
{
    record.unit(1).DiagCode = 2;
    refresh();
    // A second display (another window, a replay) has drawn nothing yet, so it draws the fault.
    OperationDisplay other;
    RecordingSink sink;
    other.refresh(record, texts, sink);
    EXPECT_EQ(sink.diagLines.count(1), 1u);
    EXPECT_FALSE(drewAnyCode(refresh()));
}

TEST_F(OperationDisplayIndoorCodeTest, RedrawFaultLinesRedrawsOnlyUnitsShownInFault)
{
    // Unit 1 ends normal before the redraw, so it shows that redrawFaultLines skips units whose
    // line now reads normal.
    record.unit(1).DiagCode = 3; // then back to normal: its line reads normal
    record.unit(2).DiagCode = 6;
    record.unit(4).DiagCode = 2;
    record.unit(4).Pcode = 1;
    refresh();
    record.unit(1).DiagCode = 0;
    refresh();

    // A new language: its fault texts must replace the ones on screen.
    texts.setEntry(DiagnosticTexts::indoorEntry(6), QStringLiteral("B translated"));
    texts.setEntry(DiagnosticTexts::indoorEntry(2), QStringLiteral("D translated"));
    // Only marks units as needing a redraw; the sink sees the new captions on the next refresh.
    display.redrawFaultLines();
    RecordingSink sink = refresh();
    EXPECT_EQ(sink.diagLines.size(), 2u) << "units A, C and E read normal and stay as they are";
    EXPECT_EQ(sink.diagLines.at(2).caption, "Unit B:B translated");
    EXPECT_EQ(sink.diagLines.at(4).caption, "Unit D:D translated");
    EXPECT_EQ(sink.diagLines.at(4).background, DC::Red);
    // The code cell of a unit in fault is repainted together with its line, but the Pcode header
    // of unit 4 is not.
    EXPECT_EQ(sink.cellBackground.at({2, 12}), DC::Red);
    EXPECT_EQ(sink.cellBackground.count({4, 0}), 0u) << "the Pcode mark did not change";

    EXPECT_FALSE(drewAnyCode(refresh())) << "redrawn once, then remembered again";

    // With nothing in fault there is nothing to redraw.
    record.unit(2).DiagCode = 0;
    record.unit(4).DiagCode = 0;
    refresh();
    // With every unit normal again, the redraw request finds no fault line and draws nothing.
    display.redrawFaultLines();
    EXPECT_TRUE(refresh().diagLines.empty());
}

TEST_F(OperationDisplayIndoorCodeTest, AbsentUnitsAreDimmedOnChange)
{
    using Rows = std::map<int, bool>;
    // Before the first frame no unit is connected.
    EXPECT_EQ(refresh().dimmedRows, (Rows{{1, true}, {2, true}, {3, true}, {4, true}, {5, true}}));
    EXPECT_TRUE(refresh().dimmedRows.empty()) << "unchanged rows are not drawn again";

    // UnitOn makes the unit count as connected, so only row 2 is reported, now undimmed.
    record.unit(2).UnitOn = true;
    EXPECT_EQ(refresh().dimmedRows, (Rows{{2, false}}));
    // Switched off but still asking for capacity: still connected.
    record.unit(2).UnitOn = false;
    // With UnitOn false, a nonzero Pcode still counts as connected, so the row's state does not
    // change and nothing is reported.
    record.unit(2).Pcode = 4;
    EXPECT_TRUE(refresh().dimmedRows.empty());
    record.unit(2).Pcode = 0;
    EXPECT_EQ(refresh().dimmedRows, (Rows{{2, true}}));

    // A fault on an absent unit is shown as ever; its row stays dimmed.
    record.unit(3).DiagCode = 6;
    const RecordingSink sink = refresh();
    EXPECT_TRUE(sink.dimmedRows.empty());
    EXPECT_EQ(sink.cellBackground.at({3, 12}), DC::Red);
}

TEST_F(OperationDisplayIndoorCodeTest, PcodeMarksRowHeaderOnChange)
{
    // A nonzero Pcode paints the row header (column 0) Green and draws no diagnostic line.
    record.unit(4).Pcode = 7;
    RecordingSink sink = refresh();
    EXPECT_EQ(sink.cellBackground.at({4, 0}), DC::Green);
    EXPECT_EQ(sink.diagLines.size(), 0u) << "a Pcode is no fault";

    EXPECT_FALSE(drewAnyCode(refresh()));

    // Returning to 0 paints the header ButtonFace, and that is the only background this refresh
    // draws.
    record.unit(4).Pcode = 0;
    sink = refresh();
    EXPECT_EQ(sink.cellBackground.at({4, 0}), DC::ButtonFace);
    EXPECT_EQ(sink.cellBackground.size(), 1u);
}

} // namespace
