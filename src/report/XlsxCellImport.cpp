/*
 * Imports one worksheet of an xlsx workbook held in memory through orcus's import interfaces and
 * turns it into ImportedCells. As orcus parses, it calls the Factory's getters and the sinks'
 * setters: StringTable gathers shared strings, StyleTable gathers fonts, borders, number formats
 * and cell formats, GlobalSettings keeps the date origin, and SheetSink stores raw cells, merges,
 * widths and heights for the sheet whose name matches, while a second, inactive SheetSink takes
 * every other sheet and keeps nothing. Numbers stay raw until Factory::result runs after the whole
 * read, so that each cell's style and date test use the complete tables. Limits are enforced by
 * throwing ImportLimit, which read catches with any other exception and reports through *error.
 */
#include "report/XlsxCellImport.h"

#include <QDateTime>
#include <QHash>

#include <orcus/exception.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kz {

namespace {

namespace ss = orcus::spreadsheet;

// The grid bounds that every row and column index and every parsed address is checked against;
// get_sheet_size reports them to orcus.
constexpr int sheetRows = 1048576;
constexpr int sheetCols = 16384;

// Thrown from inside the import to stop it at once when a sheet grows past a limit.
struct ImportLimit : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every string the import stores passes through here, from orcus's UTF-8 views into QString.
QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The shared string table; rich text arrives in segments, of which the text is kept.
class StringTable final : public ss::iface::import_shared_strings {
public:
    // append always adds a new entry and returns its index; only add looks for an equal string,
    // and only strings stored by add enter lookup, so an appended string added again later gets a
    // second entry.
    std::size_t append(std::string_view s) override
    {
        strings.push_back(text(s));
        return strings.size() - 1;
    }
    // Returns the index of an earlier added equal string when there is one, so repeated strings
    // share one entry.
    std::size_t add(std::string_view s) override
    {
        QString value = text(s);
        const auto found = lookup.constFind(value);
        if (found != lookup.constEnd())
            return *found;
        strings.push_back(value);
        lookup.insert(value, strings.size() - 1);
        return strings.size() - 1;
    }
    void set_segment_font(std::size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                                ss::color_elem_t) override
    {
    }
    void append_segment(std::string_view s) override { segments += text(s); }
    // The segments of one rich string were concatenated by append_segment; the joined text becomes
    // one entry and the buffer is cleared for the next string, while all segment formatting is
    // dropped.
    std::size_t commit_segments() override
    {
        strings.push_back(segments);
        segments.clear();
        return strings.size() - 1;
    }

