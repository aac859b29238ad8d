/*
 * Holds the planned system: the chosen outdoor model's index and, for each indoor position, a type
 * and a model index into that type's catalogue list, where type 0 means empty. Each change is
 * checked against the catalogue, stored, and announced by outdoorChanged or positionChanged. A
 * change that is out of range is ignored and sends no signal. Callers number positions from 1,
 * while storage counts from 0.
 */
#include "install/PlannedSystem.h"

#include "install/UnitCatalogue.h"

namespace kz {

// The plan starts on the last outdoor model of the catalogue.
PlannedSystem::PlannedSystem(QObject* parent)
    : QObject(parent), outdoor(UnitCatalogue::outdoorCount - 1)
{
}

void PlannedSystem::chooseOutdoor(int index)
{
    if (index < 0 || index >= UnitCatalogue::outdoorCount)
        return;
    outdoor = index;
    emit outdoorChanged();
}

QString PlannedSystem::outdoorModel() const
{
    return QString::fromLatin1(
        UnitCatalogue::outdoorModels()[static_cast<std::size_t>(outdoor)].code);
}

int PlannedSystem::positionsOffered() const
{
    return UnitCatalogue::positionsOffered(outdoor);
}

void PlannedSystem::placeType(int p, int type)
{
    if (!isPosition(p) || type < 1 || type > UnitCatalogue::typeCount)
        return;
    // Placing a type resets its model to the first of its list, even when the same type is placed
    // again.
    positions[static_cast<std::size_t>(p - 1)] = {type, 0};
    emit positionChanged(p);
}

void PlannedSystem::chooseModel(int p, int modelIndex)
{
    // The index is checked against the type's own list; an empty position has an empty list, so
    // every index is refused.
    if (!isPosition(p) || modelIndex < 0 || modelIndex >= modelsAt(p).size())
        return;
    positions[static_cast<std::size_t>(p - 1)].model = modelIndex;
    emit positionChanged(p);
}

void PlannedSystem::empty(int p)
{
    if (!isPosition(p))
        return;
    positions[static_cast<std::size_t>(p - 1)] = {};
    emit positionChanged(p);
}

int PlannedSystem::typeAt(int p) const
{
    return isPosition(p) ? at(p).type : 0;
}

int PlannedSystem::modelIndexAt(int p) const
{
    return isPosition(p) ? at(p).model : 0;
}

QStringList PlannedSystem::modelsAt(int p) const
{
    const int type = typeAt(p);
    if (type == 0)
        return {};
    QStringList models;
    for (const char* model :
         UnitCatalogue::indoorTypes()[static_cast<std::size_t>(type - 1)].models)
        models << QString::fromLatin1(model);
    return models;
}

QString PlannedSystem::modelAt(int p) const
{
    const QStringList models = modelsAt(p);
    // A position that is empty or rejected gives an empty list, so at(p) is reached only for a
    // valid position holding a type.
    return models.isEmpty() ? QString() : models.at(at(p).model);
}

MatchRatioInput PlannedSystem::matchInput() const
{
    MatchRatioInput input;
    input.outdoorIndex = outdoor;
    input.outdoorModel = outdoorModel();
    // Every position is copied, including those the outdoor model does not offer; checkMatchRatio
    // reads only the offered ones.
    for (int p = 1; p <= indoorUnitCount; ++p)
        input.indoorModels[static_cast<std::size_t>(p - 1)] = modelAt(p);
    return input;
}

std::array<QString, systemUnitCount> PlannedSystem::unitTexts(const QString& noIndoorText) const
{
    std::array<QString, systemUnitCount> texts;
    texts[0] = outdoorModel();
    for (int p = 1; p <= indoorUnitCount; ++p) {
        const QString model = modelAt(p);
        // Slot 0 holds the outdoor model, and each empty position takes the caller's no-indoor
        // text in place of an empty string.
        texts[static_cast<std::size_t>(p)] = model.isEmpty() ? noIndoorText : model;
    }
    return texts;
}

} // namespace kz
