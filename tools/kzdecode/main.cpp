// kzdecode: turns a byte capture of the outdoor unit's serial line into one JSON line per frame,
// using the program's own receiver and decoders so the output is what the program would see.

#include "link/FrameReceiver.h"
#include "live/DiagnosticTexts.h"
#include "live/LiveFeed.h"
#include "live/LiveRecord.h"
#include "live/LiveRecordJson.h"
#include "live/MonitorTexts.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdio>

namespace {

constexpr int exitUnreadable = 2;
// A serial capture can be endless (a device or a pipe), so the input is streamed in small reads.
constexpr qint64 chunkSize = 4096;

const char* const description = R"(Decodes a byte capture of the outdoor unit's serial line.

Reads FILE, or standard input when no file (or "-") is named, and prints one compact JSON
object per line for every completed frame, good or bad:

  {"frame":N,"type":T,"checksum":"ok"|"bad","layout":"A"|"B","record":{...},
   "pressures":{"Pd":kPa,"Ps":kPa},"diagnostics":{"outdoor":text,"indoor":[5 texts]}}

frame counts completed frames from 1; layout is the layout in force after the frame;
record is the whole live record after the frame; pressures are the high and low pressure
derived from it as the operation display does; diagnostics are the default texts of the
outdoor code and of the five indoor units' codes.

With --monitor every line ends with one more key, what the engineering monitor's boxes say
after the frame (they keep their text from frame to frame; a bad frame changes nothing):

  "monitor":{"Text2":[59 texts],"Text4":[29 texts],"Text3_28":caption,
             "lamps":[5 of "green"|"red"|null],"unitFrame":caption,"selectedIndoor":N}

Text2 and Text4 are the value boxes by index ("" where nothing was written yet; Text4 20,
the time box, is always "", and Text4 21, the checksum box, says "正确！" or "出错！" as the
window shows it after the frame); Text3_28 is the caption of the current or
voltage box; lamps are the five unit lamps, null for a hidden one; unitFrame is the caption
of the indoor detail frame and selectedIndoor the index 0 to 4 of the unit it shows.

Exit status: 0 when the input was read to its end, 2 when it could not be read.)";

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray jsonArray(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

template <std::size_t N> QByteArray jsonTexts(const std::array<QString, N>& texts)
{
    QJsonArray array;
    for (const QString& text : texts)
        array.append(text);
    return jsonArray(array);
}

QByteArray jsonString(const QString& text)
{
    const QByteArray inArray = jsonArray(QJsonArray{text});
    return inArray.mid(1, inArray.size() - 2);
}

// The monitor's boxes, by hand in the documented key order like the rest of the line.
QByteArray monitorJson(const kz::MonitorTexts& monitor, bool good)
{
    // The checksum box belongs to the link, not to the texts: it says how this frame checked.
    std::array<QString, kz::MonitorTexts::indoorBoxCount> text4 = monitor.Text4;
    text4[kz::MonitorTexts::checksumBox] = kz::MonitorTexts::checksumText(good);
    QJsonArray lamps;
    for (kz::MonitorTexts::Lamp lamp : monitor.lamps) {
        switch (lamp) {
        case kz::MonitorTexts::Lamp::green:
            lamps.append(QStringLiteral("green"));
            break;
        case kz::MonitorTexts::Lamp::red:
            lamps.append(QStringLiteral("red"));
            break;
        case kz::MonitorTexts::Lamp::hidden:
            lamps.append(QJsonValue::Null);
            break;
        }
    }
    return "{\"Text2\":" + jsonTexts(monitor.Text2) + ",\"Text4\":" + jsonTexts(text4) +
           ",\"Text3_28\":" + jsonString(monitor.Text3_28) + ",\"lamps\":" + jsonArray(lamps) +
           ",\"unitFrame\":" + jsonString(monitor.UnitInDoorFrm) +
           ",\"selectedIndoor\":" + QByteArray::number(monitor.selectedIndoor) + "}";
}

// One line per completed frame, good or bad, with the record as the program holds it then.
class LinePrinter {
public:
    // With a monitor, each line also carries what its boxes say.
    LinePrinter(const kz::LiveFeed& feed, std::FILE* out, const kz::MonitorTexts* monitor)
        : feed(feed), out(out), monitor(monitor)
    {
    }

    void frameDone(int type, bool good)
    {
        ++frameCount;
        const kz::LiveRecord& record = feed.record();
        QJsonArray indoor;
        for (const kz::IndoorRecord& unit : record.indoorUnits)
            indoor.append(texts.indoorText(unit.DiagCode));

        const QJsonObject pressures{{"Pd", record.highPressure}, {"Ps", record.lowPressure}};
        const QJsonObject diagnostics{{"outdoor", texts.outdoorText(record.outdoorDiagCode)},
                                      {"indoor", indoor}};

        // Assembled by hand to keep the frame's own keys first, in the documented order, so the
        // lines are easy to scan and grep; those values are numbers and fixed words that need no
        // escaping, the rest is serialised by QJsonDocument.
        QByteArray text =
            "{\"frame\":" + QByteArray::number(frameCount) +
            ",\"type\":" + QByteArray::number(type) + ",\"checksum\":\"" + (good ? "ok" : "bad") +
            "\",\"layout\":\"" + (feed.store().layoutB ? "B" : "A") +
            "\",\"record\":" + compact(kz::LiveRecordJson::toJson(record)) +
            ",\"pressures\":" + compact(pressures) + ",\"diagnostics\":" + compact(diagnostics);
        if (monitor)
            text += ",\"monitor\":" + monitorJson(*monitor, good);
        text += "}\n";
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), out);
    }

