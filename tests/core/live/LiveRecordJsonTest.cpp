/*
 * Checks that LiveRecordJson::toJson writes each record member under its own name with its own
 * value. The record gets a value per field, and the output must equal a hand-built object field
 * for field, with the indoor units as an array of objects in unit order.
 */
#include "live/LiveRecordJson.h"
#include "live/LiveRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Every field gets its own value, so a row that reads the wrong member or is missing shows up
// as a mismatch against the expected object.
kz::LiveRecord distinctRecord()
{
    kz::LiveRecord r;
    r.outdoorMode = 2;
    r.forcedRun = true;
    r.ratedRun = false;
    // 70000 is above 65535, so the test fails if the value is cut to 16 bits along the way.
    r.compStateTime = 70000;
    r.defrostAccumTime = 65535;
    r.outdoorDiagCode = 9;
    r.fanState = 3;
    r.fourWayValve = true;
    r.sprayValve = false;
    r.ptcOn = true;
    r.heaterOn = false;
    r.outputFreq = 61;
    r.runFreq = 62;
    // A negative value must keep its sign in the JSON.
    r.Tao = -64;
    r.Te = -5;
    r.Ts = 7;
    r.Td = 191;
    r.Tc = 45;
    r.Tmave = 40;
    r.Toci = 38;
    r.Tc2ave = 12;
    r.Fin = 55;
    r.Idc = 41;
    r.Imtr = 14;
    r.Tc2max = 13;
    r.highPressure = 2332;
    r.lowPressure = 584;
    for (int u = 0; u < kz::indoorUnitCount; ++u) {
        kz::IndoorRecord& unit = r.indoorUnits[static_cast<std::size_t>(u)];
        // k offsets each unit's values by 100 (unit 3's DiagCode is 304), so a unit written into
        // another's slot mismatches.
        const int k = 100 * u;
        unit.HP = static_cast<std::uint8_t>(u + 1);
        unit.RunMode = static_cast<std::uint8_t>(u + 2);
        unit.Pcode = static_cast<std::uint8_t>(u + 3);
        // UnitOn and HealthOn alternate in opposite phase, so swapping the two flags shows up.
        unit.UnitOn = u % 2 == 0;
        unit.DiagCode = static_cast<std::int16_t>(k + 4);
        unit.Tm = static_cast<std::int16_t>(k + 5);
        unit.Tc2 = static_cast<std::int16_t>(k + 6);
        unit.Tc1 = static_cast<std::int16_t>(k + 7);
        unit.Tai = static_cast<std::int16_t>(k + 8);
        unit.Tset = static_cast<std::int16_t>(k + 9);
        unit.FanSpeed = static_cast<std::int16_t>(k + 10);
        unit.PMVtar = static_cast<std::uint16_t>(k + 11);
        // 40000 is beyond the int16 range, so PMVrun must be written as an unsigned value.
        unit.PMVrun = static_cast<std::uint16_t>(40000 + k);
        unit.HealthOn = u % 2 == 1;
    }
    return r;
}

// Mirrors the per-unit values of distinctRecord; the two must be changed together.
QJsonObject expectedUnit(int u)
{
    const int k = 100 * u;
    return QJsonObject{
        {"HP", u + 1},          {"RunMode", u + 2},       {"Pcode", u + 3},
        {"UnitOn", u % 2 == 0}, {"DiagCode", k + 4},      {"Tm", k + 5},
        {"Tc2", k + 6},         {"Tc1", k + 7},           {"Tai", k + 8},
        {"Tset", k + 9},        {"FanSpeed", k + 10},     {"PMVtar", k + 11},
        {"PMVrun", 40000 + k},  {"HealthOn", u % 2 == 1},
    };
}

TEST(LiveRecordJson, EveryFieldUnderItsOwnNameWithItsOwnValue)
{
    QJsonArray units;
    for (int u = 0; u < kz::indoorUnitCount; ++u)
        units.append(expectedUnit(u));
    const QJsonObject expected{
        {"outdoorMode", 2},
        {"forcedRun", true},
        {"ratedRun", false},
        {"compStateTime", 70000},
        {"defrostAccumTime", 65535},
        {"outdoorDiagCode", 9},
        {"fanState", 3},
        {"fourWayValve", true},
        {"sprayValve", false},
        {"ptcOn", true},
        {"heaterOn", false},
        {"outputFreq", 61},
        {"runFreq", 62},
        {"Tao", -64},
        {"Te", -5},
        {"Ts", 7},
        {"Td", 191},
        {"Tc", 45},
        {"Tmave", 40},
        {"Toci", 38},
        {"Tc2ave", 12},
        {"Fin", 55},
        {"Idc", 41},
        {"Imtr", 14},
        {"Tc2max", 13},
        {"highPressure", 2332},
        {"lowPressure", 584},
        {"indoorUnits", units},
    };

    const QJsonObject actual = kz::LiveRecordJson::toJson(distinctRecord());

    // Flags compare unequal to numbers, so this also holds them to JSON booleans.
    EXPECT_EQ(actual, expected) << QJsonDocument(actual).toJson().toStdString();
}

} // namespace
