#pragma once

#include "link/SystemSize.h"

#include <QString>
#include <QStringView>

#include <array>
#include <span>

namespace kz {

// The outdoor models and indoor unit types the assistant plans with: the only place their codes,
// capacity indexes, offered positions and recommended match ratios live.
namespace UnitCatalogue {

struct OutdoorModel {
    const char* code;
    int capacity;
    int positionsOffered;
    const char* pictureKey;
    int recommendedRatio; // percent, the upper limit of the match ratio
};

struct IndoorType {
    const char* caption; // built-in; the language file replaces it
    const char* pictureKey;
    std::span<const char* const> models; // ascending capacity; the first is preselected
};

constexpr int outdoorCount = 6;
constexpr int typeCount = 6; // types 1..6
// With no outdoor model chosen the system is planned as the smallest one.
constexpr int smallestPositions = 3;

const std::array<OutdoorModel, outdoorCount>& outdoorModels();
// Type t (1..6) at index t - 1.
const std::array<IndoorType, typeCount>& indoorTypes();

// 3, 4 or 5 positions for outdoor indexes 0..5; any other index counts as the smallest.
int positionsOffered(int outdoorIndex);
// The recommended match ratio; 0 for an index that names no model.
int recommendedRatio(int outdoorIndex);
// "Outdoor18", "Outdoor25" or "Outdoor28"; the smallest picture for any other index.
QString outdoorPicture(int outdoorIndex);

// The capacity index a model text carries in its characters 3 and 4 (counted from 1): leading
// blanks skipped, the leading decimal number taken, 0 when there is none. "No Indoor Unit"
// gives 0.
int capacityIndex(QStringView modelText);

// The caption of position p (1..5): "Unit A" .. "Unit E".
QString positionCaption(int p);

} // namespace UnitCatalogue
} // namespace kz
