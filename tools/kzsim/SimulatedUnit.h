#pragma once

#include "link/SystemSize.h"

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace kz {

// An outdoor unit with its indoor units, running steadily in one mode. It turns its state into
// the frames the unit sends, types 0, 1, 2, 3 in turn. Everything it produces follows from its
// settings and the line time it is asked about, so the same settings give the same bytes
// however fast they are written.
class SimulatedUnit {
public:
    enum class Mode { off = 0, cool = 1, heat = 2, dry = 3 };

    // Faults put into the readings on purpose, so that a system test run fails the criteria
    // an engineer wants to see fail. They shift the steady readings before the noise is added;
    // with none set the readings are those of a healthy system.
    struct Drills {
        bool refrigerantLow = false;  // too little refrigerant: it condenses too cold
        bool tdSensorLoose = false;   // the discharge sensor reads the outdoor air
        std::uint8_t stuckValves = 0; // bit u: unit u's expansion valve sticks nearly closed

        bool any() const { return refrigerantLow || tdSensorLoose || stuckValves != 0; }
    };

    struct Settings {
        bool layoutB = false;
        std::uint8_t unitMask = 0x07; // bit u: the indoor unit at position u + 1 (A..E)
        Mode mode = Mode::cool;
        std::uint32_t compTime = 0; // compressor state time at line time 0, seconds
        std::uint64_t seed = 1;
        double corruptRate = 0.0; // fraction of frames sent with a wrong checksum
        Drills drills;
    };

    static constexpr int lineBytesPerSecond = 120; // 1200 bit/s, 10 bits a byte
    static constexpr int maxUnitsLayoutA = 4;

    explicit SimulatedUnit(const Settings& settings);

    // The next frame of the cycle as it starts on the line lineSeconds after the stream began.
    std::vector<std::uint8_t> nextFrame(double lineSeconds);

    // The data bytes D1..Dn of one frame type for the current readings.
    std::vector<std::uint8_t> frameData(int type) const;

private:
    struct Outdoor {
        int Tao, Te, Ts, Td, Tc, Toci, Fin, defrostPoint;
        int runFreq, fanLevel, fanRpm;
        int ctCurrent;    // 0.1 A
        int inputCurrent; // 0.2 A
        int busVolts;
    };
    struct Indoor {
        int Tai, Tc1, Tc2, Tm;
        int valve; // steps
        int setTemp;
        int fanSpeed; // 0 auto .. 3 high
    };

    // New readings around the steady state of the mode, for the cycle starting at `seconds`.
    void takeReadings(std::uint32_t seconds);
    // The steady readings the noise is added to: those of the mode, shifted by the drills.
    Outdoor outdoorTarget() const;
    Indoor indoorTarget(int u) const;
    bool heating() const { return settings.mode == Mode::heat; }
    int jitter(int span);
    bool unitConnected(int u) const { return (settings.unitMask >> u & 1) != 0; }
    bool unitsOn() const { return settings.mode != Mode::off; }
    int unitCount() const { return settings.layoutB ? 5 : 4; }

    std::vector<std::uint8_t> type0() const;
    std::vector<std::uint8_t> type1() const;
    std::vector<std::uint8_t> type2() const;
    std::vector<std::uint8_t> type3() const;

    Settings settings;
    std::mt19937_64 noise;  // readings
    std::mt19937_64 faults; // which frames get a bad checksum, apart so the readings stay put
    int next = 0;
    std::uint32_t clock = 0; // compressor state time of the current readings
    Outdoor out{};
    std::array<Indoor, indoorUnitCount> in{};
};

} // namespace kz
