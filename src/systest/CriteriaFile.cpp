#include "systest/CriteriaFile.h"
#include "settings/RegularFile.h"

#include "settings/SettingsFiles.h"

#include "LogCategories.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace kz {

namespace {

// Why a block that decode() refuses is refused, for a reader who must say so.
QString rejection(const QByteArray& block)
{
    if (block.size() < CriteriaFile::blockSize)
        return QStringLiteral("it holds %1 bytes, not %2")
            .arg(block.size())
            .arg(CriteriaFile::blockSize);
    if (CriteriaFile::checkByte(block) !=
        static_cast<std::uint8_t>(block[CriteriaFile::checkByteIndex]))
        return QStringLiteral("its check byte does not match");
    for (int k = 0; k < CriteriaFile::criteriaCount; ++k) {
        const auto position = static_cast<std::uint8_t>(block[k]);
        if (position >= CriteriaFile::listLength)
            return QStringLiteral("criterion %1 is at list position %2, beyond its list of %3")
                .arg(k)
                .arg(position)
                .arg(CriteriaFile::listLength);
    }
    return QString();
}

} // namespace

std::uint8_t CriteriaFile::checkByte(const QByteArray& block)
{
    // A short block is the caller's mistake, but it must never read past the data.
    const qsizetype count = qMin<qsizetype>(block.size(), checkByteIndex);
    std::uint8_t check = 255;
    for (qsizetype i = 0; i < count; ++i)
        check ^= static_cast<std::uint8_t>(block[i]);
    return check;
}

std::optional<CriteriaFile::Positions> CriteriaFile::decode(const QByteArray& block)
{
    if (block.size() < blockSize)
        return std::nullopt;
    if (checkByte(block) != static_cast<std::uint8_t>(block[checkByteIndex]))
        return std::nullopt;
    Positions positions{};
    for (int i = 0; i < criteriaCount; ++i) {
        positions[i] = static_cast<std::uint8_t>(block[i]);
        // A hand-made block can pass the check with a position the lists do not hold; taken
        // as it is, its selector would show nothing and its threshold or delay would drop to 0.
        if (positions[i] >= listLength)
            return std::nullopt;
    }
    return positions;
}

CriteriaFile::Positions CriteriaFile::read(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return defaults;
    if (QString reason; !RegularFile::openForReading(file, &reason)) {
        qCWarning(lcCriteria) << "Could not read" << path << ":" << reason
                              << "- using the default criteria";
        return defaults;
    }
    // Only the block at the start counts: a file saved in place over a longer one carries old
    // bytes behind it.
    const std::optional<Positions> positions = decode(file.read(blockSize));
    if (!positions) {
        qCInfo(lcCriteria) << path
                           << "is short, fails its check byte or holds a position beyond the "
                              "lists - using the default criteria";
        return defaults;
    }
    return *positions;
}

std::optional<CriteriaFile::Positions> CriteriaFile::readStrict(const QString& path, QString* error)
{
    const auto refuse = [&](const QString& reason) -> std::optional<Positions> {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
        return std::nullopt;
    };
    if (QFileInfo(path).isDir())
        return refuse(QStringLiteral("it is a folder"));
    QFile file(path);
    if (QString reason; !RegularFile::openForReading(file, &reason))
        return refuse(reason);
    const QByteArray block = file.read(blockSize);
    if (file.error() != QFileDevice::NoError)
        return refuse(file.errorString());
    if (const std::optional<Positions> positions = decode(block))
        return positions;
    return refuse(rejection(block));
}

QByteArray CriteriaFile::encode(const Positions& positions,
                                const std::function<std::uint8_t(int)>& filler)
{
    QByteArray block(blockSize, '\0');
    for (int i = 0; i < blockSize; ++i) {
        if (i < criteriaCount)
            block[i] = static_cast<char>(positions[i]);
        else if (i != checkByteIndex)
            block[i] = static_cast<char>(filler(i));
    }
    block[checkByteIndex] = static_cast<char>(checkByte(block));
    return block;
}

bool CriteriaFile::write(const QString& path, const Positions& positions, QString* error)
{
    QString reason;
    for (int k = 0; k < criteriaCount && reason.isEmpty(); ++k) {
        if (positions[k] >= listLength)
            reason = QStringLiteral("criterion %1 is at list position %2, beyond its list of %3")
                         .arg(k)
                         .arg(positions[k])
                         .arg(listLength);
    }

    // Replacing the file by renaming is not stopped by a read-only attribute; an administrator
    // who protected the file means it to stay as it is.
    const QFileInfo existing(path);
    if (reason.isEmpty() && existing.isFile() &&
        (!existing.isWritable() ||
         !(existing.permissions() &
           (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther))))
        reason = QStringLiteral("the file is write-protected");

    if (reason.isEmpty()) {
        const QByteArray block = encode(positions, [](int) {
            return static_cast<std::uint8_t>(
                qRound(QRandomGenerator::global()->generateDouble() * 255));
        });
        return SettingsFiles::writeFile(path, block, error);
    }

    const QString message = SettingsFiles::saveFailure(path, reason);
    qCWarning(lcCriteria).noquote() << message;
    if (error)
        *error = message;
    return false;
}

} // namespace kz
