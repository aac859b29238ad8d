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
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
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
    QProcess process;
    process.start(QStringLiteral(KZDECODE_PATH), arguments);
    EXPECT_TRUE(process.waitForStarted());
    process.write(standardInput);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));

    Outcome run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = process.readAllStandardError();
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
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
