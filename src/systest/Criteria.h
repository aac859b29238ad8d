#pragma once

#include "link/SystemSize.h"
#include "systest/CriteriaFile.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace kz {

// The thresholds of the system test and its start delays, as the evaluation and the scheduler
// read them. Default-constructed, they are the values of the default list positions.
class Criteria {
public:
    static constexpr int selectorCount = CriteriaFile::criteriaCount;
    static constexpr int captionCount = 27; // lblPreference 0..26
    static constexpr int coolingFrame = 0;  // fraPreferences_0
    static constexpr int heatingFrame = 1;  // fraPreferences_1

    using SelectorTexts = std::array<QString, selectorCount>;

    // Thresholds in degrees; Coolz3 and Heatz2 are indexed by the number of connected indoor
    // units, 1..5 (index 0 unused).
    std::int16_t Coolz1 = 5;
    std::int16_t Coolz2 = 5;
    std::array<std::int16_t, indoorUnitCount + 1> Coolz3{0, 7, 7, 7, 7, 7};
    std::int16_t Heatz1 = 5;
    std::array<std::int16_t, indoorUnitCount + 1> Heatz2{0, 13, 13, 13, 13, 13};
    // Compressor run time before a test may start, in seconds.
    std::int16_t startDelayCool = 900;
    std::int16_t startDelayHeat = 900;

    bool operator==(const Criteria&) const = default;

    // Selector k's list: 31 ascending decimal texts from firstValue(k).
    static int firstValue(int k);
    static QStringList listTexts(int k);

    // The thresholds the selectors' texts stand for; the delays are minutes turned into seconds.
    // A text that is no whole number, or whose value does not fit, gives that selector's default
    // value (logged) rather than a threshold or delay of 0.
    static Criteria fromSelectorTexts(const SelectorTexts& texts);
    // The same for list positions; a position beyond the list gives the default as above.
    static Criteria fromPositions(const CriteriaFile::Positions& positions);

    // Caption of lblPreference(i) for these values: the fixed captions as they are, the
    // rewritten ones (see isRewritten) with the values filled in. Empty for an unknown index.
    QString caption(int i) const { return caption(i, builtInWords(i)); }
    // The same with the label's words in another language.
    QString caption(int i, const QString& words) const;
    // The built-in (Chinese) words of lblPreference(i), before any value.
    static QString builtInWords(int i);
    static bool isRewritten(int i);
    static int captionFrame(int i); // coolingFrame or heatingFrame; -1 for an unknown index

    static QString frameCaption(int frame); // " 制冷试运行:" or " 制热试运行"
    static QString okButtonCaption();
};

} // namespace kz
