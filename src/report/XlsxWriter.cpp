#include "report/XlsxWriter.h"

#include "report/ReportPictures.h"
#include "settings/SettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kz {

namespace {

constexpr double pointsPerInch = 72;
constexpr double screenDpi = 96;
constexpr int maxRow = 1048575;
constexpr int maxCol = 16383;
// The height a row gets from the library's own default font; any other default is written out.
constexpr double libraryRowHeight = 15;
constexpr int smallestScale = 10;
constexpr int largestScale = 400;

QString cellName(int row, int col)
{
    return SheetRange{row, col, row, col}.address();
}

bool inSheet(int row, int col)
{
    return row >= 0 && row <= maxRow && col >= 0 && col <= maxCol;
}

QString libraryError(lxw_error code)
{
    return QString::fromUtf8(lxw_strerror(code));
}

uint8_t lineStyle(SheetLine line)
{
    switch (line) {
    case SheetLine::none:
        break;
    case SheetLine::thin:
        return LXW_BORDER_THIN;
    case SheetLine::medium:
        return LXW_BORDER_MEDIUM;
    }
    return LXW_BORDER_NONE;
}

uint8_t horizontal(HAlign align)
{
    switch (align) {
    case HAlign::general:
        break;
    case HAlign::left:
        return LXW_ALIGN_LEFT;
    case HAlign::centre:
        return LXW_ALIGN_CENTER;
    case HAlign::right:
        return LXW_ALIGN_RIGHT;
    }
    return LXW_ALIGN_NONE;
}

uint8_t vertical(VAlign align)
{
    switch (align) {
    case VAlign::top:
        return LXW_ALIGN_VERTICAL_TOP;
    case VAlign::centre:
        return LXW_ALIGN_VERTICAL_CENTER;
    case VAlign::bottom:
        break;
    case VAlign::distributed:
        return LXW_ALIGN_VERTICAL_DISTRIBUTED;
    }
    return LXW_ALIGN_VERTICAL_BOTTOM;
}

// One cell format per distinct style: a workbook holds a limited number of them, and a report
// has a few dozen styles over hundreds of cells.
class Formats {
public:
    explicit Formats(lxw_workbook* book) : book(book) {}

    lxw_format* of(const SheetStyle& style)
    {
        for (const auto& [known, format] : made) {
            if (known == style)
                return format;
        }
        lxw_format* format = workbook_add_format(book);
        describe(format, style);
        made.emplace_back(style, format);
        return format;
    }

private:
    static void describe(lxw_format* format, const SheetStyle& style)
    {
        format_set_font_name(format, style.font.name.toUtf8().constData());
        format_set_font_size(format, style.font.size);
        if (style.font.bold)
            format_set_bold(format);
        if (style.hAlign != HAlign::general)
            format_set_align(format, horizontal(style.hAlign));
        format_set_align(format, vertical(style.vAlign));
        const SheetBorders& b = style.borders;
        format_set_left(format, lineStyle(b.left));
        format_set_top(format, lineStyle(b.top));
        format_set_bottom(format, lineStyle(b.bottom));
        format_set_right(format, lineStyle(b.right));
        if (b.diagonalDown != SheetLine::none) {
            format_set_diag_type(format, LXW_DIAGONAL_BORDER_DOWN);
            format_set_diag_border(format, lineStyle(b.diagonalDown));
        }
    }

