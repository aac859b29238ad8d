#pragma once

#include "report/ReportSheet.h"
#include "systest/ReportGridModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>

namespace kz {

// Everything the report takes from the main window at the moment it is saved.
struct ReportInputs {
    using GridTexts =
        std::array<std::array<QString, ReportGridModel::columnCount>, ReportGridModel::rowCount>;
    static constexpr int modelCount = systemUnitCount;

    GridTexts grid;                         // mshfReport's texts, row 0 the headers
    QString conclusion;                     // lblOperationConlusion(0)
    std::array<QString, modelCount> models; // cmbUnits(0..5): outdoor, then Unit A to Unit E
    int outdoorIndex = 0;                   // selected position of cmbUnits(0)
    QDateTime at;                           // when the report is made
    QByteArray logoPng;                     // imgOskelLogo, at A1
    QByteArray unitPng;                     // imgZuzEvoraz, at D59
    QString replayedFrom;                   // the capture a replayed test came from; "" live

    static GridTexts gridTexts(const ReportGridModel& grid);
};

// The one-page test report as a worksheet: the report grid with a title, the date, the
// conclusion, the units' models and the fields the engineer fills in by hand.
class ReportLayout {
public:
    static ReportSheet build(const ReportInputs& inputs);

    // A46's text: the conclusion when it says anything, else the placeholder.
    static QString conclusionText(const QString& conclusion);
    // A6's text, for example "14:05:09 Mar-07-2024", in English whatever the system's language.
    static QString timeText(const QDateTime& at);
    // G49 and H49: the models of Unit D and Unit E where the outdoor model offers those positions.
    static std::array<QString, 2> laterModels(const ReportInputs& inputs);
};

} // namespace kz