    // An index past the table gives an empty string instead of failing, so a cell with a bad
    // string index still becomes a cell with an empty text.
    QString at(std::size_t index) const
    {
        return index < strings.size() ? strings[index] : QString();
    }

private:
    std::vector<QString> strings;
    QHash<QString, std::size_t> lookup;
    QString segments;
};

// Name and size are optional so that style() can tell a value the font never set from one it did,
// and fall back to the first font only for the missing ones.
struct FontEntry {
    std::optional<QString> name;
    std::optional<double> size;
    bool bold = false;
};

// Indices into the fonts and borders lists and a number format id, as the cell format named them;
// unset parts stay 0 and the alignments stay general and bottom.
struct XfEntry {
    std::size_t font = 0;
    std::size_t border = 0;
    std::size_t numberFormat = 0;
    HAlign hAlign = HAlign::general;
    VAlign vAlign = VAlign::bottom;
};

// Maps the workbook's many border styles onto three printed weights; medium, thick and double
// styles all become medium.
SheetLine lineOf(ss::border_style_t style)
{
    switch (style) {
    case ss::border_style_t::unknown:
    case ss::border_style_t::none:
        return SheetLine::none;
    case ss::border_style_t::medium:
    case ss::border_style_t::medium_dashed:
    case ss::border_style_t::medium_dash_dot:
    case ss::border_style_t::medium_dash_dot_dot:
    case ss::border_style_t::slant_dash_dot:
    case ss::border_style_t::thick:
    case ss::border_style_t::double_border:
    case ss::border_style_t::double_thin:
        return SheetLine::medium;
    default:
        return SheetLine::thin; // hair, dotted, dashed and the like: a light line
    }
}

// Justified and filled text prints as left-aligned, distributed as centred; general and any other
// value stay general.
HAlign hAlignOf(ss::hor_alignment_t align)
{
    switch (align) {
    case ss::hor_alignment_t::left:
    case ss::hor_alignment_t::justified:
    case ss::hor_alignment_t::filled:
        return HAlign::left;
    case ss::hor_alignment_t::center:
    case ss::hor_alignment_t::distributed:
        return HAlign::centre;
    case ss::hor_alignment_t::right:
        return HAlign::right;
    default:
        return HAlign::general;
    }
}

// Justified and distributed both map to distributed; top and middle keep their place, and
// everything else prints at the bottom.
VAlign vAlignOf(ss::ver_alignment_t align)
{
    switch (align) {
    case ss::ver_alignment_t::top:
        return VAlign::top;
    case ss::ver_alignment_t::middle:
        return VAlign::centre;
    case ss::ver_alignment_t::justified:
    case ss::ver_alignment_t::distributed:
        return VAlign::distributed;
    default:
        return VAlign::bottom;
    }
}

// Fonts, borders, number formats and the cell formats that combine them. Fills, protection,
// the formats of named styles and of conditional formats are not printed and not kept.
class StyleTable final : public ss::iface::import_styles {
public:
    // Each kind of entry is built in one pending field by its setters and pushed by its commit_*
    // call, which returns the entry's index; later calls such as set_xf_font refer to those
    // indices. Kinds that are not kept still count their commits, so the indices orcus receives
    // stay consecutive.
    void set_font_count(std::size_t) override {}
    void set_font_bold(bool b) override { font.bold = b; }
    void set_font_italic(bool) override {}
    void set_font_name(std::string_view s) override { font.name = text(s); }
    void set_font_size(double point) override
    {
        // A size that is not finite, not positive or above 409 is dropped and stays unset, so
        // style() falls back to the first font's size or to 11.
        if (std::isfinite(point) && point > 0 && point <= 409)
            font.size = point;
    }
    void set_font_underline(ss::underline_t) override {}
    void set_font_underline_width(ss::underline_width_t) override {}
    void set_font_underline_mode(ss::underline_mode_t) override {}
    void set_font_underline_type(ss::underline_type_t) override {}
    void set_font_underline_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                                  ss::color_elem_t) override
    {
    }
    void set_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                        ss::color_elem_t) override
    {
    }
    void set_strikethrough_style(ss::strikethrough_style_t) override {}
    void set_strikethrough_type(ss::strikethrough_type_t) override {}
    void set_strikethrough_width(ss::strikethrough_width_t) override {}
    void set_strikethrough_text(ss::strikethrough_text_t) override {}
    std::size_t commit_font() override { return commit(fonts, font); }

    void set_fill_count(std::size_t) override {}
    void set_fill_pattern_type(ss::fill_pattern_t) override {}
    void set_fill_fg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                           ss::color_elem_t) override
    {
    }
    void set_fill_bg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                           ss::color_elem_t) override
    {
    }
    // Nothing of a fill is kept, but the counter returns 0, 1, 2 and so on exactly as if each fill
    // were stored.
    std::size_t commit_fill() override { return fills++; }

    void set_border_count(std::size_t) override {}
    void set_border_style(ss::border_direction_t dir, ss::border_style_t style) override;
    void set_border_color(ss::border_direction_t, ss::color_elem_t, ss::color_elem_t,
                          ss::color_elem_t, ss::color_elem_t) override
    {
    }
    void set_border_width(ss::border_direction_t, double, orcus::length_unit_t) override {}
    std::size_t commit_border() override { return commit(borders, border); }

    void set_cell_hidden(bool) override {}
    void set_cell_locked(bool) override {}
    void set_cell_print_content(bool) override {}
    void set_cell_formula_hidden(bool) override {}
    std::size_t commit_cell_protection() override { return protections++; }

    void set_number_format_count(std::size_t) override {}
    void set_number_format_identifier(std::size_t id) override { numberFormat.first = id; }
    void set_number_format_code(std::string_view s) override { numberFormat.second = text(s); }
    std::size_t commit_number_format() override;

    void set_cell_xf_count(std::size_t) override {}
    void set_cell_style_xf_count(std::size_t) override {}
    void set_dxf_count(std::size_t) override {}
    void set_xf_font(std::size_t index) override { xf.font = index; }
    void set_xf_fill(std::size_t) override {}
    void set_xf_border(std::size_t index) override { xf.border = index; }
    void set_xf_protection(std::size_t) override {}
    void set_xf_number_format(std::size_t index) override { xf.numberFormat = index; }
    void set_xf_style_xf(std::size_t) override {}
    void set_xf_apply_alignment(bool) override {}
    void set_xf_horizontal_alignment(ss::hor_alignment_t align) override
    {
        xf.hAlign = hAlignOf(align);
    }
    void set_xf_vertical_alignment(ss::ver_alignment_t align) override
    {
        xf.vAlign = vAlignOf(align);
    }
    std::size_t commit_cell_xf() override { return commit(cellXfs, xf); }
    // Named-style and conditional formats share the pending xf with cell formats; resetting it
    // here keeps their settings from leaking into the next cell format, while the counters still
    // return the indices orcus expects.
    std::size_t commit_cell_style_xf() override { return discard(xf, styleXfs); }
    std::size_t commit_dxf() override { return discard(xf, dxfs); }

    void set_cell_style_count(std::size_t) override {}
    void set_cell_style_name(std::string_view) override {}
    void set_cell_style_xf(std::size_t) override {}
    void set_cell_style_builtin(std::size_t) override {}
    void set_cell_style_parent_name(std::string_view) override {}
    std::size_t commit_cell_style() override { return cellStyles++; }

    SheetStyle style(std::optional<std::size_t> xfIndex) const;
    // The number format of a cell format, and the code of a format the workbook defines (empty
    // for a built-in one).
    std::size_t numberFormatId(std::size_t xfIndex) const;
    QString numberFormatCode(std::size_t id) const { return numberFormatCodes.value(id); }

