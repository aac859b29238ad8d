// kzreport: replays a byte capture of the outdoor unit's serial line through the program's own
// receiver, live feed and timed system test, on the time the bytes take on the line, and prints
// the test's result as one JSON line. A twenty-minute commissioning run becomes a test case.

#include "install/UnitCatalogue.h"
#include "lang/BuiltInTexts.h"
#include "lang/LanguageFile.h"
#include "lang/LanguageTables.h"
#include "report/ReportLayout.h"
#include "report/ReportPdf.h"
#include "report/ReportPictures.h"
#include "report/XlsxReader.h"
#include "report/XlsxWriter.h"
#include "session/NoPort.h"
#include "session/Session.h"
#include "systest/Criteria.h"
#include "systest/CriteriaFile.h"
#include "systest/ReportGridModel.h"
#include "systest/TestRun.h"
#include "systest/TestVerdict.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

using kz::TestRun;

constexpr int exitBad = 2;
// A capture can be endless (a device or a pipe), so the input is streamed.
constexpr qint64 readSize = qint64{64} * 1024;

const char* const description =
    R"(Replays a byte capture of the outdoor unit's serial line through the system test.

Reads FILE, or standard input when no file (or "-") is named, through the program's own frame
receiver and live feed: every good frame runs the start check of the timed system test, and
the test's two timers run on line time. At the end of the input the test's result is printed
as one compact JSON object on one line, keys in this order:

  {"state":"idle"|"running"|"finished","step":N,"started_at_byte":N|null,
   "judged":"cool"|"heat"|null,"passed":true|false,"conclusion":TEXT,
   "coolPass":[7 booleans],"heatPass":[7 booleans],"connectedUnits":N,
   "grid":[38 rows of 9 texts],"marks":[38 rows of 9 "red"|"green"|null]}

state      idle (no test started, or the last one was discarded by a demo retest), running
           (started, fewer than five steps taken) or finished (five steps, evaluated).
step       test steps taken, 0 to 5.
started_at_byte  bytes taken from the input when the last test started, the checksum byte
           of the frame whose start check started it included; null if none started.
judged     the criteria the last evaluation applied; null before any evaluation.
passed     no failure known; also true before any evaluation.
conclusion the text of the conclusion labels: "Tested, system is OK!",
           "Sth. abnormal, Trouble shooting showed." or "" before any evaluation.
coolPass, heatPass  the cooling and heating flags 1 to 7: the first and second outdoor
           criterion, then Unit A to Unit E. All true before any evaluation.
connectedUnits  indoor units counted as connected by the last evaluation; 0 before any.
grid       the report grid's texts: row 0 the headers, column 0 the group labels (every
           cell its own text), column 1 the quantity names, columns 2 to 6 the steps, 7 the
           averages, 8 the conclusions ("OK", "NO" or "OFF"). The steps and average of an
           indoor unit without a P code read "-": it was not there to measure.
marks      the cell backgrounds set by the evaluation.

Line time: 1200 bit/s and 10 bits a byte, so byte n (counted from 0) arrives at n/120 s.
The one-minute test timer ticks every 7200 bytes after the test started; in demo mode the
retest follows an evaluation 600 bytes later. A step is only taken from fresh data: the
minute counts the bytes that follow a good frame by less than 120 (one second), so it holds
through a stretch without good frames, and a test held for more than 36000 bytes (five
minutes) is discarded. A test is discarded, too, when another unit appears in the capture
(another frame layout, outdoor model byte or heating/cooling mode, each said by two good
frames in a row); the next test starts on the new unit once its conditions hold. A timer
due when N bytes have been taken fires after byte N-1 has been handled and before byte N. At
the end of the input a pending timer does not fire, so a capture that ends exactly where a
tick is due does not get that tick.

The criteria are the defaults unless --criteria names a criteria file. The headers are the
built-in English ones unless --lang names a language file whose [TAB_TestReport] entry 3 is
longer than one character; then its entries 3 to 17 are the headers. The program's own log
messages are off; QT_LOGGING_RULES="kz.*=true" shows them on standard error.

