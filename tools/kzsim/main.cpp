// kzsim: a simulated outdoor unit. It sends the unit's frame stream on a serial device, a pty,
// a file or standard output, so the assistant can be run and tested without an air conditioner.

#include "LineOutput.h"
#include "SimulatedUnit.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

using kz::LineOutput;
using kz::SimulatedUnit;

// Shown by --help as the application description. The options' own help texts point into its
// sections (for example "see Fault drills above"), so a change to an option's behaviour belongs
// here too.
constexpr const char* description = R"(A simulated outdoor unit of the multi-split air conditioner.

It sends what the outdoor unit sends on its own: frames of type 0, 1, 2 and 3 in turn,
each with head, data bytes and checksum, in frame layout A (four indoor units) or B (five).
The values are those of a system running steadily in the chosen mode, with a little noise:
the compressor runs (except in mode off), the chosen indoor units are on in that mode, and a
cool, dry or heat run meets the default system test criteria unless a fault drill is given.
The compressor state time starts at --comp-time and counts the line time, 120 bytes a second;
give 900 or more for the system test to start at once with the default start delay of
15 minutes.

Output (one of):
  --pty          make a pseudo terminal, print "kzsim: pty <slave path>" as the first line
                 of standard output, wait until a program opens the slave, then send. When
                 the reader closes it, wait for the next reader. With --count, after the last
                 frame wait until the reader has taken everything (at most about 2 s without
                 progress), then exit. Pin the port to it in <program folder>/Initial/Ports.ini,
                 for example "1=/dev/pts/5".
  --link PATH    with --pty: keep a symbolic link at PATH to the pty, replaced in one step
                 and removed on exit, so a port pinned to PATH finds each new simulator
                 started with the same link (unplugging and plugging in again).
  --device PATH  a serial device, set to 1200,n,8,1.
  --file PATH    a file (created or truncated).
  --stdout       standard output (the default).
A pipe or file whose reader goes away ends kzsim quietly with status 0.

Pacing: by default bytes leave at the real line rate of 1200 bit/s (120 bytes a second);
--fast writes them as quickly as they are taken. The bytes do not depend on the pacing:
the same options and --seed give the same bytes, paced or fast.

Fault drills (--fault NAME; repeat it or give several names separated by commas): each one
makes the system test fail one criterion, judged on five-minute averages, by a clear margin
over the noise with the default criteria (Coolz1 5, Coolz2 5, Coolz3 7, Heatz1 5, Heatz2 13),
and leaves the other criteria passing. Cool and dry runs are judged by the cooling criteria,
heat runs by the heating criteria; mode off runs no test and takes no drill. Every reading
keeps its noise of +-1 degree.
  refrigerant-low    Too little refrigerant.
                     cool, dry: the outdoor coil condenses near the outdoor air, Tc = Tao + 1,
                     so "Tc >= Tao + Coolz2" fails; also Te = Tao + 2, Toci 8 lower, Ts 8 and
                     Td 10 higher, Tc1 of every indoor unit 6 higher, indoor valves 150 steps
                     wider. Td >= Tc + Coolz1 and the indoor criteria still pass.
                     heat: every indoor coil condenses barely above its room, Tm = Tai + 5,
                     Tc1 = Tm + 6, Tc2 = Tm - 2 (Tmave follows), so "Tm >= Tai + Heatz2" fails
                     for every connected unit; also Te 3 lower, Ts 5 and Td 8 higher, indoor
                     valves 150 steps wider. Td >= Tmave + Heatz1 still passes.
  td-sensor          The discharge temperature sensor has come off its pipe and reads the
                     outdoor air: Td = Tao. cool, dry: "Td >= Tc + Coolz1" fails; heat:
                     "Td >= Tmave + Heatz1" fails. Nothing else changes.
  indoor-A .. indoor-E
                     That unit's expansion valve sticks nearly closed (40 steps) and its coil
                     stays near the room temperature. cool, dry: Tc1 = Tai - 1, Tc2 = Tai - 3,
                     Tm = Tai - 2, so Tai - AVE(Tc1, Tc2, Tm) is about 2 and
                     "Tai - AVE(Tc1, Tc2, Tm) >= Coolz3" fails for that unit; heat:
                     Tc1 = Tai + 6, Tm = Tai + 4, Tc2 = Tai + 2, so "Tm >= Tai + Heatz2"
                     fails for that unit (Tmave follows). The unit must be one of --units.
Drills combine; where two shift the same reading, td-sensor and indoor-X win over
refrigerant-low.

Exit status: 0 done (or the reader went away), 1 output failed, 2 bad options.)";

