/*
 * Checks that each LinkIndicators event sends the right signals in the right order. recordSignals
 * connects a logging lambda to every signal of a fresh presenter, runs one event and returns the
 * log, one readable line per emission. Sender and receivers share one thread, so the default
 * connection delivers at once and the log order is the emission order. Each IndicatorCase pairs an
 * event with the exact log it should produce, and the suite runs each case as a test named after
 * it.
 */
#include "link/LinkIndicators.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <ostream>
#include <string>

using namespace kz;

namespace {

// Only the two colours the presenter is expected to use get names. Any other value logs as
// "other", so an unexpected colour still shows up as a mismatch instead of matching by accident.
QString colourName(DisplayColour colour)
{
    switch (colour) {
    case DisplayColour::Green:
        return QStringLiteral("green");
    case DisplayColour::Yellow:
        return QStringLiteral("yellow");
    default:
        return QStringLiteral("other");
    }
}

// Every signal of the presenter, in the order it was sent.
QStringList recordSignals(const std::function<void(LinkIndicators&)>& event)
{
    // A new presenter for each call, so nothing one case sets carries into the next.
    LinkIndicators indicators;
    QStringList log;
    QObject::connect(&indicators, &LinkIndicators::commStatusText,
                     [&](const QString& text) { log << "comm " + text; });
    QObject::connect(&indicators, &LinkIndicators::commStatusColour,
                     [&](DisplayColour colour) { log << "colour " + colourName(colour); });
    QObject::connect(&indicators, &LinkIndicators::progressMaximumChanged,
                     [&](int maximum) { log << QStringLiteral("maximum %1").arg(maximum); });
    QObject::connect(&indicators, &LinkIndicators::progressChanged,
                     [&](int value) { log << QStringLiteral("progress %1").arg(value); });
    QObject::connect(&indicators, &LinkIndicators::checksumBoxChanged,
                     [&](bool good) { log << (good ? "checksum good" : "checksum bad"); });
    QObject::connect(&indicators, &LinkIndicators::operationTabPictureChanged,
                     [&](const QString& key) { log << "tab picture " + key; });
    QObject::connect(&indicators, &LinkIndicators::operationTabWanted,
                     [&] { log << "tab to front"; });
    QObject::connect(&indicators, &LinkIndicators::statusText,
                     [&](const QString& text) { log << "status " + text; });
    // The item number and its checked state share one line, so the test sees which item was
    // unchecked, which was checked, and in what order.
    QObject::connect(&indicators, &LinkIndicators::portItemChecked, [&](int item, bool checked) {
        log << QStringLiteral("item %1 %2").arg(item).arg(checked ? "on" : "off");
    });
    // The event runs only after all nine connections exist; an emission sent before its connection
    // would be missing from the log.
    event(indicators);
    return log;
}

// One row of the table: the name becomes the test's name, event is what is done to the presenter,
// and expected is the full signal log in order.
struct IndicatorCase {
    const char* name;
    std::function<void(LinkIndicators&)> event;
    QStringList expected;
};

// Lets gtest print a case as its name in failure messages instead of dumping its bytes.
void PrintTo(const IndicatorCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinkIndicatorsTest : public ::testing::TestWithParam<IndicatorCase> {};

TEST_P(LinkIndicatorsTest, Signals)
{
    // Whole lists are compared, so a missing, extra or reordered signal fails the test.
    EXPECT_EQ(recordSignals(GetParam().event), GetParam().expected);
}

// Log lines for the two comm status texts, shared by the cases that expect them.
const QString waiting = QStringLiteral("comm 等待中");
const QString receiving = QStringLiteral("comm 接收中");

// The last argument turns each case's name into its test name; gtest needs these names to be
// unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Events, LinkIndicatorsTest,
    ::testing::Values(
        IndicatorCase{"SetUp",
                      [](LinkIndicators& i) { i.showInitialState(); },
                      {waiting, "colour yellow", "maximum 40", "progress 0"}},
        // Start leaves the colour as it was.
        IndicatorCase{"Started",
                      [](LinkIndicators& i) { i.started(); },
                      {waiting, "progress 0", "tab to front", "status Test running start"}},
        IndicatorCase{"Paused",
                      [](LinkIndicators& i) { i.paused(); },
                      {"progress 0", waiting, "colour yellow"}},
        IndicatorCase{"PortItemChanged",
                      [](LinkIndicators& i) { i.portItemChanged(1, 5); },
                      {"item 1 off", "item 5 on", "status CommPort Selection: COM5"}},
        // The same item chosen again ends checked: the mark is taken off before it is put on.
        IndicatorCase{"SamePortItemStaysChecked",
                      [](LinkIndicators& i) { i.portItemChanged(12, 12); },
                      {"item 12 off", "item 12 on", "status CommPort Selection: COM12"}},
        IndicatorCase{"BytesArrived",
                      [](LinkIndicators& i) { i.bytesArrived(); },
                      {receiving, "colour green"}},
        IndicatorCase{"LineSilent",
                      [](LinkIndicators& i) { i.lineSilent(); },
                      {"checksum bad", "progress 0", waiting, "colour yellow"}},
        IndicatorCase{"ConnectionLost",
                      [](LinkIndicators& i) { i.connectionLost(QStringLiteral("COM2: gone")); },
                      {"status COM2: gone. Reconnect it and press Start."}},
        IndicatorCase{"FrameBegun", [](LinkIndicators& i) { i.frameBegun(53); }, {"maximum 53"}},
        IndicatorCase{
            "FrameProgress", [](LinkIndicators& i) { i.frameProgress(17); }, {"progress 17"}},
        IndicatorCase{"ChecksumGood",
                      [](LinkIndicators& i) { i.checksumChecked(2, true); },
                      {"checksum good", "tab picture yes"}},
        IndicatorCase{"ChecksumBadLeavesTabPicture",
                      [](LinkIndicators& i) { i.checksumChecked(2, false); },
                      {"checksum bad"}},
        IndicatorCase{"FrameDone",
                      [](LinkIndicators& i) { i.frameDone(); },
                      {"progress 0", waiting, "colour yellow"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
