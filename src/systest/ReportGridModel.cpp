/*
 * Holds the report grid's texts and marks and derives its header texts. ReportHeaders comes from
 * the language tables or its built-in English, and build or relabel writes it into row 0 and
 * columns 0 and 1. The evaluation and the window then go through text, setText, mark and setMark,
 * which all bounds-check through contains. groupLabel gives both the model and rowFormat the same
 * label for each row.
 */
#include "systest/ReportGridModel.h"

#include "lang/LanguageTables.h"
#include "systest/TestQuantities.h"

#include <QStringList>

namespace kz {

namespace {

// The group label of each row 1..37: the outdoor rows, then five rows per indoor unit.
QString groupLabel(const ReportHeaders& headers, int row)
{
    // Rows 1..12 are outdoor; from row 13 each block of five belongs to the next indoor unit, e.g.
    // row 18 → (18 - 13) / 5 = 1 → indoor[1] (Indoor B), and row 37 → 4 (Indoor E). Row 38 or more
    // would make at() throw.
    if (row <= TestQuantities::outdoorCount)
        return headers.outdoor;
    const int unit = (row - TestQuantities::outdoorCount - 1) / TestQuantities::perIndoorUnit;
    return headers.indoor.at(static_cast<std::size_t>(unit));
}

} // namespace

ReportHeaders ReportHeaders::fromTables(const LanguageTables& tables)
{
    const auto entry = [&tables](int i) { return tables.text(LanguageSection::TabTestReport, i); };
    // Only entry 3 is tested; when it is empty or one character long, every header keeps its
    // built-in English text even if the later entries exist.
    if (entry(firstEntry).size() <= 1)
        return {};
    ReportHeaders headers;
    headers.unit = entry(3);
    headers.outdoor = entry(4);
    for (int u = 0; u < indoorUnitCount; ++u)
        headers.indoor.at(static_cast<std::size_t>(u)) = entry(5 + u);
    headers.testTimes = entry(10);
    for (int s = 0; s < TestRecord::stepCount; ++s)
        headers.steps.at(static_cast<std::size_t>(s)) = entry(11 + s);
    headers.average = entry(16);
    headers.conclusion = entry(17);
    return headers;
}

QString ReportHeaders::columnFormat() const
{
    // Nine cells, one per grid column: an empty corner, then test times, the five steps, average
    // and conclusion, each prefixed with '^' and joined with '|'.
    QStringList cells{QString(), testTimes};
    for (const QString& step : steps)
        cells << step;
    cells << average << conclusion;
    for (QString& cell : cells)
        cell.prepend(u'^');
    return cells.join(u'|');
}

QString ReportHeaders::rowFormat() const
{
    QStringList cells{unit};
    for (int row = 1; row < ReportGridModel::rowCount; ++row)
        cells << groupLabel(*this, row);
    return QStringLiteral("^;") + cells.join(u'|');
}

void ReportGridModel::build(const ReportHeaders& headers)
{
    for (auto& row : texts)
        row.fill(QString());
    for (auto& row : marks)
        row.fill(Mark::none);
    relabel(headers);
}

void ReportGridModel::relabel(const ReportHeaders& headers)
{
    texts[0][0] = headers.unit;
    texts[0][1] = headers.testTimes;
    for (std::size_t s = 0; s < headers.steps.size(); ++s)
        texts[0][2 + s] = headers.steps[s];
    texts[0][averageColumn] = headers.average;
    texts[0][conclusionColumn] = headers.conclusion;
    // Column 1 gets each row's quantity name on every relabel, so a relabel also rewrites those
    // cells.
    for (int row = 1; row < rowCount; ++row) {
        const auto r = static_cast<std::size_t>(row);
        texts[r][0] = groupLabel(headers, row);
        texts[r][1] = QString::fromLatin1(TestQuantities::at(row).name);
    }
}

bool ReportGridModel::contains(int row, int column)
{
    return row >= 0 && row < rowCount && column >= 0 && column < columnCount;
}

QString ReportGridModel::text(int row, int column) const
{
    if (!contains(row, column))
        return {};
    return texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void ReportGridModel::setText(int row, int column, const QString& text)
{
    if (contains(row, column))
        texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
}

ReportGridModel::Mark ReportGridModel::mark(int row, int column) const
{
    if (!contains(row, column))
        return Mark::none;
    return marks[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void ReportGridModel::setMark(int row, int column, Mark mark)
{
    if (contains(row, column))
        marks[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = mark;
}

const char* ReportGridModel::markName(Mark mark)
{
    switch (mark) {
    case Mark::red:
        return "red";
    case Mark::green:
        return "green";
    case Mark::none:
        break;
    }
    return nullptr;
}

} // namespace kz
