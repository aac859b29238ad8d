#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

struct zip;

namespace kz {

// The zip archive of a workbook, read with bounds: the file, every part and all parts together
// have a size limit, so a damaged or hostile file costs a clear error, never the memory of the
// machine. Part names are found regardless of case, as the package format wants.
class XlsxPackage {
public:
    static constexpr qint64 maxFileSize = qint64{64} * 1024 * 1024;
    static constexpr qint64 maxPartSize = qint64{16} * 1024 * 1024;
    static constexpr qint64 maxTotalSize = qint64{64} * 1024 * 1024;
    static constexpr qint64 maxParts = 4096;

    // The archive of the file at path; nullopt with *error set (a reason, without the path)
    // when it is no readable zip archive within the limits.
    static std::optional<XlsxPackage> open(const QString& path, QString* error);

    XlsxPackage(XlsxPackage&&) noexcept;
    XlsxPackage& operator=(XlsxPackage&&) noexcept;
    ~XlsxPackage();

    bool contains(const QString& partName) const;
    // The whole part, read once and kept; nullopt with *error set when it is missing, damaged
    // or over a limit.
    std::optional<QByteArray> read(const QString& partName, QString* error);

    // The XML and relationship parts as a new archive with every part stored uncompressed: what
    // a spreadsheet import reads, every part already inside the limits, and every relationship
    // target relative and spelled as the archive spells the part.
    std::optional<QByteArray> markupArchive(QString* error);

private:
    XlsxPackage() = default;
    QString entryName(quint64 index) const;
    QByteArray withRelativeTargets(const QString& relsPart, const QByteArray& xml) const;

    struct ZipCloser {
        void operator()(zip* archive) const;
    };

    QByteArray fileBytes;
    std::unique_ptr<zip, ZipCloser> archive;
    QHash<QString, quint64> entries; // lower-case name -> index
    QHash<quint64, QByteArray> readParts;
    qint64 totalRead = 0;
};

} // namespace kz
