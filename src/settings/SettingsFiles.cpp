#include "settings/SettingsFiles.h"
#include "lang/ProgramTexts.h"
#include "settings/RegularFile.h"

#include "lang/TextLineReader.h"

#include "LogCategories.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

namespace kz {

namespace {

const QString storeOrganisation = QStringLiteral("OskelAir");
const QString storeApplication = QStringLiteral("OskelAir");
const QString storeGroup = QStringLiteral("KZENTA_Installation_Assistant");
const QString storeKey = QStringLiteral("sPath");
const QString recordKey = QStringLiteral("RecordSessions");
const QString reconnectKey = QStringLiteral("ReconnectAutomatically");

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

enum class Replace { done, notStarted, failed };

// Writes a new file beside the old one and renames it over it, so a failed write never leaves
// half a file. notStarted: no new file could be made, the old one is untouched.
Replace replaceFile(const QString& path, const QByteArray& bytes, QString& reason)
{
    // The reason is taken at the step that failed: cancelling a write replaces the device's
    // error text with a generic one. QSaveFile's own direct-write fallback is not used: it only
    // steps in on Unix, and only for some errors.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
        return Replace::notStarted;
    }
    if (file.write(bytes) != bytes.size()) {
        reason = file.errorString();
        file.cancelWriting();
        return Replace::failed;
    }
    if (!file.commit()) {
        reason = file.errorString();
        return Replace::failed;
    }
    return Replace::done;
}

// Overwrites the file from its start and cuts it to the new length. Not atomic: a write that
// fails half way leaves a damaged file (Initial.ini then fails its check byte). Unbuffered, so
// every failure shows at the call that caused it.
bool overwriteInPlace(const QString& path, const QByteArray& bytes, QString& reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        reason = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.resize(bytes.size())) {
        reason = file.errorString();
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return false;
    }
    return true;
}

} // namespace

QString SettingsFiles::firstField(const QByteArray& content)
{
    // These files are written by the program as UTF-8, but a hand-edited copy may arrive in the
    // code page of a Chinese Windows machine or as UTF-16; the language reader tells them apart.
    // Only the first line counts: these files hold one line, and a quote left open must not
    // pull the next line into the value.
    const QString text = TextLineReader::firstLine(content);
    const qsizetype lineEnd = text.size();

    qsizetype pos = 0;
    while (pos < lineEnd && isBlank(text[pos]))
        ++pos;

    if (pos < lineEnd && text[pos] == u'"') {
        // Up to the closing quote or the line end; a doubled quote stands for one.
        QString value;
        for (++pos; pos < lineEnd; ++pos) {
            if (text[pos] == u'"') {
                if (pos + 1 >= lineEnd || text[pos + 1] != u'"')
                    break;
                ++pos;
            }
            value += text[pos];
        }
        return value;
    }

    // A comma ends the field even inside a path: a report path with a comma, written unquoted
    // by earlier versions, comes back cut, as it always has. Trailing blanks stay: they are part
    // of a language name taken from a file name, and cutting them would make the stored default
    // miss its own language.
    qsizetype end = pos;
    while (end < lineEnd && text[end] != u',')
        ++end;
    return text.mid(pos, end - pos);
}

QString SettingsFiles::field(const QString& value)
{
    // Leading blanks would be skipped, and a leading U+FEFF, written as the first bytes of the
    // file, would be taken for a byte-order mark and dropped.
    const bool plain =
        !value.contains(u',') && !value.contains(u'"') &&
        (value.isEmpty() || (!isBlank(value.front()) && value.front() != QChar(0xFEFF)));
    if (plain)
        return value;
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

std::optional<QString> SettingsFiles::readFirstField(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (QString reason; !RegularFile::openForReading(file, &reason)) {
        qCWarning(lcSettings) << "Could not read" << path << ":" << reason;
        return std::nullopt;
    }
    // The value is on the first line; whatever else the file holds, however big, stays unread.
    const QByteArray start = file.read(maxLineFileRead);
    if (start.isEmpty() && file.error() != QFileDevice::NoError) {
        qCWarning(lcSettings) << "Could not read" << path << ":" << file.errorString();
        return std::nullopt;
    }
    return firstField(start);
}

QString SettingsFiles::saveFailure(const QString& path, const QString& reason)
{
    return programText(ProgramText::CouldNotSave).arg(QDir::toNativeSeparators(path), reason);
}

bool SettingsFiles::writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QString reason;
    const Replace replaced = replaceFile(path, bytes, reason);
    if (replaced == Replace::done)
        return true;
    // A folder that takes no new file (read-only for this user) may still hold a writable file:
    // then the file is written where it is, as the program always saved it.
    if (replaced == Replace::notStarted && QFileInfo(path).isFile()) {
        qCInfo(lcSettings) << "Cannot replace" << path << "(" << reason << "); writing it in place";
        if (overwriteInPlace(path, bytes, reason))
            return true;
    }

    const QString message = saveFailure(path, reason);
    qCWarning(lcSettings).noquote() << message;
    if (error)
        *error = message;
    return false;
}

bool SettingsFiles::writeLine(const QString& path, const QString& text, QString* error)
{
    return writeFile(path, field(text).toUtf8() + "\r\n", error);
}

void SettingsFiles::storeProgramFolder(const QString& programFolder)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, storeOrganisation,
                    storeApplication);
    store.beginGroup(storeGroup);
    store.setValue(storeKey, programFolder);
    store.endGroup();
    store.sync();
    // Nothing depends on the stored value, so a store that cannot be written only gets a note.
    if (store.status() != QSettings::NoError)
        qCWarning(lcSettings) << "Could not store the program folder in" << store.fileName();
}

QString SettingsFiles::storedProgramFolder()
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, storeOrganisation,
                    storeApplication);
    store.beginGroup(storeGroup);
    return store.value(storeKey).toString();
}

bool SettingsFiles::recordSessions()
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, storeOrganisation,
                    storeApplication);
    store.beginGroup(storeGroup);
    return store.value(recordKey, true).toBool();
}

void SettingsFiles::storeRecordSessions(bool on)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, storeOrganisation,
                    storeApplication);
    store.beginGroup(storeGroup);
    store.setValue(recordKey, on);
    store.endGroup();
    store.sync();
    if (store.status() != QSettings::NoError)
        qCWarning(lcSettings) << "Could not store the recording choice in" << store.fileName();
}

void SettingsFiles::storeReconnectAutomatically(bool on)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, storeOrganisation,
                    storeApplication);
    store.beginGroup(storeGroup);
    store.setValue(reconnectKey, on);
    store.endGroup();
    store.sync();
    if (store.status() != QSettings::NoError)
        qCWarning(lcSettings) << "Could not store the reconnect setting in" << store.fileName();
}

bool SettingsFiles::reconnectAutomatically()
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, storeOrganisation,
                    storeApplication);
    store.beginGroup(storeGroup);
    return store.value(reconnectKey, true).toBool();
}

} // namespace kz
