#include "link/PortDirectory.h"
#include "lang/ProgramTexts.h"
#include "settings/RegularFile.h"

#include "LogCategories.h"
#include <QDir>
#include <QFile>

#include <algorithm>

namespace kz {

namespace {

// Digit runs compare by value, so /dev/ttyS2 comes before /dev/ttyS10 and the numbers the
// engineer sees follow the names the system prints.
bool nameLess(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Leading zeros do not make a number bigger.
            qsizetype si = i;
            qsizetype sj = j;
            while (si + 1 < ei && a[si] == u'0')
                ++si;
            while (sj + 1 < ej && b[sj] == u'0')
                ++sj;
            if (ei - si != ej - sj)
                return ei - si < ej - sj;
            const int c =
                QStringView(a).sliced(si, ei - si).compare(QStringView(b).sliced(sj, ej - sj));
            if (c != 0)
                return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    return a < b; // same by value ("ttyS01" and "ttyS1"): keep a strict order
}

// A Ports.ini holds a line per port; whatever a file holds beyond this is not read, so a file
// that has grown without bound does not hold up the port menu.
constexpr qint64 maxPortsFileRead = qint64{64} * 1024;

QByteArray readPortsFile(QFile& file)
{
    // A plain file is read at its own size; only a device that tells none gets the whole limit.
    qint64 wanted = maxPortsFileRead + 1;
    if (!file.isSequential())
        wanted = qMin(wanted, file.size() + 1);
    QByteArray text = file.read(wanted);
    if (text.size() > maxPortsFileRead) {
        // The line the limit cuts could name a device that does not exist: it goes as well.
        text.truncate(text.lastIndexOf('\n', maxPortsFileRead - 1) + 1);
        qCWarning(lcPorts) << file.fileName() << "is longer than" << maxPortsFileRead
                           << "bytes; only its first lines are read";
    }
    return text;
}

} // namespace

PortDirectory::PortDirectory(QString programFolder, QStringList systemDevices, Naming naming)
    : programFolder(std::move(programFolder)), naming(naming)
{
    setSystemDevices(std::move(systemDevices));
}

void PortDirectory::setSystemDevices(QStringList list)
{
    list.removeAll(QString());
    list.removeDuplicates();
    std::sort(list.begin(), list.end(), nameLess);
    devices = std::move(list);
}

QString PortDirectory::portsFilePath() const
{
    return QDir(programFolder).filePath(QStringLiteral("Initial/Ports.ini"));
}

QMap<int, QString> PortDirectory::parsePins(const QByteArray& text)
{
    QMap<int, QString> pins;
    QByteArray body = text;
    if (body.startsWith("\xEF\xBB\xBF")) // saved by an editor that marks UTF-8
        body.remove(0, 3);
    int lineNumber = 0;
    for (const QByteArray& raw : body.split('\n')) {
        ++lineNumber;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            qCWarning(lcPorts) << "Ports.ini line" << lineNumber << "has no '=':" << line;
            continue;
        }
        bool ok = false;
        const int number = line.left(eq).trimmed().toInt(&ok);
        const QString path = line.mid(eq + 1).trimmed();
        if (!ok || !isValidNumber(number)) {
            qCWarning(lcPorts) << "Ports.ini line" << lineNumber
                               << "does not start with a port number 1 to 16:" << line;
            continue;
        }
        if (path.isEmpty()) {
            qCWarning(lcPorts) << "Ports.ini line" << lineNumber << "names no device:" << line;
            continue;
        }
        pins.insert(number, path); // a later line for the same number wins, as in any ini file
    }
    return pins;
}

QString PortDirectory::outOfRangeError(int number)
{
    return programText(ProgramText::PortNoSuchNumber).arg(portName(number));
}

PortDirectory::Device PortDirectory::device(int number) const
{
    Device result;
    if (!isValidNumber(number)) {
        result.error = outOfRangeError(number);
        return result;
    }
    if (naming == Naming::comNames) {
        result.path = portName(number);
        return result;
    }

    QFile file(portsFilePath());
    if (file.exists()) {
        if (QString reason; RegularFile::openForReading(file, &reason)) {
            const QMap<int, QString> pins = parsePins(readPortsFile(file));
            if (const auto it = pins.constFind(number); it != pins.cend()) {
                result.path = *it;
                result.pinned = true;
                return result;
            }
        } else {
            qCWarning(lcPorts) << "cannot read" << file.fileName() << ":" << reason;
        }
    }

    if (number <= devices.size()) {
        result.path = devices.at(number - 1);
        return result;
    }
    result.error = programText(ProgramText::PortNoSuch).arg(portName(number));
    return result;
}

QString PortDirectory::statusTip(int number) const
{
    const Device d = device(number);
    if (!d.isValid())
        return d.error;
    if (naming == Naming::comNames)
        return d.path;
    return QStringLiteral("%1: %2%3")
        .arg(portName(number), QDir::toNativeSeparators(d.path),
             d.pinned ? QStringLiteral(" (Ports.ini)") : QString());
}

} // namespace kz
