/*
 * Reads a workbook file whole into memory, opens it as a zip archive with libzip and indexes its
 * entry names in lower case, so parts are found regardless of case. read() fetches one part on
 * demand through its decompressor, caches it, and limits both the part's size and the total read
 * across all parts. markupArchive uses read() for every .xml and .rels part, rewrites relationship
 * targets to the archive's own spelling of part names, and writes those parts into a new
 * uncompressed zip in memory, whose bytes it returns. The archive reads from fileBytes, so those
 * bytes stay in the package as long as the archive does.
 */
#include "report/XlsxPackage.h"
#include "settings/RegularFile.h"

#include "report/XlsxParts.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace kz {

namespace {

QString zipErrorText(zip_error_t* error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// Whole mebibytes, truncated: a limit of 3 MiB plus one byte prints as 3 MiB.
QString megabytes(qint64 bytes)
{
    return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
}

// The file's bytes, when it is a regular file within the size limit: a device or a pipe would
// never end, and opening a pipe for reading can wait for ever.
std::optional<QByteArray> readFileBytes(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QStringLiteral("the file does not exist");
        return std::nullopt;
    }
    if (!info.isFile()) {
        *error = QStringLiteral("it is not a file");
        return std::nullopt;
    }
    if (info.size() == 0) {
        *error = QStringLiteral("the file is empty");
        return std::nullopt;
    }
    if (info.size() > XlsxPackage::maxFileSize) {
        *error = QStringLiteral("it is larger than %1").arg(megabytes(XlsxPackage::maxFileSize));
        return std::nullopt;
    }
    QFile file(path);
    if (!RegularFile::openForReading(file, error))
        return std::nullopt;
    // Reading one byte past the limit catches a file that grew after its size was checked.
    QByteArray bytes = file.read(XlsxPackage::maxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return std::nullopt;
    }
    if (bytes.size() > XlsxPackage::maxFileSize) {
        *error = QStringLiteral("it is larger than %1").arg(megabytes(XlsxPackage::maxFileSize));
        return std::nullopt;
    }
    return bytes;
}

enum class EntryRead { ok, tooLarge, damaged };

// Reads one entry through its decompressor, never more than the limit: the sizes an archive
// states for its entries are not trusted.
EntryRead readEntry(zip_t* archive, quint64 index, qint64 limit, QByteArray& bytes, QString& reason)
{
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) {
        reason = zipErrorText(zip_get_error(archive));
        return EntryRead::damaged;
    }
    EntryRead result = EntryRead::ok;
    char chunk[64 * 1024];
    for (;;) {
        const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
        if (got < 0) {
            reason = zipErrorText(zip_file_get_error(file));
            result = EntryRead::damaged;
            break;
        }
        if (got == 0)
            break;
        // Checked before appending, so the bytes never pass the limit. Example: with a limit of
        // 100000 and full chunks, 65536 bytes are appended and the next chunk, making 131072,
        // stops the read as too large.
        if (bytes.size() + got > limit) {
            result = EntryRead::tooLarge;
            break;
        }
        bytes.append(chunk, static_cast<qsizetype>(got));
    }
    // Closed on every path, whether the read ended, failed or hit the limit.
    zip_fclose(file);
    return result;
}

// Expects a name already lower-cased, as the entry keys are.
bool isMarkupPart(const QString& lowerName)
{
    return lowerName.endsWith(u".xml") || lowerName.endsWith(u".rels");
}