private:
    const kz::LiveFeed& feed;
    std::FILE* out;
    const kz::MonitorTexts* monitor;
    kz::DiagnosticTexts texts;
    qint64 frameCount = 0;
};

void printError(const QString& message)
{
    std::fprintf(stderr, "kzdecode: %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kzdecode"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KZ_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(description));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QStringLiteral("Byte capture to decode; standard input when absent or \"-\"."),
        QStringLiteral("[file]"));
    const QCommandLineOption monitorOption(
        QStringLiteral("monitor"),
        QStringLiteral("Add what the engineering monitor's boxes say to every line."));
    parser.addOption(monitorOption);
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        printError(QStringLiteral("only one capture file can be named; see --help"));
        return exitUnreadable;
    }

    // Standard input is opened unbuffered through its stdio stream: Qt then hands back what a
    // pipe has delivered so far instead of waiting for a full chunk, so a live feed prints
    // frame by frame.
    QFile input;
    QString inputName;
    bool opened = false;
    if (files.isEmpty() || files.front() == QLatin1String("-")) {
        inputName = QStringLiteral("standard input");
        opened = input.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered);
    } else {
        inputName = files.front();
        input.setFileName(inputName);
        opened = input.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    if (!opened) {
        printError(QStringLiteral("cannot read %1: %2").arg(inputName, input.errorString()));
        return exitUnreadable;
    }

    kz::FrameReceiver receiver;
    kz::LiveFeed feed(receiver);
    // The monitor follows the feed as the window does: after each good frame is decoded, before
    // the line for it is printed.
    kz::MonitorTexts monitor;
    const kz::DiagnosticTexts monitorTexts;
    const bool withMonitor = parser.isSet(monitorOption);
    if (withMonitor) {
        QObject::connect(&feed, &kz::LiveFeed::decoded, &feed, [&](int type, kz::DecodeEffects) {
            monitor.frameDecoded(type, feed.store(), monitorTexts);
        });
    }
    LinePrinter printer(feed, stdout, withMonitor ? &monitor : nullptr);
    QObject::connect(&feed, &kz::LiveFeed::frameDone, &feed,
                     [&printer](int type, bool good) { printer.frameDone(type, good); });

    QByteArray chunk(chunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = input.read(chunk.data(), chunkSize);
        if (got < 0) {
            std::fflush(stdout);
            printError(QStringLiteral("cannot read %1: %2").arg(inputName, input.errorString()));
            return exitUnreadable;
        }
        if (got == 0)
            break;
        receiver.feed(chunk.constData(), static_cast<std::size_t>(got));
        std::fflush(stdout);
    }
    return 0;
}