    lxw_workbook* book;
    std::vector<std::pair<SheetStyle, lxw_format*>> made;
};

// The column widths as runs that cover the whole width of a worksheet: the default width between
// the columns of their own width. The columns up to the last one in use carry the sheet's default
// style, which is how a workbook says "all cells"; the library would count a styled column as
// used, and the sheet would then claim to be 16384 columns wide.
bool writeColumns(lxw_worksheet* sheet, const ReportSheet& report, Formats& formats,
                  QString& reason)
{
    const int lastStyled = std::min(report.lastCol(), maxCol);
    lxw_format* format = formats.of(report.defaultStyle);
    auto run = [&](int first, int last, double width) {
        if (first <= lastStyled)
            worksheet_set_column(sheet, static_cast<lxw_col_t>(first),
                                 static_cast<lxw_col_t>(std::min(last, lastStyled)), width, format);
        if (last > lastStyled)
            worksheet_set_column(sheet, static_cast<lxw_col_t>(std::max(first, lastStyled + 1)),
                                 static_cast<lxw_col_t>(last), width, nullptr);
    };
    int next = 0;
    for (const auto& [col, width] : report.columnWidths) {
        if (col < next || col > maxCol) {
            reason = QStringLiteral("column %1 is outside a worksheet").arg(col + 1);
            return false;
        }
        if (col > next)
            run(next, col - 1, report.defaultColumnWidth);
        run(col, col, width);
        next = col + 1;
    }
    if (next <= maxCol)
        run(next, maxCol, report.defaultColumnWidth);
    return true;
}

bool writeRows(lxw_worksheet* sheet, const ReportSheet& report, QString& reason)
{
    if (report.defaultRowHeight != libraryRowHeight)
        worksheet_set_default_row(sheet, report.defaultRowHeight, LXW_FALSE);
    for (const auto& [row, height] : report.rowHeights) {
        if (row < 0 || row > maxRow) {
            reason = QStringLiteral("row %1 is outside a worksheet").arg(row + 1);
            return false;
        }
        worksheet_set_row(sheet, static_cast<lxw_row_t>(row), height, nullptr);
    }
    return true;
}

bool overlap(const SheetRange& a, const SheetRange& b)
{
    return a.firstRow <= b.lastRow && b.firstRow <= a.lastRow && a.firstCol <= b.lastCol &&
           b.firstCol <= a.lastCol;
}

// Merged first: merging writes blank cells over the block, and the cells' own texts and styles
// are written over those afterwards.
bool writeMerges(lxw_worksheet* sheet, const ReportSheet& report, Formats& formats, QString& reason)
{
    for (std::size_t i = 0; i < report.merges.size(); ++i) {
        const SheetRange& range = report.merges[i];
        if (!inSheet(range.firstRow, range.firstCol) || !inSheet(range.lastRow, range.lastCol)) {
            reason = QStringLiteral("merged block %1 is outside a worksheet").arg(range.address());
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (overlap(range, report.merges[j])) {
                reason = QStringLiteral("merged blocks %1 and %2 overlap")
                             .arg(report.merges[j].address(), range.address());
                return false;
            }
        }
        if (range.firstRow == range.lastRow && range.firstCol == range.lastCol)
            continue;
        lxw_format* format = formats.of(report.cellAt(range.firstRow, range.firstCol).style);
        worksheet_merge_range(sheet, static_cast<lxw_row_t>(range.firstRow),
                              static_cast<lxw_col_t>(range.firstCol),
                              static_cast<lxw_row_t>(range.lastRow),
                              static_cast<lxw_col_t>(range.lastCol), "", format);
    }
    return true;
}

// Every cell is stored as text, exactly as the report shows it: a value such as "0.520" keeps
// its digits instead of becoming a number the spreadsheet formats its own way.
bool writeCells(lxw_worksheet* sheet, const ReportSheet& report, Formats& formats, QString& reason)
{
    for (const auto& [place, cell] : report.cells) {
        const auto [row, col] = place;
        if (!inSheet(row, col)) {
            reason = QStringLiteral("cell %1 is outside a worksheet").arg(cellName(row, col));
            return false;
        }
        const bool merged = report.mergeAt(row, col).has_value();
        if (cell.text.isEmpty() && cell.style == report.defaultStyle && !merged)
            continue;
        const lxw_error code =
            worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                   cell.text.toUtf8().constData(), formats.of(cell.style));
        if (code != LXW_NO_ERROR) {
            reason = QStringLiteral("cell %1: %2").arg(cellName(row, col), libraryError(code));
            return false;
        }
    }
    return true;
}

