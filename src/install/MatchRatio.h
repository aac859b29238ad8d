#pragma once

#include "link/SystemSize.h"

#include <QString>

#include <array>
#include <optional>

namespace kz {

// What "Selection OK" reads from the selectors and the language table at the press.
struct MatchRatioInput {
    int outdoorIndex = -1;
    QString outdoorModel;
    std::array<QString, indoorUnitCount> indoorModels; // Unit A..E
    // The language texts of [TAB_INSTALLATION] 20 and 22..25.
    QString warningText;
    QString outdoorLabel;
    QString indoorLabel;
    QString ratioLabel;
    QString recommendedLabel;
};

struct MatchRatioResult {
    int limit = 0;
    int indoorSum = 0;
    int ratio = 0;
    bool over = false;
    QString summary; // lines joined by CR LF, no line end after the last
    // The new caption of the warning label; nullopt keeps the one it has.
    std::optional<QString> warningCaption;
};

// The capacity match of the planned system against the outdoor model's recommended ratio.
MatchRatioResult checkMatchRatio(const MatchRatioInput& input);

// Everything of the warning text up to its last "135", then the limit and "%."; nullopt when
// "135" is missing or only opens the text.
std::optional<QString> warningCaption(const QString& warningText, int limit);

} // namespace kz
