#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kz {

// The one-line text files of the settings folder ("DefaultLanguage.ini", "ReportPath.ini").
namespace SettingsFiles {

// How much of a one-line file is read: its line is a language name or a path, and a file that
// has grown to hundreds of megabytes must not hold up the start.
inline constexpr qint64 maxLineFileRead = qint64{8} * 1024;

// First field by the delimited-text rule: leading blanks skipped; a value in double quotes is
// taken without the quotes, a doubled quote inside standing for one; otherwise the text up to
// the first comma or line end (CR or LF). Decoded as TextLineReader does.
QString firstField(const QByteArray& content);

// value as a field that firstField gives back whole: as it is when it can be, otherwise in
// double quotes with its quotes doubled (a value with a comma or a double quote, or one that
// starts with a blank or with U+FEFF, the byte-order mark).
QString field(const QString& value);

// The first field of a file, of its first maxLineFileRead bytes; nullopt when the file does not
// exist or cannot be read.
std::optional<QString> readFirstField(const QString& path);

// Writes the bytes as the whole file: through QSaveFile, so a failed write never leaves half a
// file, where the folder takes a new file; in place where it does not but the file itself is
// writable. On failure returns false and, if given, sets *error to saveFailure(path, reason).
bool writeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// "Could not save <path>: <reason>", the path as the platform writes it.
QString saveFailure(const QString& path, const QString& reason);

// Writes field(text) + CR LF as the whole file, through writeFile.
bool writeLine(const QString& path, const QString& text, QString* error = nullptr);

// The per-user store: application "OskelAir", section "KZENTA_Installation_Assistant", key
// "sPath". Written at every start, never read back by the program.
void storeProgramFolder(const QString& programFolder);
QString storedProgramFolder(); // for tests and support staff
// Whether each Start records the line; on until the engineer turns it off. Same store, key
// "RecordSessions".
bool recordSessions();
void storeRecordSessions(bool on);
// The engineer's choice to have a lost device reopened by itself; on until turned off.
void storeReconnectAutomatically(bool on);
bool reconnectAutomatically();

} // namespace SettingsFiles
} // namespace kz