--xlsx FILE also writes the test report of the grid as it stands at the end of the input,
with the conclusion, as a workbook (.xlsx), before the JSON line is printed. An existing
FILE is replaced only once the new workbook is complete. The report's units come from
--models OUTDOOR,A,B,C,D,E: the outdoor model and the models of Unit A to Unit E, as the
installation tab's selectors show them, separated by commas and trimmed of blanks. Fewer
than six may be given; an empty or missing indoor model is the no-indoor text ("No
Indoor Unit", or the language file's when --lang names one), an empty outdoor model stays
empty. The outdoor model's position in the outdoor model list (MO18-K4-OT 0, MO22-K4-OT 1,
MO25-K4-OT 2, MO28-K4-OT 3, MO34-K4-OT 4, MO36-K4-OT 5) decides whether the models of
Unit D and Unit E appear in the report; a model not in the list counts as position 0.
Without --models the units are those after the assistant's start: MO36-K4-OT and no indoor
units. --at "YYYY-MM-DD hh:mm:ss" is the report's date and time (24-hour clock), by
default the current local time.

--pdf FILE writes the report's printed page as a PDF: the workbook as it stands on disk
(FILE of --xlsx, or a scratch copy without it) read back and painted as the assistant's
print preview paints it, one A4 page. An existing FILE is replaced only once the new PDF
is complete.

--print WORKBOOK --pdf FILE reads no capture: it paints the page of an existing workbook,
as it stands on disk, as the assistant's Print paints it, and writes that page as the PDF
FILE, replacing an existing FILE only once the new PDF is complete. Nothing is printed on
standard output. It takes no capture file and none of the other options. A workbook that is
refused (missing, unreadable, not a regular file, not a workbook, damaged or beyond one of
the reader's limits) or a PDF that cannot be written exits with status 2 and one line on
standard error.

Exit status: 0 when the input was read to its end and any report was written. 2 when the
input could not be read, an option, the criteria file or the language file is bad, or the
report could not be written: then one line on standard error and nothing on standard
output.)";

// One line, whatever the message holds: a reason passed on from a library may break lines.
void printError(QString message)
{
    message.replace(u'\n', u' ').remove(u'\r');
    std::fprintf(stderr, "kzreport: %s\n", qPrintable(message));
}

QString builtInNoIndoor()
{
    kz::LanguageTables tables;
    kz::setInstallationBuiltIns(tables);
    return tables.text(kz::InstallationText::NoIndoorUnit);
}

// The report's own inputs from the command line.
struct ReportChoices {
    std::array<QString, kz::ReportInputs::modelCount> models;
    int outdoorIndex = 0;
    QDateTime at;
};

// The files the report is written to; empty: not written.
struct ReportFiles {
    QString xlsx;
    QString pdf;

    bool any() const { return !xlsx.isEmpty() || !pdf.isEmpty(); }
};

struct Options {
    QString printWorkbook; // --print: the workbook whose page is painted; no capture is read
    QString input;         // empty: standard input
    kz::Criteria criteria;
    kz::ReportHeaders headers;
    QString noIndoor = builtInNoIndoor();
    bool demo = false;
    ReportFiles reports;
    ReportChoices choices;
};

std::optional<kz::Criteria> loadCriteria(const QString& path, QString& error)
{
    QString reason;
    const std::optional<kz::CriteriaFile::Positions> positions =
        kz::CriteriaFile::readStrict(path, &reason);
    if (!positions) {
        error = QStringLiteral("bad criteria file %1").arg(reason);
        return std::nullopt;
    }
    return kz::Criteria::fromPositions(*positions);
}

QString languageFailure(kz::LanguageFile::Result result)
{
    using Result = kz::LanguageFile::Result;
    switch (result) {
    case Result::complete:
        return QString();
    case Result::notOpened:
        return QStringLiteral("it is missing or cannot be opened");
    case Result::badSignature:
        return QStringLiteral("it does not start with the program's signature lines");
    case Result::overflow:
        return QStringLiteral("a section holds more values than it has entries");
    case Result::tooLarge:
        return QStringLiteral("it is larger than a language file can be");
    case Result::readError:
        return QStringLiteral("it could not be read to its end");
    }
    return QStringLiteral("it could not be read");
}