// The parsed command line as main uses it: the simulator settings, the output target with its path
// (set only for a device or a file), pacing, the frame count and the link path (set only with
// --pty).
struct Options {
    SimulatedUnit::Settings unit;
    LineOutput::Target target = LineOutput::Target::standardOutput;
    std::string path;
    bool paced = true;
    // Empty makes main's loop run without end; a count of 0 sends no frame and goes straight to
    // finish().
    std::optional<quint64> count; // none: endless
    std::string link;
};

// Reads --units in one of two forms. If every character of the trimmed, upper-cased text is A to
// E, each letter sets bit (letter - 'A'), so "CA" gives 0x05 and a repeated letter changes
// nothing. Otherwise the text is read as a number, and "0x13" gives 19: Units A, B and E.
std::optional<std::uint8_t> parseUnits(const QString& text, QString& error)
{
    const QString t = text.trimmed().toUpper();
    // Must come first: an empty text would pass the letters loop and give mask 0.
    if (t.isEmpty()) {
        error = QStringLiteral("--units needs letters A to E or a mask");
        return std::nullopt;
    }
    // A single character outside A to E, as in "A1", sends the whole text to the number form,
    // where it then fails.
    bool letters = true;
    for (QChar c : t)
        letters = letters && c >= u'A' && c <= u'E';
    if (letters) {
        std::uint8_t mask = 0;
        for (QChar c : t)
            mask |= static_cast<std::uint8_t>(1u << (c.unicode() - u'A'));
        return mask;
    }
    bool ok = false;
    // Base 0 follows the C prefixes, so 0x means hex and a leading 0 means octal. The number is
    // read from the trimmed text as given, not the upper-cased copy.
    const uint mask = text.trimmed().toUInt(&ok, 0);
    // Only five positions exist, so 0 to 31 is the range. Mask 0, no units connected, is accepted.
    if (!ok || mask > 0x1F) {
        error = QStringLiteral("--units \"%1\": give letters A to E (\"ABC\") or a mask 0 to 31 "
                               "(bit 0 = Unit A, decimal or 0x hex)")
                    .arg(text);
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(mask);
}

// The command line's options, declared once: the parser is set up from them and the readers
// below look their values up through the same objects.
struct CommandLine {
    // Each option carries its name, help text, value name and default. Options given no value
    // name, such as fast, pty and stdout, are plain flags, read only through isSet.
    QCommandLineOption layout{QStringLiteral("layout"),
                              QStringLiteral("Frame layout: A (4 indoor units) or B (5)."),
                              QStringLiteral("A|B"), QStringLiteral("A")};
    QCommandLineOption units{
        QStringLiteral("units"),
        QStringLiteral("Connected indoor units: letters (\"ABC\") or a mask (bit 0 = Unit A, "
                       "0x hex allowed). Unit E needs layout B."),
        QStringLiteral("UNITS"), QStringLiteral("ABC")};
    QCommandLineOption mode{QStringLiteral("mode"),
                            QStringLiteral("Operating mode: cool, heat, dry or off."),
                            QStringLiteral("MODE"), QStringLiteral("cool")};
    QCommandLineOption compTime{
        QStringLiteral("comp-time"),
        QStringLiteral("Compressor state time at the start, seconds (0 to 65535)."),
        QStringLiteral("SECONDS"), QStringLiteral("0")};
    QCommandLineOption fast{QStringLiteral("fast"),
                            QStringLiteral("Write as fast as possible instead of at the "
                                           "line rate.")};
    QCommandLineOption count{QStringLiteral("count"),
                             QStringLiteral("Send N frames, then stop (default: endless)."),
                             QStringLiteral("N")};
    QCommandLineOption corrupt{
        QStringLiteral("corrupt-rate"),
        QStringLiteral("Fraction 0 to 1 of frames sent with a wrong checksum."),
        QStringLiteral("R"), QStringLiteral("0")};
    QCommandLineOption seed{QStringLiteral("seed"),
                            QStringLiteral("Seed of the noise and of the corrupted frames."),
                            QStringLiteral("S"), QStringLiteral("1")};
    QCommandLineOption fault{
        QStringLiteral("fault"),
        QStringLiteral("Fault drill: refrigerant-low, td-sensor or indoor-A to indoor-E (see "
                       "Fault drills above). Repeatable."),
        QStringLiteral("NAME")};
    QCommandLineOption pty{QStringLiteral("pty"), QStringLiteral("Send into a new pty.")};
    QCommandLineOption link{QStringLiteral("link"),
                            QStringLiteral("With --pty: a symbolic link kept at PATH to the pty."),
                            QStringLiteral("PATH")};
    QCommandLineOption device{QStringLiteral("device"), QStringLiteral("Send on a serial device."),
                              QStringLiteral("PATH")};
    QCommandLineOption file{QStringLiteral("file"), QStringLiteral("Write to a file."),
                            QStringLiteral("PATH")};
    QCommandLineOption toStdout{QStringLiteral("stdout"),
                                QStringLiteral("Write to standard output (default).")};

    // The parser takes copies of the options. The readers below still look values up through these
    // same objects, so a name changed here changes both.
    void addTo(QCommandLineParser& parser) const
    {
        parser.setApplicationDescription(QString::fromUtf8(description));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions({layout, units, mode, compTime, fast, count, corrupt, seed, fault, pty,
                           link, device, file, toStdout});
    }
};

// Parses the words and deals with --help (which ends the program) and stray arguments.
bool parseWords(QCommandLineParser& parser, const QStringList& arguments, QString& error)
{
    // Fails on unknown options and on options missing their value; errorText() says which.
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    // showHelp and showVersion end the process themselves, so nothing after them runs for --help
    // or --version.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0); // exits
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion(); // exits
    // Any word that is not an option is refused, reporting only the first one.
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments()[0]);
        return false;
    }
    return true;
}

