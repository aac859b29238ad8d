#include "history/CaptureFile.h"
#include "lang/ProgramTexts.h"
#include "settings/RegularFile.h"

#include "LogCategories.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace kz {

namespace {

// A mark line is two numbers; anything longer is not one.
constexpr qint64 maxMarkLine = 64;

std::optional<CaptureFile::Mark> parseMark(const QByteArray& line)
{
    const QList<QByteArray> fields = line.trimmed().split(' ');
    if (fields.size() != 2)
        return std::nullopt;
    bool offsetOk = false;
    bool msOk = false;
    const CaptureFile::Mark mark{fields[0].toLongLong(&offsetOk), fields[1].toLongLong(&msOk)};
    if (!offsetOk || !msOk || mark.offset < 0 || mark.ms < 0)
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
    if (file.size() > maxCaptureBytes) {
        if (error)
            *error = programText(ProgramText::CaptureTooLarge).arg(maxCaptureBytes / (1024 * 1024));
        return std::nullopt;
    }
    Capture capture;
    capture.bytes = file.read(maxCaptureBytes);
    capture.marks = readMarks(timesPath(capturePath), capture.bytes.size());
    return capture;
}

// A recording cut short by a crash may end in half a line, and a damaged file in anything; the
// marks that keep offsets and times rising inside the capture are used, the rest dropped.
std::vector<CaptureFile::Mark> CaptureFile::readMarks(const QString& timesFile, qint64 captureSize)
{
    std::vector<Mark> marks;
    QFile file(timesFile);
    if (QString reason; !RegularFile::openForReading(file, &reason)) {
        if (QFile::exists(timesFile))
            qCWarning(lcHistory) << "Replaying on line time:" << timesFile << reason;
        return marks;
    }
    if (file.readLine(maxMarkLine).trimmed() != timesHeader) {
        qCWarning(lcHistory) << "Not a times file, replaying on line time:" << timesFile;
        return marks;
    }
    const qint64 maxMarks = captureSize;
    while (!file.atEnd() && static_cast<qint64>(marks.size()) < maxMarks) {
        const QByteArray line = file.readLine(maxMarkLine);
        if (!line.endsWith('\n'))
            break;
        const std::optional<Mark> mark = parseMark(line);
        if (!mark || mark->offset >= captureSize)
            continue;
        if (!marks.empty() && (mark->offset <= marks.back().offset || mark->ms < marks.back().ms))
            continue;
        marks.push_back(*mark);
    }
    return marks;
}

qint64 CaptureFile::arrivalMs(const Capture& capture, qint64 offset)
{
    if (capture.marks.empty())
        return offset * 1000 / lineBytesPerSecond;
    // The batch holding the byte: the last mark at or before it. Bytes before the first mark
    // came with it.
    const auto after =
        std::upper_bound(capture.marks.begin(), capture.marks.end(), offset,
                         [](qint64 value, const Mark& mark) { return value < mark.offset; });
    if (after == capture.marks.begin())
        return capture.marks.front().ms;
    return std::prev(after)->ms;
}

} // namespace kz