// The scale that gives the picture its size on the sheet; the library sizes a picture by its
// pixels and its resolution.
lxw_image_options pictureOptions(const SheetPicture& picture)
{
    lxw_image_options options{};
    options.x_scale = 1;
    options.y_scale = 1;
    const std::optional<QSize> natural = ReportPictures::pngSize(picture.png);
    if (natural && picture.pixels.isValid() && !picture.pixels.isEmpty()) {
        const QSizeF dpi = ReportPictures::pngDpi(picture.png);
        options.x_scale = picture.pixels.width() * dpi.width() / (screenDpi * natural->width());
        options.y_scale = picture.pixels.height() * dpi.height() / (screenDpi * natural->height());
    }
    return options;
}

bool writePictures(lxw_worksheet* sheet, const ReportSheet& report, QString& reason)
{
    for (const SheetPicture& picture : report.pictures) {
        const QString at = cellName(picture.row, picture.col);
        if (!inSheet(picture.row, picture.col)) {
            reason = QStringLiteral("the picture at %1 is outside a worksheet").arg(at);
            return false;
        }
        lxw_image_options options = pictureOptions(picture);
        // The library reads the picture back from a temporary file of its own, so a full
        // temporary folder looks like a bad picture to it; the system's error tells them apart.
        errno = 0;
        const lxw_error code = worksheet_insert_image_buffer_opt(
            sheet, static_cast<lxw_row_t>(picture.row), static_cast<lxw_col_t>(picture.col),
            reinterpret_cast<const unsigned char*>(picture.png.constData()),
            static_cast<size_t>(picture.png.size()), &options);
        const int systemError = errno;
        if (code != LXW_NO_ERROR) {
            reason = systemError != 0
                         ? QStringLiteral("the picture at %1 could not be stored (%2)")
                               .arg(at, qt_error_string(systemError))
                         : QStringLiteral("the picture at %1 is not an image a workbook can hold")
                               .arg(at);
            return false;
        }
    }
    return true;
}

// The page's zoom is the print scale: it sets how large the sheet comes out on paper, while the
// window's zoom stays the reader's own choice.
constexpr uint8_t a4Paper = 9; // the spreadsheet's own number for A4

void writePage(lxw_worksheet* sheet, const SheetPage& page)
{
    worksheet_set_margins(sheet, page.left / pointsPerInch, page.right / pointsPerInch,
                          page.top / pointsPerInch, page.bottom / pointsPerInch);
    lxw_header_footer_options header{};
    header.margin = page.header / pointsPerInch;
    worksheet_set_header_opt(sheet, "", &header);
    lxw_header_footer_options footer{};
    footer.margin = page.footer / pointsPerInch;
    worksheet_set_footer_opt(sheet, "", &footer);
    worksheet_set_print_scale(
        sheet, static_cast<uint16_t>(std::clamp(page.zoom, smallestScale, largestScale)));
    // The form is one A4 page: named, so that a program set to Letter does not choose, and
    // fitted, so that a program whose fonts are wider than ours does not spill it onto two.
    worksheet_set_paper(sheet, a4Paper);
    worksheet_fit_to_pages(sheet, 1, 1);
}

bool fillSheet(lxw_workbook* book, const ReportSheet& report, QString& reason)
{
    const QByteArray name = report.name.toUtf8();
    const lxw_error nameCheck = workbook_validate_sheet_name(book, name.constData());
    if (nameCheck != LXW_NO_ERROR) {
        reason = QStringLiteral("the sheet name \"%1\" is not allowed (%2)")
                     .arg(report.name, libraryError(nameCheck));
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.constData());
    if (!sheet) {
        reason = QStringLiteral("there was not enough memory");
        return false;
    }
    Formats formats(book);
    writePage(sheet, report.page);
    return writeColumns(sheet, report, formats, reason) && writeRows(sheet, report, reason) &&
           writeMerges(sheet, report, formats, reason) &&
           writeCells(sheet, report, formats, reason) && writePictures(sheet, report, reason);
}

// The system's reason is added where the library's failure comes from writing a file: a full
// disk, a quota or a size limit.
QString closeFailure(lxw_error code, int systemError)
{
    QString reason;
    switch (code) {
    case LXW_ERROR_CREATING_XLSX_FILE:
        reason = QStringLiteral("the file could not be created");
        break;
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        reason = QStringLiteral("the temporary files of the workbook could not be written");
        break;
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        reason = QStringLiteral("the file could not be written to its end");
        break;
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("there was not enough memory");
    default:
        return libraryError(code);
    }
    if (systemError != 0)
        reason += QStringLiteral(" (%1)").arg(qt_error_string(systemError));
    return reason;
}