private:
    // Copies the pending entry into the list, then resets it to its defaults so that a setting of
    // one entry is never carried into the next; the returned index is the new entry's position.
    template <typename T> static std::size_t commit(std::vector<T>& list, T& entry)
    {
        list.push_back(entry);
        entry = T{};
        return list.size() - 1;
    }
    static std::size_t discard(XfEntry& entry, std::size_t& count)
    {
        entry = XfEntry{};
        return count++;
    }

    FontEntry font;
    SheetBorders border;
    XfEntry xf;
    std::pair<std::size_t, QString> numberFormat;
    std::vector<FontEntry> fonts;
    std::vector<SheetBorders> borders;
    std::vector<XfEntry> cellXfs;
    QHash<std::size_t, QString> numberFormatCodes;
    std::size_t fills = 0, protections = 0, styleXfs = 0, dxfs = 0, cellStyles = 0;
    std::size_t numberFormats = 0;
};

void StyleTable::set_border_style(ss::border_direction_t dir, ss::border_style_t style)
{
    const SheetLine line = lineOf(style);
    switch (dir) {
    case ss::border_direction_t::left:
        border.left = line;
        break;
    case ss::border_direction_t::top:
        border.top = line;
        break;
    case ss::border_direction_t::bottom:
        border.bottom = line;
        break;
    case ss::border_direction_t::right:
        border.right = line;
        break;
    case ss::border_direction_t::diagonal_tl_br:
        border.diagonalDown = line;
        break;
    default:
        break; // the rising diagonal is not drawn by the report
    }
}

// Maps the format's id to its code; a later format with the same id replaces the earlier code. The
// pending pair is reset before the next format starts.
std::size_t StyleTable::commit_number_format()
{
    numberFormatCodes.insert(numberFormat.first, numberFormat.second);
    numberFormat = {};
    return numberFormats++;
}

// A cell format index past the list gives id 0, the same as a cell with no format.
std::size_t StyleTable::numberFormatId(std::size_t xfIndex) const
{
    return xfIndex < cellXfs.size() ? cellXfs[xfIndex].numberFormat : 0;
}

SheetStyle StyleTable::style(std::optional<std::size_t> xfIndex) const
{
    // Missing parts fall back to the first font, as the programs do, and that to their own
    // default font.
    const FontEntry first = fonts.empty() ? FontEntry{} : fonts.front();
    // A cell without a format uses cell format 0, and an index past the list uses a default
    // XfEntry; a font index past the fonts uses the first font whole, bold included.
    const std::size_t index = xfIndex.value_or(0);
    const XfEntry entry = index < cellXfs.size() ? cellXfs[index] : XfEntry{};
    const FontEntry f = entry.font < fonts.size() ? fonts[entry.font] : first;

    SheetStyle s;
    // Example: a font with a name but no size and a first font with size 10 gives that name at 10
    // points; with no fonts at all, Calibri at 11.
    s.font.name = f.name.value_or(first.name.value_or(QStringLiteral("Calibri")));
    s.font.size = f.size.value_or(first.size.value_or(11));
    s.font.bold = f.bold;
    s.hAlign = entry.hAlign;
    s.vAlign = entry.vAlign;
    // A border index past the list leaves the SheetStyle's own default borders.
    if (entry.border < borders.size())
        s.borders = borders[entry.border];
    return s;
}

