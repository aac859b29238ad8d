#include "history/CaptureFile.h"
#include "lang/ProgramTexts.h"
#include "settings/RegularFile.h"

#include "LogCategories.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <iterator>

namespace kz {

namespace {

// A mark line is two numbers; anything longer is not one.
constexpr qint64 maxMarkLine = 64;

// "OFFSET MS" with blanks around; parsed in place, as a times file may hold millions of lines.
std::optional<CaptureFile::Mark> parseMark(const char* begin, const char* end)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (begin < end && blank(*begin))
        ++begin;
    while (end > begin && blank(end[-1]))
        --end;
    CaptureFile::Mark mark;
    const auto [afterOffset, offsetError] = std::from_chars(begin, end, mark.offset);
    if (offsetError != std::errc() || afterOffset == end || *afterOffset != ' ')
        return std::nullopt;
    const auto [afterMs, msError] = std::from_chars(afterOffset + 1, end, mark.ms);
    if (msError != std::errc() || afterMs != end || mark.offset < 0 || mark.ms < 0)
        return std::nullopt;
    return mark;
}

} // namespace

QString CaptureFile::baseName(const QDateTime& startedAt)
{
    return startedAt.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
}

QByteArray CaptureFile::markLine(Mark mark)
{
    return QByteArray::number(mark.offset) + ' ' + QByteArray::number(mark.ms) + '\n';
}

std::optional<CaptureFile::Capture> CaptureFile::read(const QString& capturePath, QString* error)
{
    QFile file(capturePath);
    if (!RegularFile::openForReading(file, error))
        return std::nullopt;
    if (file.size() > maxWholeReadBytes) {
        if (error)
            *error =
                programText(ProgramText::CaptureTooLarge).arg(maxWholeReadBytes / (1024 * 1024));
        return std::nullopt;
    }
    Capture capture;
    capture.bytes = file.read(maxWholeReadBytes);
    capture.timing = readTiming(capturePath, capture.bytes.size());
    return capture;
}

// A recording cut short by a crash may end in half a line, and a damaged file in anything; the
// marks that keep offsets and times rising inside the capture are used, the rest dropped.
CaptureFile::Timing CaptureFile::readTiming(const QString& capturePath, qint64 captureSize)
{
    Timing timing;
    const QString timesFile = timesPath(capturePath);
    QFile file(timesFile);
    if (QString reason; !RegularFile::openForReading(file, &reason)) {
        if (QFile::exists(timesFile))
            qCWarning(lcHistory) << "Replaying on line time:" << timesFile << reason;
        return timing;
    }
    // One read of a bounded size, split in place: a file of blank lines or of a mark per byte
    // costs no more than a few tens of milliseconds.
    const QByteArray text = file.read(maxTimesFileBytes);
    timing.cut = !file.atEnd();
    qsizetype pos = text.indexOf('\n');
    if (pos < 0 || text.first(pos).trimmed() != timesHeader) {
        qCWarning(lcHistory) << "Not a times file, replaying on line time:" << timesFile;
        return {};
    }
    std::vector<Mark>& marks = timing.marks;
    // The replay's clock: the recorded times with every gap clamped.
    qint64 lastRecordedMs = 0;
    qint64 clockMs = 0;
    while (++pos < text.size()) {
        const qsizetype end = text.indexOf('\n', pos);
        if (end < 0)
            break; // half a line
        const qsizetype length = end - pos;
        const std::optional<Mark> mark =
            length > 0 && length <= maxMarkLine
                ? parseMark(text.constData() + pos, text.constData() + end)
                : std::nullopt;
        pos = end;
        if (!mark || mark->offset >= captureSize)
            continue;
        if (!marks.empty() && (mark->offset <= marks.back().offset || mark->ms < lastRecordedMs))
            continue;
        clockMs += std::min(mark->ms - lastRecordedMs, maxGapMs);
        lastRecordedMs = mark->ms;
        if (marks.empty() || clockMs - marks.back().ms >= minMarkGapMs)
            marks.push_back({mark->offset, clockMs});
    }
    marks.shrink_to_fit();
    return timing;
}

qint64 CaptureFile::arrivalMs(const Timing& timing, qint64 offset)
{
    const std::vector<Mark>& marks = timing.marks;
    if (marks.empty())
        return offset * 1000 / lineBytesPerSecond;
    // The batch holding the byte: the last mark at or before it. Bytes before the first mark
    // came with it.
    const auto after =
        std::upper_bound(marks.begin(), marks.end(), offset,
                         [](qint64 value, const Mark& mark) { return value < mark.offset; });
    if (after == marks.begin())
        return marks.front().ms;
    const Mark& mark = *std::prev(after);
    if (timing.cut && after == marks.end())
        return mark.ms + (offset - mark.offset) * 1000 / lineBytesPerSecond;
    return mark.ms;
}

} // namespace kz
