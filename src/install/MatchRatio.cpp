/*
 * Checks a planned system's indoor capacity against its outdoor model. The capacity indices of the
 * positions the model offers are summed and turned into a percentage of the outdoor capacity, then
 * compared with the model's recommended ratio. A summary joined by CR LF and a warning caption are
 * built from the language texts carried in the input.
 */
#include "install/MatchRatio.h"

#include "install/UnitCatalogue.h"

#include <QStringList>

#include <cmath>
#include <cstdint>

namespace kz {

MatchRatioResult checkMatchRatio(const MatchRatioInput& input)
{
    MatchRatioResult result;
    result.limit = UnitCatalogue::recommendedRatio(input.outdoorIndex);
    const int outdoorCapacity = UnitCatalogue::capacityIndex(input.outdoorModel);
    const int offered = UnitCatalogue::positionsOffered(input.outdoorIndex);

    // Only the first "offered" positions count, so a unit left on a position the model does not
    // offer is not part of the sum.
    for (int p = 0; p < offered; ++p)
        result.indoorSum +=
            UnitCatalogue::capacityIndex(input.indoorModels[static_cast<std::size_t>(p)]);

    // Half-way quotients go to the even neighbour, as the assistant always rounded. Every
    // outdoor model has a capacity; should a text without one ever reach here, the ratio stays
    // 0 instead of dividing by it.
    if (outdoorCapacity > 0) {
        // With an indoor sum of 27 and an outdoor capacity of 20, the quotient is 2700 / 20 = 135,
        // so the ratio is 135%. A sum of 1 against 8 gives 12.5, which rounds to 12.
        const double quotient = static_cast<double>(result.indoorSum * 100) / outdoorCapacity;
        result.ratio = static_cast<int>(std::nearbyint(quotient));
    }

    QStringList lines;
    lines << input.outdoorLabel + QStringLiteral(": ") + input.outdoorModel;
    for (int p = 0; p < offered; ++p) {
        // 'A' + p names the positions A, B, C and so on from p = 0.
        lines << input.indoorLabel + QLatin1Char(' ') + QChar(u'A' + p) + QStringLiteral(": ") +
                     input.indoorModels[static_cast<std::size_t>(p)];
    }
    lines << QStringLiteral("---------------------");
    lines << input.ratioLabel + QStringLiteral(": ") + QString::number(result.ratio) +
                 QLatin1Char('%');
    lines << input.recommendedLabel + QStringLiteral(": \u2264") + QString::number(result.limit) +
                 QLatin1Char('%');
    result.summary = lines.join(QStringLiteral("\r\n"));

    // A ratio equal to the limit is not over.
    result.over = result.ratio > result.limit;
    result.warningCaption = warningCaption(input.warningText, result.limit);
    return result;
}

std::optional<QString> warningCaption(const QString& warningText, int limit)
{
    const qsizetype at = warningText.lastIndexOf(QStringLiteral("135"));
    // A result of -1 means no "135", and 0 means it only opens the text; in both cases no caption
    // is made. A limit of 120 turns "...within 135%." into "...within 120%.".
    if (at <= 0)
        return std::nullopt;
    return warningText.left(at) + QString::number(limit) + QStringLiteral("%.");
}

} // namespace kz