// The layout decides how many indoor units there are, so the units are read against it.
bool readLayoutAndUnits(const QCommandLineParser& parser, const CommandLine& options,
                        SimulatedUnit::Settings& unit, QString& error)
{
    // Layout is read before the units because whether bit 4 (Unit E) is allowed depends on it.
    const QString layoutText = parser.value(options.layout).trimmed().toUpper();
    if (layoutText != u"A" && layoutText != u"B") {
        error = QStringLiteral("--layout must be A or B");
        return false;
    }
    unit.layoutB = layoutText == u"B";

    const auto mask = parseUnits(parser.value(options.units), error);
    if (!mask)
        return false;
    // 0x10 is Unit E. It is refused here with a hint, whereas SimulatedUnit would silently drop
    // the bit under layout A.
    if (!unit.layoutB && (*mask & 0x10)) {
        error = QStringLiteral("layout A carries four indoor units (A to D); Unit E needs "
                               "--layout B");
        return false;
    }
    unit.unitMask = *mask;
    return true;
}

// Case-insensitive after trimming, so " Heat " is accepted.
std::optional<SimulatedUnit::Mode> parseMode(const QString& text, QString& error)
{
    const QString modeText = text.trimmed().toLower();
    if (modeText == u"cool")
        return SimulatedUnit::Mode::cool;
    if (modeText == u"heat")
        return SimulatedUnit::Mode::heat;
    if (modeText == u"dry")
        return SimulatedUnit::Mode::dry;
    if (modeText == u"off")
        return SimulatedUnit::Mode::off;
    error = QStringLiteral("--mode must be cool, heat, dry or off");
    return std::nullopt;
}

// The numbers that shape the stream: compressor time, corrupted frames, seed and frame count.
bool readNumbers(const QCommandLineParser& parser, const CommandLine& options, Options& o,
                 QString& error)
{
    bool ok = false;
    // Without a base argument only decimal is read, so "0x10" is refused. The upper bound is the
    // 16-bit range of the compressor time.
    const uint seconds = parser.value(options.compTime).toUInt(&ok);
    if (!ok || seconds > 0xFFFF) {
        error = QStringLiteral("--comp-time must be 0 to 65535 seconds");
        return false;
    }
    o.unit.compTime = seconds;

    // The negated range test also refuses NaN, since every comparison with NaN is false.
    o.unit.corruptRate = parser.value(options.corrupt).toDouble(&ok);
    if (!ok || !(o.unit.corruptRate >= 0.0 && o.unit.corruptRate <= 1.0)) {
        error = QStringLiteral("--corrupt-rate must be a fraction from 0 to 1");
        return false;
    }
    // Base 0 again, so a seed may be written in hex. Any 64-bit value is accepted.
    o.unit.seed = parser.value(options.seed).toULongLong(&ok, 0);
    if (!ok) {
        error = QStringLiteral("--seed must be a whole number");
        return false;
    }
    // --count has no default, so the optional stays empty unless the option is given. It is read
    // in decimal only.
    if (parser.isSet(options.count)) {
        o.count = parser.value(options.count).toULongLong(&ok);
        if (!ok) {
            error = QStringLiteral("--count must be a whole number of frames");
            return false;
        }
    }
    return true;
}