QString numberText(double value)
{
    // Zero, negative zero included, prints as a plain 0.
    if (value == 0)
        return QStringLiteral("0");
    // Whole numbers below 1e15 in magnitude print without exponent or decimals, so 1234567 stays
    // 1234567 rather than 1.234567e+06.
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(value, 'f', 0);
    // Up to 15 significant digits: 0.1 + 0.2 prints 0.3 and 1e15 prints 1e+15.
    return QString::number(value, 'g', 15);
}

// Whether a number format shows a date or a time: the built-in date and time formats, or a code
// with date or time letters outside its quoted texts, brackets and escaped characters.
bool isDateFormat(std::size_t id, const QString& code)
{
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    bool quoted = false;
    bool bracketed = false;
    // Letters are lower-cased before the test, so D counts as d. Example: 0.00" days" is no date,
    // as the d lies inside quotes; [h]:mm is one, as the h in brackets is skipped but the m after
    // them is not; general contains none of y, d, m, h or s.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'[')
            bracketed = true;
        else if (c == u']')
            bracketed = false;
        else if (bracketed)
            continue;
        else if (c == u'\\' || c == u'_' || c == u'*')
            ++i;
        else if (c == u'y' || c == u'd' || c == u'm' || c == u'h' || c == u's')
            return true;
    }
    return false;
}