bool writeWorkbook(const ReportSheet& report, const QString& path, QString& reason)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book) {
        reason = QStringLiteral("there was not enough memory");
        return false;
    }
    if (!fillSheet(book, report, reason)) {
        lxw_workbook_free(book);
        return false;
    }
    errno = 0;
    const lxw_error code = workbook_close(book);
    const int systemError = errno;
    if (code != LXW_NO_ERROR) {
        reason = closeFailure(code, systemError);
        return false;
    }
    return true;
}

// A workbook is a zip archive and ends with the archive's directory; a write that was cut short
// without the library noticing shows here. The file is then flushed to the disk, so that the
// rename below never puts an empty file in the old report's place after a power cut.
bool checkComplete(const QString& path, QString& reason)
{
    QFile file(path);
    constexpr qint64 endRecord = 22;
    if (!file.open(QIODevice::ReadOnly) || file.size() < endRecord ||
        !file.seek(file.size() - endRecord) || !file.read(4).startsWith("PK\x05\x06")) {
        reason = QStringLiteral("the file could not be written to its end");
        return false;
    }
#ifndef Q_OS_WIN
    if (::fsync(file.handle()) != 0) {
        reason = QStringLiteral("the file could not be written to its end (%1)")
                     .arg(qt_error_string(errno));
        return false;
    }
#endif
    return true;
}

bool checkTarget(const QFileInfo& target, QString& reason)
{
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists()) {
        reason = QStringLiteral("the folder %1 does not exist")
                     .arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
        return false;
    }
    if (!folder.isDir()) {
        reason = QStringLiteral("%1 is not a folder")
                     .arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
        return false;
    }
    if (target.isDir()) {
        reason = QStringLiteral("a folder of that name is in the way");
        return false;
    }
    return true;
}

// A replaced report keeps its permissions; a new one gets the usual ones of a document, as the
// reserved name was made readable by its owner only.
void givePermissions(const QString& temporary, const QFileInfo& target)
{
    const QFileDevice::Permissions document = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadUser | QFileDevice::WriteUser |
                                              QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(temporary, target.exists() ? target.permissions() : document);
}

bool replaceTarget(const QString& from, const QString& to, QString& reason)
{
#ifdef Q_OS_WIN
    if (MoveFileExW(reinterpret_cast<LPCWSTR>(from.utf16()), reinterpret_cast<LPCWSTR>(to.utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    reason = qt_error_string(static_cast<int>(GetLastError()));
#else
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    reason = qt_error_string(errno);
#endif
    return false;
}

bool save(const ReportSheet& report, const QString& path, QString& reason)
{
    if (path.isEmpty()) {
        reason = QStringLiteral("no file name was given");
        return false;
    }
    // A link is followed, so the report it points to is the one replaced.
    const QFileInfo given(path);
    const QFileInfo target(given.isSymLink() ? given.symLinkTarget() : given.absoluteFilePath());
    if (!checkTarget(target, reason))
        return false;

    // A short name of its own: the target's name with a suffix would not fit where the target's
    // name takes all the bytes the file system allows.
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.kzsave.XXXXXX"));
    if (!temporary.open()) {
        reason =
            QStringLiteral("its folder does not take a new file (%1)").arg(temporary.errorString());
        return false;
    }
    temporary.close();
    if (!writeWorkbook(report, temporary.fileName(), reason) ||
        !checkComplete(temporary.fileName(), reason))
        return false;
    givePermissions(temporary.fileName(), target);
    if (!replaceTarget(temporary.fileName(), target.absoluteFilePath(), reason))
        return false;
    temporary.setAutoRemove(false);
    return true;
}

} // namespace

bool XlsxWriter::write(const ReportSheet& sheet, const QString& path, QString* error)
{
    QString reason;
    if (save(sheet, path, reason))
        return true;
    if (error)
        *error = SettingsFiles::saveFailure(path, reason);
    return false;
}

} // namespace kz