// The tables as the assistant has them after reading the file over its built-in texts.
std::optional<kz::LanguageTables> loadLanguage(const QString& path, QString& error)
{
    kz::LanguageTables tables;
    kz::setInstallationBuiltIns(tables);
    const QString reason = languageFailure(kz::LanguageFile::read(path, tables));
    if (!reason.isEmpty()) {
        error =
            QStringLiteral("bad language file %1: %2").arg(QDir::toNativeSeparators(path), reason);
        return std::nullopt;
    }
    return tables;
}

// The command line's options, declared once: the parser is set up from them and the readers
// below look their values up through the same objects.
struct CommandLine {
    CommandLine()
    {
        parser.setApplicationDescription(QString::fromUtf8(description));
        parser.addOptions({criteria, demo, lang, xlsx, pdf, print, models, at});
        parser.addPositionalArgument(
            QStringLiteral("file"),
            QStringLiteral("Byte capture to replay; standard input when absent or \"-\"."),
            QStringLiteral("[file]"));
    }

    QCommandLineParser parser;
    QCommandLineOption help{parser.addHelpOption()};
    QCommandLineOption version{parser.addVersionOption()};
    QCommandLineOption criteria{
        QStringLiteral("criteria"),
        QStringLiteral("Criteria to test against, in the program's Initial.ini format (256 "
                       "bytes with a check byte); a missing, unreadable or rejected file is an "
                       "error."),
        QStringLiteral("FILE")};
    QCommandLineOption demo{
        QStringLiteral("demo"),
        QStringLiteral("Demo mode from the start: steps take the demo values, and every "
                       "evaluation is followed by a retest.")};
    QCommandLineOption lang{
        QStringLiteral("lang"),
        QStringLiteral("Language file for the report grid's headers; a file that is not read "
                       "completely is an error."),
        QStringLiteral("FILE")};
    QCommandLineOption xlsx{QStringLiteral("xlsx"),
                            QStringLiteral("Also write the test report as a workbook; see below."),
                            QStringLiteral("FILE")};
    QCommandLineOption pdf{
        QStringLiteral("pdf"),
        QStringLiteral("Also write the report's printed page as a PDF; see below."),
        QStringLiteral("FILE")};
    QCommandLineOption print{
        QStringLiteral("print"),
        QStringLiteral("Paint the page of an existing workbook into the --pdf file instead of "
                       "replaying a capture; see below."),
        QStringLiteral("WORKBOOK")};
    QCommandLineOption models{
        QStringLiteral("models"),
        QStringLiteral("The units in the report: outdoor model, then Unit A to Unit E."),
        QStringLiteral("OUTDOOR,A,B,C,D,E")};
    QCommandLineOption at{QStringLiteral("at"), QStringLiteral("The report's date and time."),
                          QStringLiteral("YYYY-MM-DD hh:mm:ss")};
};

// The outdoor model as given (its list position decides on Unit D and E), the indoor models with
// the no-indoor text in the empty places.
std::optional<ReportChoices> reportChoices(const CommandLine& line, const QString& noIndoor,
                                           QString& error)
{
    ReportChoices choices;
    QStringList fields{QString::fromLatin1(kz::UnitCatalogue::outdoorModels().back().code)};
    if (line.parser.isSet(line.models))
        fields = line.parser.value(line.models).split(u',');
    if (fields.size() > kz::ReportInputs::modelCount) {
        error = QStringLiteral("--models takes at most six models: outdoor, then Unit A to E");
        return std::nullopt;
    }
    for (std::size_t p = 0; p < choices.models.size(); ++p) {
        const QString field =
            p < std::size_t(fields.size()) ? fields[qsizetype(p)].trimmed() : QString();
        choices.models[p] = field.isEmpty() && p > 0 ? noIndoor : field;
    }
    const auto& outdoor = kz::UnitCatalogue::outdoorModels();
    for (std::size_t i = 0; i < outdoor.size(); ++i) {
        if (choices.models[0] == QLatin1String(outdoor[i].code))
            choices.outdoorIndex = static_cast<int>(i);
    }
    choices.at = QDateTime::currentDateTime();
    if (line.parser.isSet(line.at)) {
        choices.at = QDateTime::fromString(line.parser.value(line.at),
                                           QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!choices.at.isValid()) {
            error = QStringLiteral("--at takes a time as \"YYYY-MM-DD hh:mm:ss\"");
            return std::nullopt;
        }
    }
    return choices;
}

