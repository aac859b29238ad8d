#include "lang/LanguageFile.h"

#include "lang/LanguageTables.h"

#include "LogCategories.h"
#include <QFile>
#include <QStringDecoder>

namespace kz {

namespace {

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

} // namespace

QString LanguageFile::decode(const QByteArray& bytes)
{
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;

    QStringDecoder gb18030("GB18030", QStringDecoder::Flag::Stateless);
    if (gb18030.isValid())
        return gb18030.decode(data);
    // Without the code page the UTF-8 reading, with its replacement characters, is the best left.
    qCWarning(lcLanguage) << "GB18030 is not available; reading invalid UTF-8 as it is";
    return text;
}

LanguageFile::Result LanguageFile::readText(const QString& text, LanguageTables& tables)
{
    int section = 0;
    int entry = 0;
    qsizetype pos = 0;
    const QStringView all(text);
    while (pos < all.size()) {
        const QStringView line = nextLine(all, pos);
        const QStringView trimmed = line.trimmed();

        if (const int header = LanguageTables::sectionOfHeader(trimmed); header != 0) {
            section = header;
            entry = 0;
            continue;
        }
        if (trimmed.isEmpty())
            continue;
        const qsizetype equals = line.lastIndexOf(u'=');
        if (equals < 0)
            continue;
        if (section == 0)
            continue;

        const auto sectionId = static_cast<LanguageSection>(section);
        if (entry >= LanguageTables::size(sectionId)) {
            qCInfo(lcLanguage) << "Too many values in section"
                               << LanguageTables::sections[section - 1].header;
            return Result::overflow;
        }
        // Blanks around the value are part of it: translators pad captions on purpose.
        tables.setText(sectionId, entry, line.sliced(equals + 1).toString());
        ++entry;

        if (section == generalSection && entry >= 2 && !hasSignature(tables)) {
            qCInfo(lcLanguage) << "Not a language file of this program: signature missing";
            return Result::badSignature;
        }
    }
    return Result::complete;
}

LanguageFile::Result LanguageFile::readBytes(const QByteArray& bytes, LanguageTables& tables)
{
    return readText(decode(bytes), tables);
}

LanguageFile::Result LanguageFile::read(const QString& path, LanguageTables& tables)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCInfo(lcLanguage) << "Could not open" << path << ":" << file.errorString();
        return Result::notOpened;
    }
    return readBytes(file.readAll(), tables);
}

} // namespace kz
