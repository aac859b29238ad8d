#pragma once

#include "install/MatchRatio.h"
#include "link/SystemSize.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

namespace kz {

// The installation as the engineer plans it: the outdoor model and what stands on each of the
// positions Unit A..E. The installation tab edits it; the match ratio check and the report read
// it, so neither depends on what a selector happens to show.
class PlannedSystem : public QObject {
    Q_OBJECT
public:
    // Start-up plans the largest outdoor model with every position empty.
    explicit PlannedSystem(QObject* parent = nullptr);

    // An index into the catalogue's outdoor models; anything else is ignored.
    void chooseOutdoor(int index);
    int outdoorIndex() const { return outdoor; }
    QString outdoorModel() const;
    // The positions the outdoor model offers; the others keep what stands on them, hidden.
    int positionsOffered() const;

    // Unit type 1..6 placed on position p (1..5), its first model chosen.
    void placeType(int p, int type);
    // One of the models of the type on position p; ignored for an empty position.
    void chooseModel(int p, int modelIndex);
    void empty(int p);

    // 0 for an empty position.
    int typeAt(int p) const;
    int modelIndexAt(int p) const;
    // The models the type on position p comes in; empty for an empty position.
    QStringList modelsAt(int p) const;
    // "" for an empty position.
    QString modelAt(int p) const;

    // What the match ratio check reads; the caller adds the texts of its language.
    MatchRatioInput matchInput() const;
    // The outdoor model, then Unit A..E, an empty position as noIndoorText: the texts the report
    // copies.
    std::array<QString, systemUnitCount> unitTexts(const QString& noIndoorText) const;

signals:
    void outdoorChanged();
    // Position p got another type or model, or was emptied.
    void positionChanged(int p);

private:
    struct Position {
        int type = 0; // 0: nothing placed
        int model = 0;
    };
    static bool isPosition(int p) { return p >= 1 && p <= indoorUnitCount; }
    const Position& at(int p) const { return positions[static_cast<std::size_t>(p - 1)]; }

    int outdoor = 0;
    std::array<Position, indoorUnitCount> positions{};
};

} // namespace kz
