// kzdecode: turns a byte capture of the outdoor unit's serial line into one JSON line per frame,
// using the program's own receiver and decoders so the output is what the program would see.

#include "link/FrameReceiver.h"
#include "live/DiagnosticTexts.h"
#include "live/LiveFeed.h"
#include "live/LiveRecord.h"
#include "live/LiveRecordJson.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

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

Exit status: 0 when the input was read to its end, 2 when it could not be read.)";

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// One line per completed frame, good or bad, with the record as the program holds it then.
class LinePrinter {
public:
    LinePrinter(const kz::LiveFeed& feed, std::FILE* out) : feed(feed), out(out) {}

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
        QByteArray text = "{\"frame\":" + QByteArray::number(frameCount) +
                          ",\"type\":" + QByteArray::number(type) + ",\"checksum\":\"" +
                          (good ? "ok" : "bad") + "\",\"layout\":\"" +
                          (feed.store().layoutB ? "B" : "A") +
                          "\",\"record\":" + compact(kz::LiveRecordJson::toJson(record)) +
                          ",\"pressures\":" + compact(pressures) +
                          ",\"diagnostics\":" + compact(diagnostics) + "}\n";
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), out);
    }

private:
    const kz::LiveFeed& feed;
    std::FILE* out;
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

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(description));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QStringLiteral("Byte capture to decode; standard input when absent or \"-\"."),
        QStringLiteral("[file]"));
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
    LinePrinter printer(feed, stdout);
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
