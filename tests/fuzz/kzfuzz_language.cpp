// Arbitrary bytes as a language file, through the file reader the main window uses. Beside "no
// crash, no hang, bounded memory" it holds the reader to what the main window relies on: texts
// are applied only after a complete read, and a read is complete only when the file itself
// carries the signature lines. Any broken invariant aborts, so libFuzzer keeps the input.

#include "lang/LanguageFile.h"
#include "lang/LanguageTables.h"
#include "lang/TextLineReader.h"

#include <QByteArray>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using kz::LanguageFile::Result;
using S = kz::LanguageSection;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "kzfuzz_language: invariant broken: %s\n", what);
        std::abort();
    }
}

// Tables as a previous language file left them; no file line gives this text by chance. Made
// once: copies share their texts, so each input costs no more than a few allocations.
kz::LanguageTables makePreviousTables(bool withSignature)
{
    kz::LanguageTables tables;
    for (int s = 1; s <= kz::LanguageTables::sectionCount; ++s) {
        const auto section = static_cast<S>(s);
        for (int e = 0; e < kz::LanguageTables::size(section); ++e)
            tables.setText(section, e, QStringLiteral("previous %1.%2").arg(s).arg(e));
    }
    if (withSignature) {
        tables.setText(S::General, 0, QString::fromLatin1(kz::LanguageFile::signature));
        tables.setText(S::General, 1, QString::fromLatin1(kz::LanguageFile::authorMarker));
    }
    return tables;
}

kz::LanguageTables previousTables(bool withSignature)
{
    static const kz::LanguageTables plain = makePreviousTables(false);
    static const kz::LanguageTables signedTables = makePreviousTables(true);
    return withSignature ? signedTables : plain;
}

bool sameTables(const kz::LanguageTables& a, const kz::LanguageTables& b)
{
    for (int s = 1; s <= kz::LanguageTables::sectionCount; ++s) {
        const auto section = static_cast<S>(s);
        for (int e = 0; e < kz::LanguageTables::size(section); ++e) {
            if (a.text(section, e) != b.text(section, e))
                return false;
        }
    }
    return true;
}

bool hasSignature(const kz::LanguageTables& tables)
{
    return tables.text(S::General, 0).contains(QLatin1String(kz::LanguageFile::signature)) &&
           tables.text(S::General, 1).contains(QLatin1String(kz::LanguageFile::authorMarker));
}

const QString& filePath()
{
    static const QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("Language_Fuzz.ini"));
    return path;
}

bool writeFile(const QByteArray& bytes)
{
    QFile file(filePath());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every refused input would log a line; at this rate that is all the fuzzer would do.
    QLoggingCategory::setFilterRules(QStringLiteral("kz.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    check(writeFile(bytes), "the input is written to its file");

    kz::LanguageTables fromFile = previousTables(false);
    const Result result = kz::LanguageFile::read(filePath(), fromFile);
    check(result != Result::notOpened && result != Result::readError, "a plain file reads");

    if (bytes.size() > kz::LanguageFile::maxFileSize) {
        check(result == Result::tooLarge, "a file over the limit is refused");
        check(sameTables(fromFile, previousTables(false)), "a file refused for its size is unread");
        return 0;
    }
    check(result != Result::tooLarge, "a file within the limit is not refused for its size");
    if (result == Result::complete)
        check(hasSignature(fromFile), "texts are applied only with the signature");

    // A signature the tables hold from the file before does not make this one complete.
    kz::LanguageTables afterSignedFile = previousTables(true);
    check(kz::LanguageFile::read(filePath(), afterSignedFile) == result,
          "the same result after a signed file");

    // The same bytes from memory, and decoded whole first: the same result, the same tables.
    kz::LanguageTables fromBytes = previousTables(false);
    check(kz::LanguageFile::readBytes(bytes, fromBytes) == result, "memory read: same result");
    check(sameTables(fromBytes, fromFile), "memory read: same tables");
    kz::LanguageTables fromText = previousTables(false);
    check(kz::LanguageFile::readText(kz::TextLineReader::decode(bytes), fromText) == result,
          "decoded text: same result");
    check(sameTables(fromText, fromFile), "decoded text: same tables");
    return 0;
}