// The criteria and headers of the files the options name; false with error set.
bool readNamedFiles(const CommandLine& line, Options& options, QString& error)
{
    if (line.parser.isSet(line.criteria)) {
        const std::optional<kz::Criteria> read =
            loadCriteria(line.parser.value(line.criteria), error);
        if (!read)
            return false;
        options.criteria = *read;
    }
    if (line.parser.isSet(line.lang)) {
        const std::optional<kz::LanguageTables> read =
            loadLanguage(line.parser.value(line.lang), error);
        if (!read)
            return false;
        options.headers = kz::ReportHeaders::fromTables(*read);
        if (const QString noIndoor = read->text(kz::InstallationText::NoIndoorUnit);
            !noIndoor.isEmpty())
            options.noIndoor = noIndoor;
    }
    return true;
}

bool emptyFileName(const CommandLine& line)
{
    const QStringList files = line.parser.positionalArguments();
    if (!files.isEmpty() && files.front().isEmpty())
        return true;
    for (const QCommandLineOption* named :
         {&line.criteria, &line.lang, &line.xlsx, &line.pdf, &line.print}) {
        if (line.parser.isSet(*named) && line.parser.value(*named).isEmpty())
            return true;
    }
    return false;
}

// --print and its PDF; nullopt with error set when the command line asks for more.
std::optional<Options> printOptions(const CommandLine& line, QString& error)
{
    const QCommandLineParser& parser = line.parser;
    if (!parser.isSet(line.pdf)) {
        error = QStringLiteral("--print needs --pdf FILE to write the page to");
        return std::nullopt;
    }
    bool replayOption = !parser.positionalArguments().isEmpty();
    for (const QCommandLineOption* option :
         {&line.criteria, &line.demo, &line.lang, &line.xlsx, &line.models, &line.at})
        replayOption = replayOption || parser.isSet(*option);
    if (replayOption) {
        error = QStringLiteral("--print reads no capture: it takes --pdf FILE and no capture "
                               "file or other option; see --help");
        return std::nullopt;
    }
    Options options;
    options.printWorkbook = parser.value(line.print);
    options.reports.pdf = parser.value(line.pdf);
    return options;
}

// The options, or nullopt with error set. Help is shown here and ends the program.
std::optional<Options> parseOptions(const QCoreApplication& app, QString& error)
{
    CommandLine line;
    QCommandLineParser& parser = line.parser;
    if (!parser.parse(app.arguments())) {
        error = parser.errorText();
        return std::nullopt;
    }
    if (parser.isSet(line.help) || parser.isSet(QStringLiteral("help-all")) ||
        parser.isSet(line.version))
        parser.process(app); // prints the help or the version and exits with status 0

    // Qt warns on its own about an empty file name; this line is to be the only one.
    const QString emptyName = QStringLiteral("an empty file name was given; see --help");
    if (parser.isSet(line.print)) {
        if (!emptyFileName(line))
            return printOptions(line, error);
        error = emptyName;
        return std::nullopt;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        error = QStringLiteral("only one capture file can be named; see --help");
        return std::nullopt;
    }
    if (emptyFileName(line)) {
        error = emptyName;
        return std::nullopt;
    }
    Options options;
    if (!files.isEmpty() && files.front() != QLatin1String("-"))
        options.input = files.front();
    options.demo = parser.isSet(line.demo);
    options.reports.xlsx = parser.value(line.xlsx);
    options.reports.pdf = parser.value(line.pdf);
    if (!readNamedFiles(line, options, error))
        return std::nullopt;
    const std::optional<ReportChoices> choices = reportChoices(line, options.noIndoor, error);
    if (!choices)
        return std::nullopt;
    options.choices = *choices;
    return options;
}

