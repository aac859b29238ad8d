#include "lang/LanguageFile.h"
#include "settings/RegularFile.h"

#include "lang/LanguageTables.h"
#include "lang/TextLineReader.h"

#include "LogCategories.h"

#include <QBuffer>
#include <QFile>

#include <optional>

namespace kz {

namespace {

using Result = LanguageFile::Result;

constexpr int generalSection = static_cast<int>(LanguageSection::General);

// The next line of text from pos on, without its ending; pos moves past the ending. CR LF counts
// as one ending, a lone CR (old Windows editors) or LF (Linux editors) as one each.
QStringView nextLine(QStringView text, qsizetype& pos)
{
    const qsizetype start = pos;
    while (pos < text.size() && text[pos] != u'\r' && text[pos] != u'\n')
        ++pos;
    const QStringView line = text.sliced(start, pos - start);
    if (pos < text.size()) {
        if (text[pos] == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n')
            ++pos;
        ++pos;
    }
    return line;
}

bool hasSignature(const LanguageTables& tables)
{
    return tables.text(LanguageSection::General, 0)
               .contains(QLatin1String(LanguageFile::signature)) &&
           tables.text(LanguageSection::General, 1)
               .contains(QLatin1String(LanguageFile::authorMarker));
}

// The reading of one file, line by line.
class SectionReader {
public:
    explicit SectionReader(LanguageTables& tables) : tables(tables) {}

    // nullopt to go on with the next line; a result ends the reading.
    std::optional<Result> take(QStringView line);
    // The end of the file.
    Result finish() const;

private:
    LanguageTables& tables;
    int section = 0;
    int entry = 0;
    // The tables may hold a signature from the file read before; only this file's own counts.
    bool storedGeneral0 = false;
    bool storedGeneral1 = false;
};

std::optional<Result> SectionReader::take(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (const int header = LanguageTables::sectionOfHeader(trimmed); header != 0) {
        section = header;
        entry = 0;
        return std::nullopt;
    }
    if (trimmed.isEmpty())
        return std::nullopt;
    const qsizetype equals = line.lastIndexOf(u'=');
    if (equals < 0 || section == 0)
        return std::nullopt;

    const auto sectionId = static_cast<LanguageSection>(section);
    if (entry >= LanguageTables::size(sectionId)) {
        qCInfo(lcLanguage) << "Too many values in section"
                           << LanguageTables::sections[section - 1].header;
        return Result::overflow;
    }
    // Blanks around the value are part of it: translators pad captions on purpose.
    tables.setText(sectionId, entry, line.sliced(equals + 1).toString());
    ++entry;

    if (section == generalSection) {
        storedGeneral0 = storedGeneral0 || entry == 1;
        storedGeneral1 = storedGeneral1 || entry == 2;
        if (entry >= 2 && !hasSignature(tables)) {
            qCInfo(lcLanguage) << "Not a language file of this program: signature missing";
            return Result::badSignature;
        }
    }
    return std::nullopt;
}

Result SectionReader::finish() const
{
    if (!storedGeneral0 || !storedGeneral1 || !hasSignature(tables)) {
        qCInfo(lcLanguage) << "Not a language file of this program: no signature lines";
        return Result::badSignature;
    }
    return Result::complete;
}

Result readLines(TextLineReader& lines, LanguageTables& tables)
{
    SectionReader reader(tables);
    while (const std::optional<QString> line = lines.next()) {
        if (const std::optional<Result> stop = reader.take(*line))
            return *stop;
    }
    if (lines.overLimit()) {
        qCInfo(lcLanguage) << "Not a language file of this program: more than"
                           << LanguageFile::maxFileSize << "bytes";
        return Result::tooLarge;
    }
    if (lines.readFailed())
        return Result::readError;
    return reader.finish();
}

} // namespace

Result LanguageFile::readText(const QString& text, LanguageTables& tables)
{
    SectionReader reader(tables);
    qsizetype pos = 0;
    const QStringView all(text);
    while (pos < all.size()) {
        if (const std::optional<Result> stop = reader.take(nextLine(all, pos)))
            return *stop;
    }
    return reader.finish();
}

Result LanguageFile::readBytes(const QByteArray& bytes, LanguageTables& tables)
{
    if (bytes.size() > maxFileSize)
        return Result::tooLarge;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TextLineReader lines(buffer, maxFileSize);
    return readLines(lines, tables);
}

Result LanguageFile::read(const QString& path, LanguageTables& tables)
{
    QFile file(path);
    if (QString reason; !RegularFile::openForReading(file, &reason)) {
        qCInfo(lcLanguage) << "Could not open" << path << ":" << reason;
        return Result::notOpened;
    }
    if (file.size() > maxFileSize) {
        qCInfo(lcLanguage) << "Not a language file of this program:" << path << "holds"
                           << file.size() << "bytes";
        return Result::tooLarge;
    }
    // A device that tells no size (a pipe, /dev/zero) is stopped by the reader's own limit.
    TextLineReader lines(file, maxFileSize);
    return readLines(lines, tables);
}

} // namespace kz
