#pragma once

#include "systest/Criteria.h"
#include "systest/CriteriaFile.h"

#include <QString>

namespace kz {

// The criteria in force and the list positions they were chosen at: restored from "Initial.ini"
// at start, saved there by a supervisor.
class CriteriaSettings {
public:
    explicit CriteriaSettings(QString initialFile) : path(std::move(initialFile)) {}

    // The list positions of the 15 criteria selectors as last restored or saved.
    CriteriaFile::Positions prefIndex = CriteriaFile::defaults;
    // The thresholds and start delays the system test works with.
    Criteria criteria;

    void restore() { prefIndex = CriteriaFile::read(path); }

    struct SaveOutcome {
        bool saved = false;
        QString statusText;
    };
    // A failed save keeps the positions in use, and says so: the supervisor must not leave
    // believing the site runs on criteria that a restart would lose.
    SaveOutcome save(const CriteriaFile::Positions& chosen);

    const QString& file() const { return path; }

private:
    QString path;
};

} // namespace kz
