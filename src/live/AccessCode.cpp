/*
 * Trims the answer and compares its numeric value to the code; non-numeric answers fail.
 */
#include "live/AccessCode.h"

namespace kz {

bool AccessCode::accepts(const QString& answer)
{
    bool numeric = false;
    const double value = answer.trimmed().toDouble(&numeric);
    return numeric && value == double(code);
}

} // namespace kz
