#pragma once

#include <QByteArray>
#include <QString>

namespace kz {

class LanguageTables;

// Reads a language file into the language tables (myLineInputTextFile without the apply step).
// Values are stored by position within their section; the [GENERAL] section must open with the
// program's signature and the author marker.
namespace LanguageFile {

inline constexpr char signature[] = "KZENTA_Installation_Assistant";
inline constexpr char authorMarker[] = "OskelAir Service Tools";

enum class Result {
    complete,     // the whole file was read: apply the texts
    notOpened,    // missing or unreadable: tables untouched
    badSignature, // reading stopped; values stored before the stop stay
    overflow,     // a value beyond its table's size; values stored before stay
};

// UTF-8 (a byte-order mark is skipped); bytes that are not valid UTF-8 are read as GB18030, the
// code page of Chinese Windows, so files saved there work too.
QString decode(const QByteArray& bytes);

// Lines end at CR, LF or CR LF.
Result readText(const QString& text, LanguageTables& tables);
Result readBytes(const QByteArray& bytes, LanguageTables& tables);
Result read(const QString& path, LanguageTables& tables);

} // namespace LanguageFile
} // namespace kz
