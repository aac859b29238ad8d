#include "install/PlannedSystem.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

const QString none = QStringLiteral("No Indoor Unit");

// Wall mounted (V) on Unit A, its third model; cassette on Unit C; Unit E on the largest model.
void placeThreeUnits(PlannedSystem& plan)
{
    plan.placeType(1, 1);
    plan.chooseModel(1, 2);
    plan.placeType(3, 3);
    plan.placeType(5, 2);
}

TEST(PlannedSystemTest, ReportCopiesTheModelsAndTheNoIndoorTextForEmptyPositions)
{
    PlannedSystem plan;
    placeThreeUnits(plan);
    const std::array<QString, systemUnitCount> expected{QStringLiteral("MO36-K4-OT"),
                                                        QStringLiteral("WV12-K4-IN"),
                                                        none,
                                                        QStringLiteral("CS09-K4-IN"),
                                                        none,
                                                        QStringLiteral("WH07-K4-IN")};
    EXPECT_EQ(plan.unitTexts(none), expected);
    EXPECT_EQ(plan.outdoorIndex(), 5);
}

// A smaller outdoor model hides Unit D and E but keeps what stands there, so choosing the larger
// one again brings it back; the ratio only counts what the model offers.
TEST(PlannedSystemTest, SmallerOutdoorModelKeepsHiddenPositions)
{
    PlannedSystem plan;
    placeThreeUnits(plan);
    plan.chooseOutdoor(0);
    EXPECT_EQ(plan.positionsOffered(), 3);
    EXPECT_EQ(plan.matchInput().indoorModels[4], QStringLiteral("WH07-K4-IN"));
    EXPECT_EQ(checkMatchRatio(plan.matchInput()).indoorSum, 12 + 9);
    plan.chooseOutdoor(5);
    EXPECT_EQ(checkMatchRatio(plan.matchInput()).indoorSum, 12 + 9 + 7);
}

struct Edit {
    const char* name;
    void (*apply)(PlannedSystem&);
    bool changes;
};

class PlannedSystemEditTest : public testing::TestWithParam<Edit> {};

// Edits outside the catalogue leave the plan as it was and say nothing.
TEST_P(PlannedSystemEditTest, SignalsOnlyRealChanges)
{
    PlannedSystem plan;
    placeThreeUnits(plan);
    const auto before = plan.unitTexts(none);
    int signalled = 0;
    QObject::connect(&plan, &PlannedSystem::positionChanged, [&signalled] { ++signalled; });
    QObject::connect(&plan, &PlannedSystem::outdoorChanged, [&signalled] { ++signalled; });
    GetParam().apply(plan);
    EXPECT_EQ(signalled > 0, GetParam().changes);
    EXPECT_EQ(plan.unitTexts(none) != before, GetParam().changes);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, PlannedSystemEditTest,
    testing::Values(
        Edit{"model_past_the_list", [](PlannedSystem& p) { p.chooseModel(1, 4); }, false},
        Edit{"model_on_empty", [](PlannedSystem& p) { p.chooseModel(2, 0); }, false},
        Edit{"position_0", [](PlannedSystem& p) { p.placeType(0, 1); }, false},
        Edit{"position_6", [](PlannedSystem& p) { p.empty(6); }, false},
        Edit{"type_7", [](PlannedSystem& p) { p.placeType(2, 7); }, false},
        Edit{"outdoor_6", [](PlannedSystem& p) { p.chooseOutdoor(6); }, false},
        Edit{"outdoor_minus_1", [](PlannedSystem& p) { p.chooseOutdoor(-1); }, false},
        Edit{"empty_a", [](PlannedSystem& p) { p.empty(1); }, true},
        Edit{"new_type_restarts_models", [](PlannedSystem& p) { p.placeType(1, 4); }, true}),
    [](const testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kz
