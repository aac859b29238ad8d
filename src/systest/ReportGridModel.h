#pragma once

#include "link/SystemSize.h"
#include "systest/TestRecord.h"

#include <QString>

#include <array>

namespace kz {

class LanguageTables;

// The texts of the report grid's headers: entries 3..17 of the report tab's language section,
// or the built-in English ones.
struct ReportHeaders {
    static constexpr int firstEntry = 3;
    static constexpr int lastEntry = 17;

    QString unit = QStringLiteral("Unit");
    QString outdoor = QStringLiteral("Outdoor");
    std::array<QString, indoorUnitCount> indoor{
        QStringLiteral("Indoor A"), QStringLiteral("Indoor B"), QStringLiteral("Indoor C"),
        QStringLiteral("Indoor D"), QStringLiteral("Indoor E")};
    QString testTimes = QStringLiteral("TestTimes");
    std::array<QString, TestRecord::stepCount> steps{
        QStringLiteral("1 Times    "), QStringLiteral("2 Times    "), QStringLiteral("3 Times    "),
        QStringLiteral("4 Times    "), QStringLiteral("5 Times    ")};
    QString average = QStringLiteral("Average   ");
    QString conclusion = QStringLiteral("Conclusion");

    // The language file's texts when its entry 3 is longer than one character, else built-in.
    static ReportHeaders fromTables(const LanguageTables& tables);

    // The grid's layout as format strings: first the column headers, then the row labels.
    QString columnFormat() const;
    QString rowFormat() const;

    bool operator==(const ReportHeaders&) const = default;
};

// mshfReport as data: 38 rows by 9 columns of texts and cell backgrounds. Row 0 holds the column
// headers, column 0 the group labels (every cell its own text; merging equal neighbours is only
// how the window draws them), column 1 the quantity names, columns 2..6 the steps, 7 the average
// and 8 the conclusion. The window shows it; the report export copies it.
class ReportGridModel {
public:
    static constexpr int rowCount = 38;
    static constexpr int columnCount = 9;
    static constexpr int averageColumn = 7;
    static constexpr int conclusionColumn = 8;

    enum class Mark { none, red, green };

    ReportGridModel() { build(ReportHeaders{}); }

    // Clears every text and mark and lays out headers, group labels and quantity names.
    void build(const ReportHeaders& headers);
    // Only the headers and group labels, in other words; the values and marks stay.
    void relabel(const ReportHeaders& headers);

    // Cells outside the grid read as "" / none and ignore writes.
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    Mark mark(int row, int column) const;
    void setMark(int row, int column, Mark mark);

    static const char* markName(Mark mark); // "red", "green" or nullptr

private:
    static bool contains(int row, int column);
    std::array<std::array<QString, columnCount>, rowCount> texts;
    std::array<std::array<Mark, columnCount>, rowCount> marks{};
};

} // namespace kz
