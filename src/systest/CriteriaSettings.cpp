/*
 * Writes the chosen positions to the criteria file and adopts them in prefIndex only after the
 * write succeeds.
 */
#include "systest/CriteriaSettings.h"

#include <QDir>

namespace kz {

CriteriaSettings::SaveOutcome CriteriaSettings::save(const CriteriaFile::Positions& chosen)
{
    QString error;
    if (!CriteriaFile::write(path, chosen, &error))
        return {false, error};
    prefIndex = chosen;
    return {true, QDir::toNativeSeparators(path) + QStringLiteral(" File has been saved...")};
}

} // namespace kz