QByteArray compact(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QByteArray jsonString(const QString& text)
{
    const QByteArray inArray = compact(QJsonArray{text});
    return inArray.mid(1, inArray.size() - 2);
}

QByteArray flagsJson(const kz::TestVerdict::Flags& flags)
{
    QJsonArray array;
    for (int i = 1; i <= kz::TestVerdict::flagCount; ++i)
        array.append(flags[static_cast<std::size_t>(i)]);
    return compact(array);
}

QByteArray stateName(TestRun::State state)
{
    switch (state) {
    case TestRun::State::idle:
        return "idle";
    case TestRun::State::running:
        return "running";
    case TestRun::State::finished:
        return "finished";
    }
    return "idle";
}

QByteArray judgedJson(kz::TestVerdict::Judged judged)
{
    switch (judged) {
    case kz::TestVerdict::Judged::cool:
        return "\"cool\"";
    case kz::TestVerdict::Judged::heat:
        return "\"heat\"";
    case kz::TestVerdict::Judged::none:
        break;
    }
    return "null";
}

// The grid's texts and its marks, row by row.
std::pair<QByteArray, QByteArray> gridJson(const kz::ReportGridModel& grid)
{
    QJsonArray texts;
    QJsonArray marks;
    for (int row = 0; row < kz::ReportGridModel::rowCount; ++row) {
        QJsonArray rowTexts;
        QJsonArray rowMarks;
        for (int column = 0; column < kz::ReportGridModel::columnCount; ++column) {
            rowTexts.append(grid.text(row, column));
            const char* mark = kz::ReportGridModel::markName(grid.mark(row, column));
            rowMarks.append(mark ? QJsonValue(QLatin1String(mark)) : QJsonValue());
        }
        texts.append(rowTexts);
        marks.append(rowMarks);
    }
    return {compact(texts), compact(marks)};
}

// Assembled by hand to keep the keys in the documented order; QJsonObject would sort them.
QByteArray resultLine(const TestRun& run, std::optional<std::uint64_t> startedAt)
{
    const kz::TestVerdict& verdict = run.verdict();
    const auto [grid, marks] = gridJson(run.grid());
    return "{\"state\":\"" + stateName(run.state()) +
           "\",\"step\":" + QByteArray::number(run.testStep()) + ",\"started_at_byte\":" +
           (startedAt ? QByteArray::number(static_cast<qulonglong>(*startedAt)) : "null") +
           ",\"judged\":" + judgedJson(verdict.judged) +
           ",\"passed\":" + (verdict.testPassed ? "true" : "false") +
           ",\"conclusion\":" + jsonString(run.conclusion()) +
           ",\"coolPass\":" + flagsJson(verdict.coolPass) +
           ",\"heatPass\":" + flagsJson(verdict.heatPass) +
           ",\"connectedUnits\":" + QByteArray::number(run.connectedUnits()) + ",\"grid\":" + grid +
           ",\"marks\":" + marks + "}\n";
}

// The workbook library tells its own failures on standard error; the one line this tool
// writes there says the same, so the library's lines are held back while it works.
class QuietStandardError {
public:
    QuietStandardError()
    {
#ifdef Q_OS_UNIX
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        const int sink = ::open("/dev/null", O_WRONLY);
        if (saved >= 0 && sink >= 0)
            ::dup2(sink, STDERR_FILENO);
        if (sink >= 0)
            ::close(sink);
#endif
    }
    ~QuietStandardError()
    {
#ifdef Q_OS_UNIX
        std::fflush(stderr);
        if (saved >= 0) {
            ::dup2(saved, STDERR_FILENO);
            ::close(saved);
        }
#endif
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved = -1;
};

// The PDF is the printed page of the workbook as it stands on disk, read back and painted as the
// print preview paints it; without --xlsx the workbook goes to a scratch folder first.
bool writePdf(const kz::ReportSheet& sheet, const Options& options, QString& error)
{
    QTemporaryDir scratch;
    QString workbook = options.reports.xlsx;
    if (workbook.isEmpty()) {
        if (!scratch.isValid()) {
            error =
                QStringLiteral("no scratch folder for the workbook: %1").arg(scratch.errorString());
            return false;
        }
        workbook = scratch.filePath(QStringLiteral("report.xlsx"));
        const QuietStandardError quiet;
        if (!kz::XlsxWriter::write(sheet, workbook, &error))
            return false;
    }
    const std::optional<kz::ReportSheet> saved = kz::XlsxReader::read(workbook, &error);
    return saved && kz::ReportPdf::write(*saved, options.reports.pdf, &error);
}

// The report of the test as it stands, in every file asked for; false with error set at the
// first that fails.
bool writeReports(const kz::Session& session, const Options& options, QString& error)
{
    if (!options.reports.any())
        return true;
    kz::ReportInputs inputs =
        session.reportInputs(options.choices.models, options.choices.outdoorIndex);
    inputs.at = options.choices.at;
    // The tool's report is the one its options describe, named replay or not.
    inputs.replayedFrom.clear();
    const kz::ReportSheet sheet = kz::ReportLayout::build(inputs);
    if (!options.reports.xlsx.isEmpty()) {
        const QuietStandardError quiet;
        if (!kz::XlsxWriter::write(sheet, options.reports.xlsx, &error))
            return false;
    }
    return options.reports.pdf.isEmpty() || writePdf(sheet, options, error);
}

// --print: the page of the workbook as it stands on disk, read and painted as the assistant's
// Print does, written as the PDF.
int printWorkbook(const Options& options)
{
    QString error;
    bool written = false;
    {
        const QuietStandardError quiet;
        const std::optional<kz::ReportSheet> sheet =
            kz::XlsxReader::read(options.printWorkbook, &error);
        written = sheet && kz::ReportPdf::write(*sheet, options.reports.pdf, &error);
    }
    if (!written) {
        printError(error);
        return exitBad;
    }
    return 0;
}

// Standard input is opened through its stdio stream, a file by name; both unbuffered, as the
// replay reads in large pieces of its own.
bool openInput(QFile& input, const Options& options, QString& inputName)
{
    if (options.input.isEmpty()) {
        inputName = QStringLiteral("standard input");
        return input.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    inputName = QDir::toNativeSeparators(options.input);
    input.setFileName(options.input);
    return input.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

// The same session the window runs, on line time and without a window or a port.
int replay(QFile& input, const QString& inputName, const Options& options)
{
    kz::NoPort noPort;
    kz::Session session(noPort, options.criteria);
    session.setHeaders(options.headers);
    if (options.demo)
        session.toggleDemoMode();
    session.beginStream(inputName);

    QByteArray chunk(readSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = input.read(chunk.data(), readSize);
        if (got < 0) {
            printError(QStringLiteral("cannot read %1: %2").arg(inputName, input.errorString()));
            return exitBad;
        }
        if (got == 0)
            break;
        session.streamBytes(QByteArray(chunk.constData(), got));
    }

    QString error;
    if (!writeReports(session, options, error)) {
        printError(error);
        return exitBad;
    }
    const QByteArray result = resultLine(session.testRun(), session.testStartedAtByte());
    std::fwrite(result.constData(), 1, static_cast<std::size_t>(result.size()), stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Standard error carries one line when something is wrong, and nothing else: Qt's own notes
    // of the platform (no runtime folder for the offscreen fonts and the like) are off too.
    QLoggingCategory::setFilterRules(
        QStringLiteral("kz.*=false\ndefault.warning=false\nqt.*=false"));
    // The PDF is painted with fonts, which need a GUI application but never a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kzreport"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KZ_VERSION));

    QString error;
    const std::optional<Options> options = parseOptions(app, error);
    if (!options) {
        printError(error);
        return exitBad;
    }

    if (!options->printWorkbook.isEmpty())
        return printWorkbook(*options);
    QFile input;
    QString inputName;
    if (!openInput(input, *options, inputName)) {
        printError(QStringLiteral("cannot read %1: %2").arg(inputName, input.errorString()));
        return exitBad;
    }
    return replay(input, inputName, *options);
}