// Reads one drill name into `drills`; the units are known by now, so a drill for a unit that
// is not connected is refused here.
bool addDrill(const QString& name, const SimulatedUnit::Settings& unit,
              SimulatedUnit::Drills& drills, QString& error)
{
    // Trimmed and lower-cased, so the pieces of "Td-Sensor, indoor-B" both match. An empty piece,
    // as from "a,,b", ends in the error below.
    const QString key = name.trimmed().toLower();
    if (key == u"refrigerant-low") {
        drills.refrigerantLow = true;
        return true;
    }
    if (key == u"td-sensor") {
        drills.tdSensorLoose = true;
        return true;
    }
    const QString prefix = QStringLiteral("indoor-");
    // The length check keeps "indoor-ab" out. For "indoor-c", u = 2, the letter is C and bit 0x04
    // is set.
    if (key.size() == prefix.size() + 1 && key.startsWith(prefix) && key.back() >= u'a' &&
        key.back() <= u'e') {
        const int u = key.back().unicode() - u'a';
        const QChar letter = QChar(u'A' + u);
        // Only a connected unit can take a stuck valve. For Unit E under layout A, the message
        // adds that --layout B is needed, since that mask can never hold E.
        if ((unit.unitMask >> u & 1) == 0) {
            error = QStringLiteral("--fault %1: Unit %2 is not connected; add it to --units%3")
                        .arg(name.trimmed(), letter,
                             u == 4 && !unit.layoutB ? QStringLiteral(" (with --layout B)")
                                                     : QString());
            return false;
        }
        // Naming the same unit twice sets the same bit again.
        drills.stuckValves |= static_cast<std::uint8_t>(1u << u);
        return true;
    }
    error = QStringLiteral("--fault \"%1\" is no fault drill; give refrigerant-low, td-sensor or "
                           "indoor-A to indoor-E")
                .arg(name);
    return false;
}

// Collects the drills from every --fault, each split at commas, and stores them only once all are
// read. It relies on mode and units being set already, which fixes its place in parse().
bool readDrills(const QCommandLineParser& parser, const CommandLine& options,
                SimulatedUnit::Settings& unit, QString& error)
{
    SimulatedUnit::Drills drills;
    for (const QString& value : parser.values(options.fault)) {
        for (const QString& name : value.split(u',')) {
            if (!addDrill(name, unit, drills, error))
                return false;
        }
    }
    // Checked after all names so that an unknown name is reported before this mode error.
    if (drills.any() && unit.mode == SimulatedUnit::Mode::off) {
        error = QStringLiteral("--fault needs the compressor running: --mode cool, heat or dry");
        return false;
    }
    unit.drills = drills;
    return true;
}

// At most one output; standard output when none is given.
bool readTarget(const QCommandLineParser& parser, const CommandLine& options, Options& o,
                QString& error)
{
    // Each output flag counts once. Giving two different outputs is an error; none leaves Options'
    // default, standard output.
    const int targets = int(parser.isSet(options.pty)) + int(parser.isSet(options.device)) +
                        int(parser.isSet(options.file)) + int(parser.isSet(options.toStdout));
    if (targets > 1) {
        error = QStringLiteral("give only one of --pty, --device, --file, --stdout");
        return false;
    }
    // A pty takes no path; its slave path comes from LineOutput after open().
    if (parser.isSet(options.pty)) {
        o.target = LineOutput::Target::pty;
    } else if (parser.isSet(options.device)) {
        o.target = LineOutput::Target::device;
        o.path = parser.value(options.device).toStdString();
    } else if (parser.isSet(options.file)) {
        o.target = LineOutput::Target::file;
        o.path = parser.value(options.file).toStdString();
    }
    // Checked after the target is known. An explicitly empty path, as from --link=, is refused
    // too.
    if (parser.isSet(options.link)) {
        o.link = parser.value(options.link).toStdString();
        if (o.target != LineOutput::Target::pty || o.link.empty()) {
            error = QStringLiteral("--link needs --pty and a path");
            return false;
        }
    }
    // The parser demands a value for --device and --file, but the value can still be empty, as
    // with --file=.
    if ((o.target == LineOutput::Target::device || o.target == LineOutput::Target::file) &&
        o.path.empty()) {
        error = QStringLiteral("--device and --file need a path");
        return false;
    }
    return true;
}