// A date serial number as an ISO date, with the time of day when it has one.
QString dateText(double serial, QDate origin)
{
    // Values that are not finite, negative or beyond that last serial print as plain numbers.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466) // past 9999-12-31
        return numberText(serial);
    // Rounds to whole seconds from the origin. Example: 45000.5 gives 3888043200 seconds, not a
    // whole day, so the text is the date followed by 12:00:00.
    const qint64 seconds = std::llround(serial * 86400);
    const QDateTime when = QDateTime(origin, QTime(0, 0)).addSecs(seconds);
    // A serial below 1 has no date part, so 0.25 prints only 06:00:00.
    if (serial < 1)
        return when.toString(QStringLiteral("HH:mm:ss"));
    if (seconds % 86400 == 0)
        return when.toString(QStringLiteral("yyyy-MM-dd"));
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

class GlobalSettings final : public ss::iface::import_global_settings {
public:
    // A date the file states that is not a valid calendar date is ignored, and the previous origin
    // stays.
    void set_origin_date(int year, int month, int day) override
    {
        const QDate date(year, month, day);
        if (date.isValid())
            origin = date;
    }
    void set_default_formula_grammar(ss::formula_grammar_t grammar) override
    {
        // Kept only so that get_default_formula_grammar can hand it back to orcus.
        this->grammar = grammar;
    }
    ss::formula_grammar_t get_default_formula_grammar() const override { return grammar; }
    void set_character_set(orcus::character_set_t) override {}

    // The origin used unless the workbook sets another; dateText counts serial days and seconds
    // from it.
    QDate origin{1899, 12, 30};

private:
    ss::formula_grammar_t grammar = ss::formula_grammar_t::xlsx;
};

// Cell and range addresses ("B7", "$A$5:$I$5", "Sheet1!A1") as the import meets them in merges
// and formulas.
class AddressResolver final : public ss::iface::import_reference_resolver {
public:
    ss::src_address_t resolve_address(std::string_view address) override
    {
        const SheetRange r = parse(address);
        if (r.firstRow != r.lastRow || r.firstCol != r.lastCol)
            throw orcus::invalid_arg_error("not a single cell: " + std::string(address));
        // Every address resolves to sheet 0, whatever sheet name it carried.
        return {0, r.firstRow, r.firstCol};
    }
    ss::src_range_t resolve_range(std::string_view range) override
    {
        const SheetRange r = parse(range);
        return {{0, r.firstRow, r.firstCol}, {0, r.lastRow, r.lastCol}};
    }

private:
    static SheetRange parse(std::string_view address)
    {
        QString local = text(address);
        // Drops any sheet prefix up to the last '!', so Sheet1!A1 becomes A1; an address without
        // '!' stays whole, as lastIndexOf returns -1.
        local = local.mid(local.lastIndexOf(u'!') + 1);
        const std::optional<SheetRange> r = SheetRange::parse(local);
        // Ranges reaching past the grid are rejected like unparseable ones.
        if (!r || r->lastRow >= sheetRows || r->lastCol >= sheetCols)
            throw orcus::invalid_arg_error("not a cell address: " + std::string(address));
        return *r;
    }
};

// A cell holds either a text or a number: each setter that fills one clears the other, so the last
// value written wins.
struct RawCell {
    QString text;
    std::optional<double> number;
    std::optional<std::size_t> xf;
};

// One worksheet's cells and sizes. A sink that is not active takes everything and keeps nothing:
// the other sheets of the workbook are read past, not into memory.
class SheetSink final : public ss::iface::import_sheet,
                        public ss::iface::import_sheet_properties,
                        public ss::iface::import_formula {
public:
    // Each setter goes through place(), which returns null for an inactive sink, so an inactive
    // sink ignores every cell, size and merge it receives.
    SheetSink(const StringTable& strings, bool active) : strings(strings), active(active) {}

    // The same object serves as the sheet, its properties and its formula interface, so formula
    // results land in the same cells map.
    ss::iface::import_sheet_properties* get_sheet_properties() override { return this; }
    ss::iface::import_formula* get_formula() override { return this; }

    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override
    {
        setText(row, col, text(s));
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t index) override
    {
        setText(row, col, strings.at(index));
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override
    {
        // A raw number keeps no text; Factory::result turns it into text once the cell's number
        // format is known.
        if (RawCell* c = place(row, col)) {
            c->text.clear();
            c->number = value;
        }
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override
    {
        setText(row, col, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour,
                       int minute, double second) override;
    void set_format(ss::row_t row, ss::col_t col, std::size_t xf) override
    {
        if (RawCell* c = place(row, col))
            c->xf = xf;
    }
    // Formats of whole rows and columns: a cell written into them carries its own format, and
    // the empty rest of a row or column shows nothing on the printed page.
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, std::size_t) override {}
    void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t count) override;
    ss::range_size_t get_sheet_size() const override { return {sheetRows, sheetCols}; }

    void set_column_width(ss::col_t col, double width, orcus::length_unit_t unit) override;
    void set_column_hidden(ss::col_t col, bool hidden) override;
    void set_row_height(ss::row_t row, double height, orcus::length_unit_t unit) override;
    void set_row_hidden(ss::row_t row, bool hidden) override;
    void set_merge_cell_range(const ss::range_t& range) override;

    // A formula's cell shows the result the file stored with it.
    void set_position(ss::row_t row, ss::col_t col) override
    {
        formulaAt = {row, col};
        // Clears the previous formula's result, so a formula without a stored result leaves its
        // cell with an empty text and no number.
        formulaResult = {};
    }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(std::size_t) override {}
    void set_result_string(std::string_view value) override { formulaResult.text = text(value); }
    void set_result_value(double value) override { formulaResult.number = value; }
    void set_result_bool(bool value) override
    {
        formulaResult.text = value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }
    void set_result_empty() override {}
    void commit() override;

    std::map<std::pair<int, int>, RawCell> cells;
    std::vector<SheetRange> merges;
    std::map<int, double> fileColumnWidths;
    std::map<int, double> rowHeights;

private:
    RawCell* place(ss::row_t row, ss::col_t col);
    void setText(ss::row_t row, ss::col_t col, const QString& value)
    {
        if (RawCell* c = place(row, col)) {
            c->text = value;
            c->number.reset();
        }
    }

    const StringTable& strings;
    bool active;
    std::pair<ss::row_t, ss::col_t> formulaAt{0, 0};
    RawCell formulaResult;
};

RawCell* SheetSink::place(ss::row_t row, ss::col_t col)
{
    if (!active || row < 0 || row >= sheetRows || col < 0 || col >= sheetCols)
        return nullptr;
    // The limit counts distinct positions: with maxCells cells stored, writing a new position
    // throws, while writing again to a stored one still succeeds.
    if (cells.size() >= XlsxCellImport::maxCells && !cells.contains({row, col}))
        throw ImportLimit("the worksheet has more than " +
                          std::to_string(XlsxCellImport::maxCells) + " cells");
    return &cells[{row, col}];
}

void SheetSink::set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour,
                              int minute, double second)
{
    // Fractional seconds are truncated, and a non-finite second counts as 0.
    const QDate date(year, month, day);
    const QTime time(hour, minute, std::isfinite(second) ? static_cast<int>(second) : 0);
    // An invalid date or time leaves the cell as it was, without creating it.
    if (!date.isValid() || !time.isValid())
        return;
    // A value at exactly midnight prints as a date alone, such as 2020-03-01; any other time adds
    // the time of day.
    setText(row, col,
            time == QTime(0, 0)
                ? date.toString(Qt::ISODate)
                : QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void SheetSink::fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t count)
{
    if (!active || count <= 0)
        return;
    // A source that was never stored, for example one outside the grid, fills nothing.
    const auto source = cells.find({row, col});
    if (source == cells.end())
        return;
    const RawCell copy = source->second;
    // The text or number and the format are copied into each of the count rows below, stopping at
    // the grid's last row; each copy passes through place() and so counts toward maxCells.
    for (ss::row_t r = row + 1; r <= row + count && r < sheetRows; ++r) {
        if (RawCell* c = place(r, col))
            *c = copy;
    }
}

void SheetSink::set_column_width(ss::col_t col, double width, orcus::length_unit_t unit)
{
    if (!active || col < 0 || col >= sheetCols || !std::isfinite(width) || width < 0)
        return;
    // Only widths in the workbook's digit unit are kept, capped at 256; other units are ignored.
    // Together with set_column_hidden, whichever call comes last for a column sets its value.
    if (unit == orcus::length_unit_t::xlsx_column_digit)
        fileColumnWidths[col] = std::min(width, 256.0);
}

void SheetSink::set_column_hidden(ss::col_t col, bool hidden)
{
    // A hidden column is stored as width 0; a call that does not hide leaves the stored width as
    // it is.
    if (active && hidden && col >= 0 && col < sheetCols)
        fileColumnWidths[col] = 0;
}

// Converts to points: 300 twips give 15, 20 pixels give 15, 1 inch gives 72. An unknown unit gives
// -1, which set_row_height rejects as negative.
double points(double length, orcus::length_unit_t unit)
{
    switch (unit) {
    case orcus::length_unit_t::point:
        return length;
    case orcus::length_unit_t::twip:
        return length / 20;
    case orcus::length_unit_t::inch:
        return length * 72;
    case orcus::length_unit_t::centimeter:
        return length / 2.54 * 72;
    case orcus::length_unit_t::millimeter:
        return length / 25.4 * 72;
    case orcus::length_unit_t::pixel:
        return length * 0.75;
    default:
        return -1;
    }
}

void SheetSink::set_row_height(ss::row_t row, double height, orcus::length_unit_t unit)
{
    const double pt = points(height, unit);
    if (!active || row < 0 || row >= sheetRows || !std::isfinite(pt) || pt < 0)
        return;
    // At most maxCells distinct rows keep a height; past that, new rows are silently skipped
    // rather than stopping the import, while rows already stored can still change.
    if (rowHeights.size() < XlsxCellImport::maxCells || rowHeights.contains(row))
        rowHeights[row] = std::min(pt, 409.5);
}

void SheetSink::set_row_hidden(ss::row_t row, bool hidden)
{
    if (active && hidden && row >= 0 && row < sheetRows &&
        (rowHeights.size() < XlsxCellImport::maxCells || rowHeights.contains(row)))
        rowHeights[row] = 0;
}

void SheetSink::set_merge_cell_range(const ss::range_t& range)
{
    if (!active)
        return;
    // Corners are ordered so that first is never after last, whichever way round the file gave
    // them.
    const SheetRange r{
        std::min(range.first.row, range.last.row), std::min(range.first.column, range.last.column),
        std::max(range.first.row, range.last.row), std::max(range.first.column, range.last.column)};
    if (r.firstRow < 0 || r.firstCol < 0 || r.lastRow >= sheetRows || r.lastCol >= sheetCols)
        return;
    // A range lying partly outside the grid is dropped before this count, so only kept ranges
    // count toward the limit.
    if (merges.size() >= XlsxCellImport::maxMerges)
        throw ImportLimit("the worksheet has more than " +
                          std::to_string(XlsxCellImport::maxMerges) + " merged ranges");
    merges.push_back(r);
}

void SheetSink::commit()
{
    // Runs once per formula: the stored result replaces the cell's text and number, and an
    // existing format stays.
    if (RawCell* c = place(formulaAt.first, formulaAt.second)) {
        c->text = formulaResult.text;
        c->number = formulaResult.number;
    }
}

// Hands orcus its sinks and chooses which sheet is read into memory; all parts share one
// StringTable, which the sheets need to turn string indices into text.
class Factory final : public ss::iface::import_factory {
public:
    explicit Factory(QString wanted) : wanted(std::move(wanted)) {}

    ss::iface::import_global_settings* get_global_settings() override { return &settings; }
    ss::iface::import_shared_strings* get_shared_strings() override { return &strings; }
    ss::iface::import_styles* get_styles() override { return &styles; }
    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override
    {
        return &resolver;
    }
    ss::iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override
    {
        // Only the first sheet whose name equals wanted becomes the active sink; a later sheet
        // with the same name goes to the inactive one.
        if (!sheet && text(name) == wanted) {
            sheet = std::make_unique<SheetSink>(strings, true);
            sheetIndex = index;
            return sheet.get();
        }
        return &others;
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override
    {
        // Lookups by name or index reach the active sink only once it exists and matches; anything
        // else goes to the discarding sink.
        return sheet && text(name) == wanted ? sheet.get() : &others;
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override
    {
        return sheet && index == sheetIndex ? sheet.get() : &others;
    }
    void finalize() override {}

    bool hasSheet() const { return sheet != nullptr; }
    ImportedCells result() const;

private:
    QString wanted;
    GlobalSettings settings;
    AddressResolver resolver;
    StringTable strings;
    StyleTable styles;
    std::unique_ptr<SheetSink> sheet;
    ss::sheet_t sheetIndex = -1;
    // Shares the string table but is inactive, so writes into any other sheet are accepted and
    // dropped.
    SheetSink others{strings, false};
};

ImportedCells Factory::result() const
{
    ImportedCells imported;
    // The default is the style of cell format 0, the same style a cell with no format of its own
    // gets.
    imported.defaultStyle = styles.style(std::nullopt);
    // Requires the active sheet to exist; read calls this only after hasSheet has returned true.
    for (const auto& [place, raw] : sheet->cells) {
        SheetCell cell{raw.text, styles.style(raw.xf)};
        if (raw.number) {
            // A number without a cell format is tested against the number format of cell format 0.
            const std::size_t id = styles.numberFormatId(raw.xf.value_or(0));
            cell.text = isDateFormat(id, styles.numberFormatCode(id))
                            ? dateText(*raw.number, settings.origin)
                            : numberText(*raw.number);
        }
        // A cell with no text and the default style would print nothing, so it is left out; a
        // number 0 has the text 0 and is kept.
        if (cell.text.isEmpty() && cell.style == imported.defaultStyle)
            continue;
        imported.cells.emplace(place, std::move(cell));
    }
    imported.merges = sheet->merges;
    imported.fileColumnWidths = sheet->fileColumnWidths;
    imported.rowHeights = sheet->rowHeights;
    return imported;
}

} // namespace

std::optional<ImportedCells> XlsxCellImport::read(const QByteArray& archive,
                                                  const QString& sheetName, QString* error)
{
    Factory factory(sheetName);
    // ImportLimit is caught before std::exception, of which it is a kind, so its own message
    // reaches the user instead of the damage text.
    try {
        orcus::orcus_xlsx filter(&factory);
        filter.read_stream(
            std::string_view(archive.constData(), static_cast<std::size_t>(archive.size())));
        if (!factory.hasSheet()) {
            *error = QStringLiteral("the worksheet \"%1\" was not found").arg(sheetName);
            return std::nullopt;
        }
        return factory.result();
    } catch (const ImportLimit& e) {
        *error = QString::fromStdString(e.what());
    } catch (const std::bad_alloc&) {
        *error = QStringLiteral("it needs more memory than there is");
    } catch (const std::exception& e) {
        *error = QStringLiteral("it is damaged (%1)").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        *error = QStringLiteral("it is damaged");
    }
    return std::nullopt;
}

} // namespace kz
