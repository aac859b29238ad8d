#pragma once

#include <QString>

namespace kz {

// The raw indoor bytes of the engineering monitor are for service staff who know a number.
class AccessCode {
public:
    static constexpr int code = 38251;

    // The answer counts as the number it spells, so "38251.0" or " 38251 " pass; an answer that
    // is not a number at all ("38251a", nothing) is refused like a wrong one.
    static bool accepts(const QString& answer);
};

} // namespace kz