// The first option found wrong is the one reported, in the order the options are read here.
std::optional<Options> parse(const QStringList& arguments, QString& error)
{
    // The readers run in a fixed order, and each later reader depends on fields set by earlier
    // ones. The options object must outlive every parser.value call.
    QCommandLineParser parser;
    const CommandLine options;
    options.addTo(parser);
    if (!parseWords(parser, arguments, error))
        return std::nullopt;

    Options o;
    if (!readLayoutAndUnits(parser, options, o.unit, error))
        return std::nullopt;
    const std::optional<SimulatedUnit::Mode> mode = parseMode(parser.value(options.mode), error);
    if (!mode)
        return std::nullopt;
    o.unit.mode = *mode;
    if (!readNumbers(parser, options, o, error))
        return std::nullopt;
    if (!readDrills(parser, options, o.unit, error))
        return std::nullopt;
    o.paced = !parser.isSet(options.fast);
    if (!readTarget(parser, options, o, error))
        return std::nullopt;
    return o;
}

// A simulator stopped by a signal still takes its link away, as an unplugged adapter's device
// node goes; the paths are copied here beforehand since a handler may not allocate.
char linkForSignal[4096];
// Fixed buffers filled before the handlers are installed, so the handler only reads memory that is
// already there.
char ptyForSignal[4096];

// After removing the link, the default action is restored and the signal raised again, so the
// process still ends as that signal normally ends it.
extern "C" void removeLinkAndStop(int signalNumber)
{
    kz::removeLinkTo(linkForSignal, ptyForSignal);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// Installs the handlers only when there is a link and both paths fit with their terminating zero
// (hence >=); otherwise it installs nothing. The slave path must already be known, so it is called
// after open().
void removeLinkOnSignals(const LineOutput& output, const std::string& link)
{
    if (link.empty() || output.devicePath().size() >= sizeof ptyForSignal ||
        link.size() >= sizeof linkForSignal)
        return;
    std::strcpy(linkForSignal, link.c_str());
    std::strcpy(ptyForSignal, output.devicePath().c_str());
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signalNumber, removeLinkAndStop);
}

} // namespace

int main(int argc, char* argv[])
{
    // Needed for arguments() and for the name and version that --version prints.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kzsim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KZ_VERSION));

    QString error;
    const std::optional<Options> options = parse(QCoreApplication::arguments(), error);
    if (!options) {
        // Status 2 marks bad options, as the help text states.
        std::fprintf(stderr, "kzsim: %s\nTry kzsim --help.\n", qPrintable(error));
        return 2;
    }

    // A reader that goes away shows as EPIPE on the write instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);

    // A stop signal that comes between the pty's announcement and the handlers must still take
    // the link away: the signals wait until the handlers are in place.
    sigset_t stopSignals;
    // Keeps the mask in force before blocking, so that the unblock below restores exactly it.
    sigset_t previousMask;
    sigemptyset(&stopSignals);
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&stopSignals, signalNumber);
    // From here until the handlers are set, a stop signal stays pending instead of ending the
    // process with the link left behind.
    sigprocmask(SIG_BLOCK, &stopSignals, &previousMask);
    LineOutput output(options->target, options->path, options->paced,
                      SimulatedUnit::lineBytesPerSecond);
    // An empty link string is passed on as it is when --link was not given.
    output.setLink(options->link);
    // open() makes the pty and link, or opens the device or file. A failure ends with status 1 and
    // its reason.
    if (!output.open()) {
        std::fprintf(stderr, "kzsim: %s\n", output.errorString().c_str());
        return 1;
    }
    removeLinkOnSignals(output, options->link);
    // Any signal held back meanwhile is delivered now, to the new handler.
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);

    // Built only after the output is open. Its readings depend only on the settings and the line
    // time, not on when it was made.
    SimulatedUnit unit(options->unit);
    quint64 bytesSent = 0;
    // With no count the loop only ends through a write result.
    for (quint64 n = 0; !options->count || n < *options->count; ++n) {
        // Line time comes from the bytes already sent, never from the clock, so a paced and a
        // fast run send the same bytes.
        const double lineSeconds =
            static_cast<double>(bytesSent) / SimulatedUnit::lineBytesPerSecond;
        // Line time at the frame's start: for example, after 1200 bytes it is 10.0 s, which
        // advances the compressor time by 10 at the next type 0 frame.
        const std::vector<std::uint8_t> frame = unit.nextFrame(lineSeconds);
        switch (output.write(frame)) {
        case LineOutput::Result::ok:
            break;
        case LineOutput::Result::readerGone:
            // A reader that went away is a normal end. finish() is skipped, as nobody is left to
            // take the rest.
            return 0;
        case LineOutput::Result::failed:
            std::fprintf(stderr, "kzsim: %s\n", output.errorString().c_str());
            return 1;
        }
        // Added only after a successful write, so the next frame's start time includes this frame.
        bytesSent += frame.size();
    }
    // Reached only when --count was given. It lets a pty reader drain what is still queued before
    // the master closes.
    output.finish();
    return 0;
}
