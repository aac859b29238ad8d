#pragma once

#include <array>

namespace kz {

// The outcome of the last evaluation of the system test, as the trouble-shooting tab and the
// report read it. Index 0 of the flag arrays is unused: 1 is the first outdoor criterion, 2 the
// second (cooling only; it stays true in heating), 2 + u indoor unit u (1..5, Unit A..Unit E).
struct TestVerdict {
    enum class Judged { none, cool, heat };

    static constexpr int flagCount = 7;
    using Flags = std::array<bool, flagCount + 1>;
    static constexpr Flags allPassed{true, true, true, true, true, true, true, true};

    // Which criteria the last evaluation applied; none before any evaluation and after a retest.
    Judged judged = Judged::none;
    Flags coolPass = allPassed;
    Flags heatPass = allPassed;
    // No failure known: also the state before any test.
    bool testPassed = true;

    bool operator==(const TestVerdict&) const = default;
};

} // namespace kz
