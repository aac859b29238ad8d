/*
 * Sizes a sheet's pictures from their file headers, then decodes them under pixel and cover
 * budgets. place keeps the pictures anchored within the limits whose header gives a size, and
 * turns their size into points. decode takes one Drawn for each placed picture and groups the
 * anchors that share one byte buffer. It decodes each group once, at the largest size drawn, and
 * returns the images in the order of `placed`.
 */
#include "report/PagePictures.h"

#include "report/SheetUnits.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <map>

namespace kz {

namespace {

// The pixels the picture's header gives; invalid when it cannot be told without decoding.
QSize headerSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // A zero or negative size counts as unknown, and place drops such a picture.
    return size.width() > 0 && size.height() > 0 ? size : QSize();
}

QImage decodeAt(const QByteArray& bytes, QSize source, QSize wanted)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    // Each side is clamped to 1..source, so a picture is never scaled up and a wanted size of zero
    // still gives one pixel. Example: source 4000 x 3000 and wanted 8000 x 0 give 4000 x 1.
    const QSize size(std::clamp(wanted.width(), 1, source.width()),
                     std::clamp(wanted.height(), 1, source.height()));
    // The scaled size is set only when it differs from the header size; otherwise the reader
    // decodes at full size.
    if (size != source)
        reader.setScaledSize(size);
    return reader.read();
}

} // namespace

std::vector<PagePictures::Placed> PagePictures::place(const std::vector<SheetPicture>& pictures,
                                                      int rowLimit, int colLimit)
{
    std::vector<Placed> placed;
    for (const SheetPicture& p : pictures) {
        if (p.row < 0 || p.col < 0 || p.row >= rowLimit || p.col >= colLimit)
            continue;
        const QSize pixels = headerSize(p.png);
        if (pixels.isEmpty())
            continue;
        // The anchor's own pixel size is used when it has one; otherwise the header's size is
        // used.
        const QSize natural = p.pixels.isEmpty() ? pixels : p.pixels;
        placed.push_back(
            {p.row, p.col, QSizeF(natural) * SheetUnits::pointsPerPixel, p.png, pixels});
    }
    return placed;
}

std::vector<QImage> PagePictures::decode(const std::vector<Placed>& placed,
                                         const std::vector<Drawn>& drawn)
{
    // Copies of one picture share their bytes; each file is one group, in the order of its first
    // anchor, wanted at the largest size any of its anchors draws it. Anchors past the cover
    // budget belong to none.
    struct Group {
        std::size_t first = 0;
        QSize wanted;
        QImage image;
    };
    constexpr std::size_t none = SIZE_MAX;
    std::vector<Group> groups;
    std::map<const char*, std::size_t> groupOf;
    std::vector<std::size_t> member(placed.size(), none);
    double covered = 0;
    // Only indices that both vectors hold are taken; any extra placed pictures stay in no group.
    for (std::size_t i = 0; i < placed.size() && i < drawn.size(); ++i) {
        const double cover = std::max(0.0, drawn[i].cover);
        // An anchor that would push the running cover past maxPageCover is skipped, but later,
        // smaller ones may still fit. Example: covers of 3, 2 and 1 keep the 3, skip the 2 (5 > 4)
        // and keep the 1 (total 4).
        if (covered + cover > maxPageCover)
            continue;
        covered += cover;
        // The key is the data pointer. Implicitly shared copies of one QByteArray group together,
        // while equal bytes held in separate buffers form separate groups.
        const auto [it, added] = groupOf.try_emplace(placed[i].bytes.constData(), groups.size());
        if (added)
            groups.push_back({i, QSize(0, 0), {}});
        Group& group = groups[it->second];
        group.wanted = group.wanted.expandedTo(drawn[i].pixels);
        member[i] = it->second;
    }

    qint64 spent = 0;
    for (Group& group : groups) {
        const Placed& picture = placed[group.first];
        const qint64 pixels = qint64{picture.pixels.width()} * picture.pixels.height();
        // The budgets count the header's pixels, not the wanted size. A group that is skipped
        // takes nothing from the page budget, so later, smaller groups may still be decoded.
        if (pixels > maxPicturePixels || spent + pixels > maxPagePixels)
            continue;
        spent += pixels;
        group.image = decodeAt(picture.bytes, picture.pixels, group.wanted);
    }

    std::vector<QImage> images;
    images.reserve(placed.size());
    // Anchors of a skipped or undecodable group, and anchors in no group, get a null image.
    for (const std::size_t group : member)
        images.push_back(group == none ? QImage() : groups[group].image);
    return images;
}

} // namespace kz
