#pragma once

#include <QByteArray>
#include <QString>

namespace kz {

class LanguageTables;

// Reads a language file into the language tables (myLineInputTextFile without the apply step).
// Values are stored by position within their section; the [GENERAL] section must open with the
// program's signature and the author marker. Only a file that carries both, and is read to its
// end, is complete: an empty file, a file in an encoding the reader does not know or any other
// stray file would otherwise blank every caption.
namespace LanguageFile {

inline constexpr char signature[] = "KZENTA_Installation_Assistant";
inline constexpr char authorMarker[] = "OskelAir Service Tools";

// Real language files hold a few KiB of text; anything bigger is not one, and is refused before
// a byte of it is read.
inline constexpr qint64 maxFileSize = qint64{1024} * 1024;

enum class Result {
    complete,     // the whole file was read and carries the signature: apply the texts
    notOpened,    // missing or unreadable: tables untouched
    badSignature, // signature wrong or missing; values stored before the stop stay
    overflow,     // a value beyond its table's size; values stored before stay
    tooLarge,     // over maxFileSize: tables untouched (values stored before the limit stay when
                  // a device that tells no size turns out too long)
    readError,    // the device failed while being read; values stored before stay
};

// Lines end at CR, LF or CR LF.
Result readText(const QString& text, LanguageTables& tables);
// Bytes and files are decoded as TextLineReader does: UTF-16 with its byte-order mark, otherwise
// UTF-8 or GB18030 line by line. A file is read as far as its lines are needed.
Result readBytes(const QByteArray& bytes, LanguageTables& tables);
Result read(const QString& path, LanguageTables& tables);

} // namespace LanguageFile
} // namespace kz
