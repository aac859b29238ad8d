/*
 * Checks the static unit catalogue against itself and against fixed expectations. Every model code
 * has ten characters, and capacityIndex reads from it the capacity the catalogue states. Indoor
 * model lists rise strictly in capacity. Each of the outdoorCount outdoor indexes maps to a fixed
 * position count, ratio limit and picture, and any other index falls back to three positions,
 * ratio 0 and the first picture. A table of strings then pins down how capacityIndex parses a
 * number.
 */
#include "install/UnitCatalogue.h"

#include <gtest/gtest.h>

using namespace kz;

TEST(UnitCatalogueTest, CodesCarryTheirCapacityAndOutdoorIndexesDecideTheRest)
{
    // The capacity the program reads out of each code is the one the catalogue states.
    for (const UnitCatalogue::OutdoorModel& model : UnitCatalogue::outdoorModels()) {
        EXPECT_EQ(QString::fromLatin1(model.code).size(), 10) << model.code;
        EXPECT_EQ(UnitCatalogue::capacityIndex(QString::fromLatin1(model.code)), model.capacity);
    }
    for (const UnitCatalogue::IndoorType& type : UnitCatalogue::indoorTypes()) {
        EXPECT_GE(type.models.size(), 2u) << type.caption; // never a one-entry list
        int previous = 0;
        for (const char* model : type.models) {
            EXPECT_EQ(QString::fromLatin1(model).size(), 10) << model;
            const int capacity = UnitCatalogue::capacityIndex(QString::fromLatin1(model));
            // The comparison is strictly greater, starting from 0, so a list may hold no zero
            // capacity and no repeated capacity, and it must be sorted from small to large.
            EXPECT_GT(capacity, previous) << model;
            previous = capacity;
        }
    }
    const int offered[] = {3, 3, 4, 4, 4, 5};
    const int limits[] = {167, 150, 156, 150, 141, 133};
    const char* pictures[] = {"Outdoor18", "Outdoor18", "Outdoor25",
                              "Outdoor28", "Outdoor28", "Outdoor28"};
    for (int i = 0; i < UnitCatalogue::outdoorCount; ++i) {
        EXPECT_EQ(UnitCatalogue::positionsOffered(i), offered[i]);
        EXPECT_EQ(UnitCatalogue::recommendedRatio(i), limits[i]);
        EXPECT_EQ(UnitCatalogue::outdoorPicture(i), QString::fromLatin1(pictures[i]));
    }
    // -1, 6 and 100 all lie outside the indexes 0 to outdoorCount-1 checked above, and each gets
    // the same fallback values.
    for (int unknown : {-1, 6, 100}) {
        EXPECT_EQ(UnitCatalogue::positionsOffered(unknown), 3);
        EXPECT_EQ(UnitCatalogue::recommendedRatio(unknown), 0);
        EXPECT_EQ(UnitCatalogue::outdoorPicture(unknown), QStringLiteral("Outdoor18"));
    }
}

TEST(UnitCatalogueTest, CapacityIndexFollowsTheLeadingNumberRule)
{
    // Digits after the first two characters are read: "AB7" gives 7, and so do "AB7x" with text
    // after them and "AB 7x" with a blank in front. A letter in that place ("ABx7") gives 0. So do
    // strings too short to hold a digit and a string of blanks only.
    const struct {
        const char* text;
        int capacity;
    } cases[] = {
        {"MO36-K4-OT", 36}, {"CS09-K4-IN", 9}, {"No Indoor Unit", 0}, {"", 0},     {"AB", 0},
        {"AB7", 7},         {"AB 7x", 7},      {"AB7x", 7},           {"ABx7", 0}, {"AB  ", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnitCatalogue::capacityIndex(QString::fromLatin1(c.text)), c.capacity) << c.text;
}
