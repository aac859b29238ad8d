#include "systest/CriteriaFile.h"

#include <QFile>
#include <QLoggingCategory>

namespace kz {

namespace {

Q_LOGGING_CATEGORY(lcCriteria, "kz.systest.criteria")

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
    for (int i = 0; i < criteriaCount; ++i)
        positions[i] = static_cast<std::uint8_t>(block[i]);
    return positions;
}

CriteriaFile::Positions CriteriaFile::read(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return defaults;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcCriteria) << "Could not read" << path << ":" << file.errorString()
                              << "- using the default criteria";
        return defaults;
    }
    // Only the block at the start counts; the program overwrites in place and never shortens,
    // so a longer file may carry old bytes behind it.
    const std::optional<Positions> positions = decode(file.read(blockSize));
    if (!positions) {
        qCInfo(lcCriteria) << path
                           << "is short or fails its check byte - using the default criteria";
        return defaults;
    }
    return *positions;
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

} // namespace kz
