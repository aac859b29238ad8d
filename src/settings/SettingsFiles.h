#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kz {

// The one-line text files of the settings folder ("DefaultLanguage.ini", "ReportPath.ini").
namespace SettingsFiles {

// First field by the delimited-text rule: leading blanks skipped; a value in double quotes is
// taken without the quotes; otherwise the text up to the first comma or line end (CR or LF).
QString firstField(const QByteArray& content);

// The first field of a file; nullopt when the file does not exist or cannot be read.
std::optional<QString> readFirstField(const QString& path);

// Writes the bytes through QSaveFile, so a failed write never leaves half a file. On failure
// returns false and, if given, sets *error to saveFailure(path, reason).
bool writeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// "Could not save <path>: <reason>", the path as the platform writes it.
QString saveFailure(const QString& path, const QString& reason);

// Writes text + CR LF through QSaveFile, so a failed write never leaves half a file. On failure
// returns false and, if given, sets *error to a sentence naming the file and the reason.
bool writeLine(const QString& path, const QString& text, QString* error = nullptr);

// The per-user store: application "OskelAir", section "KZENTA_Installation_Assistant", key
// "sPath". Written at every start, never read back by the program.
void storeProgramFolder(const QString& programFolder);
QString storedProgramFolder(); // for tests and support staff

} // namespace SettingsFiles
} // namespace kz
