#pragma once

#include "report/ReportSheet.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>

#include <vector>

namespace kz {

// The pictures of a printed page, within bounded time and memory. Their sizes come from the
// anchors or the files' headers, without decoding a pixel; each picture is then decoded once,
// however often it is anchored, and at no more pixels than it is drawn with.
//
// A picture over the pixel budget is not decoded at all: the page shows a plain box in its place.
// The rest of the report, the texts the customer signs above all, prints as it is, where refusing
// the whole workbook would leave the engineer with no report to print.
class PagePictures {
public:
    // A picture of more pixels than this is no photo of an installation (a 12-megapixel camera's
    // is 4000 x 3000) but a file made to cost memory: 64 MiB at four bytes a pixel.
    static constexpr qint64 maxPicturePixels = qint64{4096} * 4096;
    // All the pictures of one page together: decoding takes about 10 to 30 ns a pixel here, so
    // the page's pictures cost well under a second.
    static constexpr qint64 maxPagePixels = 2 * maxPicturePixels;
    // Pictures print no sharper past 300 dots per inch: a 1200-dpi printer or PDF gets them at
    // 300, a sixteenth of the pixels.
    static constexpr double maxDotsPerInch = 300;
    // How often over all the pictures together may cover the printed area. Drawing a picture
    // costs time by the area it covers, however few its own pixels, and a picture under others
    // is hidden anyway; a report's pictures cover a small part of it once.
    static constexpr double maxPageCover = 4;

    struct Placed {
        int row = 0;
        int col = 0;
        QSizeF size;      // points at 100 %
        QByteArray bytes; // the file
        QSize pixels;     // as the file's header gives them
    };

    // The pictures whose size can be told, those on a cell before rowLimit and colLimit.
    static std::vector<Placed> place(const std::vector<SheetPicture>& pictures, int rowLimit,
                                     int colLimit);

    // How a placed picture is drawn: the device pixels it covers (at no more than
    // maxDotsPerInch), and the part of the printed area it covers (1: all of it).
    struct Drawn {
        QSize pixels;
        double cover = 0;
    };

    // One image for each placed picture, decoded at no more than the pixels it is drawn with
    // (`drawn`, one for each): copies of one file share one decoded image, at the largest size
    // any of them needs. A null image where a picture is over a budget or cannot be decoded.
    static std::vector<QImage> decode(const std::vector<Placed>& placed,
                                      const std::vector<Drawn>& drawn);
};

} // namespace kz
