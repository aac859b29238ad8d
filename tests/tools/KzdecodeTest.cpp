#include "ToolProcess.h"
#include "link/FrameFormat.h"
#include "live/LiveRecord.h"
#include "live/LiveRecordJson.h"
#include "live/LiveTables.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Data bytes of a frame with the given data bytes Dk set; the rest are 0.
Bytes dataBytes(int count, std::initializer_list<std::pair<int, std::uint8_t>> set)
{
    Bytes data(static_cast<std::size_t>(count), 0);
    for (const auto& [k, value] : set)
        data.at(static_cast<std::size_t>(k - 1)) = value;
    return data;
}

QByteArray frame(int type, const Bytes& data)
{
    const Bytes bytes = kz::FrameFormat::build(type, data);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

QByteArray withBadChecksum(QByteArray frame)
{
    frame.back() = static_cast<char>(frame.back() + 1);
    return frame;
}

struct Outcome {
    int exitCode = -1;
    QList<QJsonObject> lines;
    QByteArray errors;
};

// Runs kzdecode on a file, or on standard input when the capture is given instead.
Outcome runKzdecode(const QStringList& arguments, const QByteArray& standardInput = {})
{
    const kz::test::ToolRun tool =
        kz::test::runTool(QStringLiteral(KZDECODE_PATH), arguments, standardInput);
    Outcome run;
    run.exitCode = tool.exitCode;
    run.errors = tool.errors;
    for (const QByteArray& line : tool.output.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        run.lines.append(document.object());
    }
    return run;
}

enum class Source { File, StandardInput };

void PrintTo(Source source, std::ostream* os)
{
    *os << (source == Source::File ? "file" : "standard input");
}

class KzdecodeCapture : public ::testing::TestWithParam<Source> {
protected:
    Outcome decode(const QByteArray& capture)
    {
        if (GetParam() == Source::StandardInput)
            return runKzdecode({}, capture);
        const QString path = dir.filePath(QStringLiteral("capture.bin"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(capture);
        file.close();
        return runKzdecode({path});
    }

    QTemporaryDir dir;
};

// A heating unit with an outdoor fault, a bad frame that moves the receiver to the five-unit
// layout, then a five-unit status frame whose Unit E reports a fault.
TEST_P(KzdecodeCapture, LinesFollowTheReceiverThroughALayoutSwitch)
{
    const QByteArray type0 =
        frame(0, dataBytes(39, {{14, 2}, {25, 30}, {31, 9}, {32, 0x10}, {33, 0x0E}}));
    QByteArray capture("\x00\x4B\x00", 3); // noise before the first head, as a line may start
    capture += type0;
    capture += frame(1, dataBytes(53, {{34, 64 - 5}, {38, 64 + 40}}));
    capture += withBadChecksum(type0);
    capture += frame(2, dataBytes(60, {{8 * 4 + 3, 0xA7}, {8 * 4 + 8, 6}}));

    const Outcome run = decode(capture);

    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(run.lines.size(), 4);
    struct Expected {
        int type;
        const char* checksum;
        const char* layout;
        int Pd;
        int Ps;
    };
    // Pressures come from the record after each frame: both at 0 degC until the type-1 frame
    // brings Tmave 40 and Te -5.
    const Expected expected[] = {
        {0, "ok", "A", 704, 704},
        {1, "ok", "A", 2332, 584},
        {0, "bad", "B", 2332, 584},
        {2, "ok", "B", 2332, 584},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        const QJsonObject& line = run.lines[i];
        EXPECT_EQ(line.value("frame").toInt(), i + 1);
        EXPECT_EQ(line.value("type").toInt(), expected[i].type);
        EXPECT_EQ(line.value("checksum").toString(), expected[i].checksum);
        EXPECT_EQ(line.value("layout").toString(), expected[i].layout);
        EXPECT_EQ(line.value("pressures").toObject().value("Pd").toInt(), expected[i].Pd);
        EXPECT_EQ(line.value("pressures").toObject().value("Ps").toInt(), expected[i].Ps);
        EXPECT_EQ(line.value("diagnostics").toObject().value("outdoor").toString(),
                  "Flash 9 times,30:High pressure switch problem");
    }

    const QJsonObject first = run.lines[0].value("record").toObject();
    EXPECT_EQ(first.value("outdoorMode").toInt(), 2);
    EXPECT_EQ(first.value("compStateTime").toInt(), 3600);
    // A bad frame decodes nothing.
    EXPECT_EQ(run.lines[2].value("record"), run.lines[1].value("record"));

    const QJsonObject unitE =
        run.lines[3].value("record").toObject().value("indoorUnits").toArray().at(4).toObject();
    EXPECT_EQ(unitE.value("UnitOn"), QJsonValue(true));
    EXPECT_EQ(unitE.value("Tset").toInt(), 23);
    EXPECT_EQ(unitE.value("DiagCode").toInt(), 6);
    const QJsonArray indoorTexts =
        run.lines[3].value("diagnostics").toObject().value("indoor").toArray();
    ASSERT_EQ(indoorTexts.size(), 5);
    EXPECT_EQ(indoorTexts.at(0).toString(), "None");
    EXPECT_EQ(indoorTexts.at(4).toString(),
              "Flash 6 times,06:Com faulty between indoor and outdoor units");
}

// The input is read in pieces; frames that straddle a piece boundary must come out whole.
TEST_P(KzdecodeCapture, FramesAcrossReadBoundariesAreAllDecoded)
{
    constexpr int frameCount = 300; // 12.6 kB: several reads, boundaries inside frames
    QByteArray capture("\x00", 1);
    for (int i = 0; i < frameCount; ++i)
        capture += frame(0, dataBytes(39, {{32, static_cast<std::uint8_t>(i)}}));

    const Outcome run = decode(capture);

    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(run.lines.size(), frameCount);
    for (int i = 0; i < frameCount; ++i) {
        ASSERT_EQ(run.lines[i].value("checksum").toString(), "ok") << "frame " << i + 1;
        ASSERT_EQ(run.lines[i].value("record").toObject().value("compStateTime").toInt(), i % 256)
            << "frame " << i + 1;
    }
}

TEST_P(KzdecodeCapture, AnUnfinishedFrameGivesNoLine)
{
    const QByteArray whole = frame(3, dataBytes(50, {}));
    for (const QByteArray& capture : {QByteArray(), whole.left(whole.size() - 1)}) {
        const Outcome run = decode(capture);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.lines.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Kzdecode, KzdecodeCapture,
                         ::testing::Values(Source::File, Source::StandardInput),
                         [](const auto& info) {
                             return info.param == Source::File ? "File" : "StandardInput";
                         });

// Forty frames of the simulated unit cooling with Units A to D, recorded once with
// kzsim --fast --count 40 --seed 7 --layout A --mode cool --units ABCD --comp-time 900.
TEST(Kzdecode, RecordedSimulatorCaptureDecodesClean)
{
    const Outcome run =
        runKzdecode({QStringLiteral(KZ_TEST_DATA_DIR "/kzsim-cool-layoutA-40frames.bin")});

    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(run.lines.size(), 40);
    for (const QJsonObject& line : run.lines) {
        SCOPED_TRACE(line.value("frame").toInt());
        EXPECT_EQ(line.value("checksum").toString(), "ok");
        EXPECT_EQ(line.value("layout").toString(), "A");
    }
    const QJsonObject last = run.lines.back();
    const QJsonObject record = last.value("record").toObject();
    EXPECT_EQ(record.value("outdoorMode").toInt(), 1);
    // Cooling derives Pd from Tc and Ps from Tc2ave.
    EXPECT_EQ(last.value("pressures").toObject().value("Pd").toInt(),
              kz::pressureAt(record.value("Tc").toInt()));
    EXPECT_EQ(last.value("pressures").toObject().value("Ps").toInt(),
              kz::pressureAt(record.value("Tc2ave").toInt()));
    const QJsonArray units = record.value("indoorUnits").toArray();
    EXPECT_EQ(units.at(0).toObject().value("RunMode").toInt(), 1);
    // Layout A carries four units; Unit E is never written.
    EXPECT_EQ(units.at(4).toObject(), kz::LiveRecordJson::toJson(kz::IndoorRecord{}));
}

// The simulated unit's stream, as kzsim writes it to standard output.
QByteArray simulatedCapture(const QStringList& arguments)
{
    const kz::test::ToolRun run = kz::test::simulatorStream(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    return run.output;
}

QString monitorText(const QJsonObject& line, const char* array, int index)
{
    return line.value("monitor").toObject().value(array).toArray().at(index).toString();
}

struct MonitorRun {
    const char* layout;
    const char* mode;
    const char* modeText; // what the outdoor and the selected unit's mode boxes say
};

void PrintTo(const MonitorRun& run, std::ostream* os)
{
    *os << run.layout << ' ' << run.mode;
}

class KzdecodeMonitor : public ::testing::TestWithParam<MonitorRun> {};

// Layout A with Units A, B and D; layout B with Units C and E. The receiver starts in layout A,
// where the first type-0 frame moves the selection from the absent Unit A to the highest unit
// it carries, C; the switch to layout B keeps it there. The simulator's settings bytes are fixed:
// jumper 0x40 (a module that reports its input current), switches 0x10, model 0x3A, S code 0x25,
// EEPROM 12, valve speeds 30 ms, defrost 8 minutes, forced and rated run 60 and 58 Hz.
TEST_P(KzdecodeMonitor, BoxesShowTheSimulatedUnit)
{
    const MonitorRun& p = GetParam();
    const bool layoutB = QByteArray(p.layout) == "B";
    const QByteArray capture = simulatedCapture(
        {QStringLiteral("--count"), QStringLiteral("16"), QStringLiteral("--layout"),
         QString::fromLatin1(p.layout), QStringLiteral("--mode"), QString::fromLatin1(p.mode),
         QStringLiteral("--units"), layoutB ? QStringLiteral("CE") : QStringLiteral("ABD"),
         QStringLiteral("--comp-time"), QStringLiteral("3600")});

    const Outcome run = runKzdecode({QStringLiteral("--monitor")}, capture);
    const Outcome plain = runKzdecode({}, capture);

    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Frames of layout B read in layout A first cost a few frames until the switch.
    ASSERT_GE(run.lines.size(), 8);
    ASSERT_EQ(plain.lines.size(), run.lines.size());
    for (int i = 0; i < run.lines.size(); ++i) {
        QJsonObject withoutMonitor = run.lines[i];
        withoutMonitor.remove("monitor");
        EXPECT_EQ(plain.lines[i], withoutMonitor) << "--monitor only adds its key, line " << i;
        const QJsonObject monitor = run.lines[i].value("monitor").toObject();
        EXPECT_EQ(monitor.value("Text2").toArray().size(), 59);
        EXPECT_EQ(monitor.value("Text4").toArray().size(), 29);
        EXPECT_EQ(monitor.value("lamps").toArray().size(), 5);
        // The checksum box says how this very frame checked, as the window's does.
        const bool good = run.lines[i].value("checksum").toString() == QStringLiteral("ok");
        EXPECT_EQ(monitor.value("Text4").toArray().at(21).toString(),
                  good ? QStringLiteral("正确！") : QStringLiteral("出错！"))
            << "line " << i;
    }

    const QJsonObject& last = run.lines.back();
    const QJsonObject monitor = last.value("monitor").toObject();
    const QJsonObject record = last.value("record").toObject();
    const auto t2 = [&](int i) { return monitorText(last, "Text2", i); };
    const auto t4 = [&](int i) { return monitorText(last, "Text4", i); };
    const auto celsius = [&](const QJsonObject& from, const char* field) {
        return QString::number(from.value(field).toInt()) + QStringLiteral("℃");
    };

    EXPECT_EQ(t2(0), QString::fromUtf8(p.modeText));
    EXPECT_TRUE(t2(21).startsWith(QStringLiteral("1:00:0"))) << t2(21).toStdString();
    EXPECT_EQ(t2(24), QStringLiteral("25"));
    EXPECT_EQ(t2(26), QStringLiteral("12"));
    EXPECT_EQ(t2(45), QStringLiteral("ON:7   OFF:1 2 3 4 5 6 8"));
    EXPECT_EQ(t2(57), QStringLiteral("10"));
    EXPECT_EQ(t2(25), QStringLiteral("3A"));
    EXPECT_EQ(t2(46), QStringLiteral("60Hz"));
    EXPECT_EQ(t2(47), QStringLiteral("58Hz"));
    EXPECT_EQ(t4(24), QStringLiteral("8分"));
    EXPECT_EQ(t4(25), QStringLiteral("30ms/30ms"));
    EXPECT_EQ(monitor.value("Text3_28").toString(), QStringLiteral("输入电流"));
    EXPECT_EQ(t2(34), celsius(record, "Tao"));
    EXPECT_EQ(t2(38), celsius(record, "Td"));
    EXPECT_EQ(t2(48), layoutB ? QString() : QStringLiteral("禁止"));
    EXPECT_EQ(t2(58).isEmpty(), !layoutB);

    // Lamps for the connected units, green while the units run; the detail of the selected one.
    const QString lampColour = QByteArray(p.mode) == "off" ? "red" : "green";
    const QJsonArray lamps = monitor.value("lamps").toArray();
    const int selected = layoutB ? 2 : 0;
    for (int u = 0; u < 5; ++u) {
        const bool connected = layoutB ? (u == 2 || u == 4) : (u == 0 || u == 1 || u == 3);
        EXPECT_EQ(lamps.at(u), connected ? QJsonValue(lampColour) : QJsonValue()) << "unit " << u;
    }
    EXPECT_EQ(monitor.value("selectedIndoor").toInt(), selected);
    EXPECT_EQ(monitor.value("unitFrame").toString(),
              layoutB ? QStringLiteral("3号内机信息") : QStringLiteral("没有连接内机"));
    const QJsonObject unit = record.value("indoorUnits").toArray().at(selected).toObject();
    EXPECT_EQ(t4(0), QString::fromUtf8(p.modeText));
    EXPECT_EQ(t4(5), layoutB ? QStringLiteral("1.5") : QStringLiteral("1.0"));
    EXPECT_EQ(t4(7), QString::number(unit.value("PMVtar").toInt()));
    EXPECT_EQ(t4(8), QString::number(unit.value("PMVrun").toInt()));
    EXPECT_EQ(t4(11), celsius(unit, "Tai"));
    EXPECT_EQ(t4(14), celsius(unit, "Tm"));
}

INSTANTIATE_TEST_SUITE_P(
    Kzdecode, KzdecodeMonitor,
    ::testing::Values(MonitorRun{"A", "cool", "制冷"}, MonitorRun{"A", "heat", "制热"},
                      MonitorRun{"A", "dry", "除湿"}, MonitorRun{"A", "off", "关机"},
                      MonitorRun{"B", "cool", "制冷"}, MonitorRun{"B", "heat", "制热"},
                      MonitorRun{"B", "dry", "除湿"}, MonitorRun{"B", "off", "关机"}),
    [](const auto& info) { return std::string(info.param.layout) + info.param.mode; });

// A bad frame decodes nothing, so the boxes stay as the good frame before it left them.
TEST(Kzdecode, MonitorIsUnchangedByABadFrameButItsChecksumBox)
{
    const QByteArray type0 = frame(0, dataBytes(39, {{9, 0x02}, {10, 0x02}, {14, 3}}));
    const Outcome run = runKzdecode({QStringLiteral("--monitor")},
                                    type0 + withBadChecksum(frame(0, dataBytes(39, {{14, 1}}))));

    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(run.lines.size(), 2);
    EXPECT_EQ(monitorText(run.lines[0], "Text2", 0), QStringLiteral("除湿"));
    EXPECT_EQ(run.lines[0].value("monitor").toObject().value("unitFrame").toString(),
              QStringLiteral("2号内机信息"));
    EXPECT_EQ(run.lines[1].value("layout").toString(), "B");
    // Only the checksum box tells of the bad frame.
    EXPECT_EQ(monitorText(run.lines[1], "Text4", 21), QStringLiteral("出错！"));
    QJsonObject after = run.lines[1].value("monitor").toObject();
    QJsonArray text4 = after.value("Text4").toArray();
    text4[21] = QStringLiteral("正确！");
    after["Text4"] = text4;
    EXPECT_EQ(after, run.lines[0].value("monitor").toObject());
}

class KzdecodeUnreadable : public ::testing::TestWithParam<const char*> {};

TEST_P(KzdecodeUnreadable, SaysSoInOneLineAndExitsWithStatus2)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8(GetParam()));

    const Outcome run = runKzdecode({path});

    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.lines.isEmpty());
    EXPECT_EQ(run.errors.count('\n'), 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(path.toUtf8())) << run.errors.toStdString();
}

// "" names the temporary folder itself.
INSTANTIATE_TEST_SUITE_P(Kzdecode, KzdecodeUnreadable, ::testing::Values("missing.bin", ""));

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