// The bytes of an archive written into a memory source.
std::optional<QByteArray> sourceBytes(zip_source_t* source, QString* error)
{
    if (zip_source_open(source) < 0) {
        *error = zipErrorText(zip_source_error(source));
        return std::nullopt;
    }
    QByteArray bytes;
    char chunk[64 * 1024];
    zip_int64_t got = 0;
    // Stops at the end of the data (0) or at an error (negative); the source is closed in both
    // cases.
    while ((got = zip_source_read(source, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, static_cast<qsizetype>(got));
    const bool failed = got < 0;
    if (failed)
        *error = zipErrorText(zip_source_error(source));
    zip_source_close(source);
    return failed ? std::nullopt : std::optional<QByteArray>(std::move(bytes));
}

// Adds the parts uncompressed: the copy lives in memory for one import only.
bool addStoredParts(zip_t* copy, const std::vector<std::pair<QByteArray, QByteArray>>& parts)
{
    for (const auto& [name, bytes] : parts) {
        // With freep 0 the source does not free the bytes, which stay owned by parts;
        // markupArchive keeps them alive until zip_close has written them.
        zip_source_t* part =
            zip_source_buffer(copy, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        if (!part)
            return false;
        const zip_int64_t index = zip_file_add(copy, name.constData(), part, ZIP_FL_ENC_UTF_8);
        // The archive did not take the source when the add failed, so it is freed here; on success
        // the archive owns it.
        if (index < 0) {
            zip_source_free(part);
            return false;
        }
        zip_set_file_compression(copy, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    return true;
}

} // namespace

// zip_discard releases the archive without writing anything back.
void XlsxPackage::ZipCloser::operator()(zip* archive) const
{
    zip_discard(archive);
}

XlsxPackage::XlsxPackage(XlsxPackage&&) noexcept = default;
XlsxPackage& XlsxPackage::operator=(XlsxPackage&&) noexcept = default;
XlsxPackage::~XlsxPackage() = default;

std::optional<XlsxPackage> XlsxPackage::open(const QString& path, QString* error)
{
    std::optional<QByteArray> bytes = readFileBytes(path, error);
    if (!bytes)
        return std::nullopt;
    XlsxPackage package;
    package.fileBytes = std::move(*bytes);

    zip_error_t zipError;
    zip_error_init(&zipError);
    // The source points into fileBytes, so those bytes must outlive the archive, which is why they
    // are moved into the package first.
    zip_source_t* source =
        zip_source_buffer_create(package.fileBytes.constData(),
                                 static_cast<zip_uint64_t>(package.fileBytes.size()), 0, &zipError);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &zipError) : nullptr;
    if (!archive) {
        *error = QStringLiteral("it is not a workbook (no zip archive: %1)")
                     .arg(zipErrorText(&zipError));
        // On success the archive owns the source; only when opening failed does the source still
        // belong to this function.
        if (source)
            zip_source_free(source);
        zip_error_fini(&zipError);
        return std::nullopt;
    }
    zip_error_fini(&zipError);
    package.archive.reset(archive);

    // A negative count, from a failed query, leaves the loop without running, giving a package
    // with no entries.
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count > maxParts) {
        *error = QStringLiteral("it has more than %1 parts").arg(maxParts);
        return std::nullopt;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        // Entries whose name cannot be read are skipped; two names differing only in case keep the
        // index of the later one.
        if (name)
            package.entries.insert(QString::fromUtf8(name).toLower(), static_cast<quint64>(i));
    }
    return package;
}

bool XlsxPackage::contains(const QString& partName) const
{
    return entries.contains(partName.toLower());
}

std::optional<QByteArray> XlsxPackage::read(const QString& partName, QString* error)
{
    const auto entry = entries.constFind(partName.toLower());
    if (entry == entries.constEnd()) {
        *error = QStringLiteral("the part %1 is missing").arg(partName);
        return std::nullopt;
    }
    // The cache is keyed by entry index, so a part read twice is returned from memory and counted
    // only once toward the total.
    const auto kept = readParts.constFind(*entry);
    if (kept != readParts.constEnd())
        return *kept;
    // The limit is the smaller of the per-part bound and what remains of the total; the error text
    // then names whichever bound applied. Say 90 of a 100 total has been read and a part may hold
    // 20: the limit is 10, so an oversized part is reported against the total.
    const qint64 limit = std::min(maxPartSize, maxTotalSize - totalRead);
    QByteArray bytes;
    QString reason;
    switch (readEntry(archive.get(), *entry, limit, bytes, reason)) {
    case EntryRead::ok:
        break;
    case EntryRead::tooLarge:
        *error = limit < maxPartSize ? QStringLiteral("its parts are larger than %1 together")
                                           .arg(megabytes(maxTotalSize))
                                     : QStringLiteral("the part %1 is larger than %2")
                                           .arg(partName, megabytes(maxPartSize));
        return std::nullopt;
    case EntryRead::damaged:
        *error = QStringLiteral("the part %1 is damaged: %2").arg(partName, reason);
        return std::nullopt;
    }
    totalRead += bytes.size();
    readParts.insert(*entry, bytes);
    return bytes;
}

QString XlsxPackage::entryName(quint64 index) const
{
    const char* name = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

QByteArray XlsxPackage::withRelativeTargets(const QString& relsPart, const QByteArray& xml) const
{
    const QString source = XlsxParts::sourceOfRelationships(relsPart);
    QString ignored;
    std::optional<std::vector<XlsxParts::Relationship>> list =
        XlsxParts::relationships(xml, source, &ignored);
    if (!list)
        return xml; // the import reports the damage itself
    for (XlsxParts::Relationship& r : *list) {
        // Part names are matched regardless of case; the import matches them exactly.
        const auto entry = entries.constFind(r.target.toLower());
        // External targets keep their text; internal ones found in the index take the entry's
        // exact spelling, and targets not found stay as they were.
        if (!r.external && entry != entries.constEnd())
            r.target = entryName(*entry);
    }
    return XlsxParts::relativeRelationships(*list, source);
}

std::optional<QByteArray> XlsxPackage::markupArchive(QString* error)
{
    std::vector<std::pair<QByteArray, QByteArray>> parts; // name, bytes
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        if (!isMarkupPart(it.key()))
            continue;
        // The key is lower-cased, so the archive's own spelling is fetched for reading and for
        // naming the copied part.
        const QString name = entryName(it.value());
        // Every markup part counts toward the total read limit, and the first part that fails ends
        // the whole copy with its error.
        std::optional<QByteArray> bytes = read(name, error);
        if (!bytes)
            return std::nullopt;
        if (it.key().endsWith(u".rels"))
            *bytes = withRelativeTargets(name, *bytes);
        parts.emplace_back(name.toUtf8(), std::move(*bytes));
    }

    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, nullptr);
    zip_t* copy = target ? zip_open_from_source(target, ZIP_TRUNCATE, nullptr) : nullptr;
    if (!copy) {
        *error = QStringLiteral("the parts cannot be copied");
        if (target)
            zip_source_free(target);
        return std::nullopt;
    }
    // The memory source must outlive the archive written into it, so that its bytes can be
    // taken: the archive owns one reference, this function another.
    zip_source_keep(target);
    // On failure zip_discard drops the archive's reference and zip_source_free this function's, so
    // the memory source is released either way.
    if (!addStoredParts(copy, parts) || zip_close(copy) < 0) {
        *error =
            QStringLiteral("the parts cannot be copied: %1").arg(zipErrorText(zip_get_error(copy)));
        zip_discard(copy);
        zip_source_free(target);
        return std::nullopt;
    }
    // After zip_close the archive's reference is gone, and the one kept above lets the written
    // bytes be read before the last free.
    std::optional<QByteArray> bytes = sourceBytes(target, error);
    zip_source_free(target);
    return bytes;
}

} // namespace kz
