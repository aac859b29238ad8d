#include "SimulatedUnit.h"

#include "link/FrameFormat.h"
#include "live/LiveTables.h"

#include <algorithm>
#include <cmath>

namespace kz {

namespace {

struct SteadyState {
    int Tao, Te, Ts, Td, Tc, Toci, Fin, defrostPoint;
    int runFreq, fanLevel, fanRpm, ctCurrent, inputCurrent, busVolts;
    int Tai, Tc1, Tc2, Tm, valve, setTemp, fanSpeed;
};

// Readings of a healthy system some minutes into each mode, by Mode value. Cooling: discharge
// well above the condenser, condenser well above the outdoor air, indoor coil well below the
// room. Heating: the outdoor coil below the outdoor air, the indoor coil well above the room.
// Off: everything near ambient, compressor and fans stopped.
constexpr std::array<SteadyState, 4> steadyStates{{
    // Tao Te  Ts  Td  Tc  Toci Fin dp  Hz fan rpm  CT  Idc bus  Tai Tc1 Tc2 Tm valve set fan
    {30, 30, 29, 33, 30, 30, 32, -3, 0, 0, 0, 0, 1, 325, 28, 28, 28, 28, 0, 24, 0},        // off
    {32, 44, 12, 72, 46, 62, 52, -3, 58, 6, 820, 65, 34, 310, 27, 12, 9, 8, 260, 24, 3},   // cool
    {5, -1, 2, 76, 0, 3, 55, -5, 64, 7, 880, 72, 38, 305, 20, 47, 34, 41, 300, 26, 2},     // heat
    {28, 36, 14, 62, 38, 52, 45, -3, 40, 4, 600, 40, 22, 315, 25, 13, 11, 10, 180, 24, 1}, // dry
}};

// Indoor units differ a little by position so that they are told apart on screen.
constexpr std::array<int, 5> roomOffset{0, 1, -1, 0, 1};
constexpr std::array<int, 5> coilOffset{0, -1, 1, 1, 0};
constexpr std::array<int, 5> valveOffset{0, 20, -20, 10, -10};
// P code and capacity code (capacityTable index) of the model at each position.
constexpr std::array<int, 5> pCode{2, 2, 3, 4, 3};
constexpr std::array<int, 5> capacityCode{2, 2, 4, 6, 4};

constexpr int pulsesPerRev = 12;
constexpr int jumpers = 0x40; // bit 6: the inverter module measures the input current
constexpr std::uint16_t maxTime = 0xFFFF;

std::uint8_t byteOf(int v)
{
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}
std::uint8_t temp(int celsius)
{
    return byteOf(celsius + 64);
}

// Data bytes are numbered from 1, as the unit's documentation counts them.
class DataBytes {
public:
    explicit DataBytes(int length) : bytes(static_cast<std::size_t>(length)) {}
    void set(int k, int value) { bytes.at(static_cast<std::size_t>(k - 1)) = byteOf(value); }
    void setTemp(int k, int celsius) { set(k, temp(celsius)); }
    void setWord(int k, int value)
    {
        const int v = std::clamp(value, 0, 0xFFFF);
        set(k, v & 0xFF);
        set(k + 1, v >> 8);
    }
    std::vector<std::uint8_t> take() { return std::move(bytes); }

private:
    std::vector<std::uint8_t> bytes;
};

int fanPeriod(int rpm)
{
    return rpm > 0 ? (3750000 + pulsesPerRev * rpm / 2) / (pulsesPerRev * rpm) : 0;
}

} // namespace

SimulatedUnit::SimulatedUnit(const Settings& settings)
    : settings(settings), noise(settings.seed), faults(settings.seed ^ 0x9E3779B97F4A7C15ULL)
{
    if (!settings.layoutB)
        this->settings.unitMask &= (1u << maxUnitsLayoutA) - 1;
    this->settings.unitMask &= 0x1F;
    takeReadings(settings.compTime);
}

int SimulatedUnit::jitter(int span)
{
    return static_cast<int>(noise() % static_cast<std::uint64_t>(2 * span + 1)) - span;
}

SimulatedUnit::Outdoor SimulatedUnit::outdoorTarget() const
{
    const SteadyState& s = steadyStates.at(static_cast<std::size_t>(settings.mode));
    Outdoor o{s.Tao,    s.Te,        s.Ts,           s.Td,      s.Tc,
              s.Toci,   s.Fin,       s.defrostPoint, s.runFreq, s.fanLevel,
              s.fanRpm, s.ctCurrent, s.inputCurrent, s.busVolts};
    const Drills& drills = settings.drills;
    if (drills.refrigerantLow && heating()) {
        // The outdoor coil is starved: colder, with the gas superheated and discharged hotter.
        o.Te -= 3;
        o.Ts += 5;
        o.Td += 8;
    } else if (drills.refrigerantLow) {
        // Too little refrigerant to condense: the outdoor coil sits near the outdoor air while
        // the gas leaves the indoor coils superheated and the compressor runs hot.
        o.Tc = o.Tao + 1;
        o.Te = o.Tao + 2;
        o.Toci -= 8;
        o.Ts += 8;
        o.Td += 10;
    }
    if (drills.tdSensorLoose)
        o.Td = o.Tao;
    return o;
}

SimulatedUnit::Indoor SimulatedUnit::indoorTarget(int u) const
{
    const SteadyState& s = steadyStates.at(static_cast<std::size_t>(settings.mode));
    const auto k = static_cast<std::size_t>(u);
    Indoor unit{s.Tai + roomOffset[k],
                s.Tc1 + coilOffset[k],
                s.Tc2 + coilOffset[k],
                s.Tm + coilOffset[k],
                s.valve > 0 ? s.valve + valveOffset[k] : 0,
                s.setTemp,
                s.fanSpeed};
    const Drills& drills = settings.drills;
    if (drills.refrigerantLow && s.valve > 0) {
        // The valves open wide chasing the superheat. Heating condenses barely above the room;
        // cooling lets the gas leave the coil superheated.
        unit.valve += 150;
        if (heating()) {
            unit.Tm = unit.Tai + 5;
            unit.Tc1 = unit.Tm + 6;
            unit.Tc2 = unit.Tm - 2;
        } else {
            unit.Tc1 += 6;
        }
    }
    if ((drills.stuckValves >> u & 1) != 0 && s.valve > 0) {
        // Hardly any refrigerant passes, so the coil settles near the room temperature.
        unit.valve = 40;
        if (heating()) {
            unit.Tc1 = unit.Tai + 6;
            unit.Tm = unit.Tai + 4;
            unit.Tc2 = unit.Tai + 2;
        } else {
            unit.Tc1 = unit.Tai - 1;
            unit.Tm = unit.Tai - 2;
            unit.Tc2 = unit.Tai - 3;
        }
    }
    return unit;
}

// The noise is drawn in the same order whatever the drills, so a drill changes only the
// readings it names.
void SimulatedUnit::takeReadings(std::uint32_t seconds)
{
    clock = std::min<std::uint32_t>(seconds, maxTime);
    const Outdoor o = outdoorTarget();
    const bool running = o.runFreq > 0;

    out.Tao = o.Tao + jitter(1);
    out.Te = o.Te + jitter(1);
    out.Ts = o.Ts + jitter(1);
    out.Td = o.Td + jitter(1);
    out.Tc = o.Tc + jitter(1);
    out.Toci = o.Toci + jitter(1);
    out.Fin = o.Fin + jitter(1);
    out.defrostPoint = o.defrostPoint;
    out.runFreq = running ? o.runFreq + jitter(1) : 0;
    out.fanLevel = o.fanLevel;
    out.fanRpm = running ? o.fanRpm + jitter(10) : 0;
    out.ctCurrent = running ? o.ctCurrent + jitter(2) : 0;
    out.inputCurrent = running ? o.inputCurrent + jitter(1) : o.inputCurrent;
    out.busVolts = o.busVolts + jitter(1);

    for (std::size_t u = 0; u < in.size(); ++u) {
        const Indoor target = indoorTarget(static_cast<int>(u));
        Indoor& unit = in[u];
        unit.Tai = target.Tai + jitter(1);
        unit.Tc1 = target.Tc1 + jitter(1);
        unit.Tc2 = target.Tc2 + jitter(1);
        unit.Tm = target.Tm + jitter(1);
        unit.valve = target.valve > 0 ? target.valve + jitter(4) : 0;
        unit.setTemp = target.setTemp;
        unit.fanSpeed = target.fanSpeed;
    }
}

std::vector<std::uint8_t> SimulatedUnit::nextFrame(double lineSeconds)
{
    const int type = next;
    next = (next + 1) % FrameFormat::typeCount;
    if (type == 0) {
        const double t = std::floor(std::max(0.0, lineSeconds));
        takeReadings(static_cast<std::uint32_t>(
            std::min<double>(settings.compTime + t, static_cast<double>(maxTime))));
    }
    const std::vector<std::uint8_t> data = frameData(type);
    std::vector<std::uint8_t> frame = FrameFormat::build(type, data);

    if (settings.corruptRate > 0.0) {
        const double draw = static_cast<double>(faults() >> 11) * 0x1.0p-53;
        if (draw < settings.corruptRate)
            frame.back() = static_cast<std::uint8_t>(frame.back() + 1 + faults() % 255);
    }
    return frame;
}

std::vector<std::uint8_t> SimulatedUnit::frameData(int type) const
{
    switch (type) {
    case 0:
        return type0();
    case 1:
        return type1();
    case 2:
        return type2();
    default:
        return type3();
    }
}

std::vector<std::uint8_t> SimulatedUnit::type0() const
{
    DataBytes d(FrameFormat::dataLength(0, settings.layoutB));
    const bool running = out.runFreq > 0;
    int pSum = 0;
    int totalCapacity = 0;
    for (int u = 0; u < unitCount(); ++u) {
        if (!unitConnected(u))
            continue;
        pSum += pCode[static_cast<std::size_t>(u)];
        totalCapacity +=
            capacityTable.at(static_cast<std::size_t>(capacityCode[static_cast<std::size_t>(u)]));
    }

    int relays = 0;
    if (settings.mode == Mode::heat)
        relays |= 0x08; // four-way valve reverses the cycle
    if (!running)
        relays |= 0x20; // crankcase heater keeps the stopped compressor warm
    d.set(5, relays);
    d.set(9, settings.unitMask);
    d.set(10, unitsOn() ? settings.unitMask : 0);
    d.set(12, out.fanLevel);
    d.set(14, static_cast<int>(settings.mode));
    d.set(15, out.fanLevel);
    d.set(16, pSum);
    d.set(17, 0x25);
    d.set(18, totalCapacity);
    d.set(19, unitsOn() ? totalCapacity : 0);
    d.set(20, 12);
    d.set(21, running ? out.runFreq + 4 : 0);
    d.set(23, out.runFreq);
    d.set(24, out.runFreq);
    d.set(25, out.runFreq);
    d.setWord(26, fanPeriod(steadyStates.at(static_cast<std::size_t>(settings.mode)).fanRpm));
    d.setWord(28, fanPeriod(out.fanRpm));
    d.setWord(32, static_cast<int>(clock));
    d.setWord(34, 0);
    d.setWord(settings.mode == Mode::heat ? 38 : 36, running ? static_cast<int>(clock) : 0);
    return d.take();
}

std::vector<std::uint8_t> SimulatedUnit::type1() const
{
    DataBytes d(FrameFormat::dataLength(1, settings.layoutB));
    const int busByte = (out.busVolts * 40137 + 28500) / 57000;

    // The last exchange with the inverter module: a speed command and its status answer.
    const std::array<int, 8> sent{0x55, 0x01, 0x00, out.runFreq, 0x00, 0x00, 0x00, 0x00};
    int sum = 0;
    for (int k = 0; k < 7; ++k) {
        d.set(k + 1, sent[static_cast<std::size_t>(k)]);
        sum += sent[static_cast<std::size_t>(k)];
    }
    d.set(8, sum & 0xFF);
    const std::array<int, 18> answer{
        0xAA, 0x01, 0x00, out.runFreq, busByte, out.inputCurrent, temp(out.Fin), 0, 0, 0, 0, 0, 0,
        0,    0,    0,    0,           0};
    sum = 0;
    for (int k = 0; k < 17; ++k) {
        d.set(k + 10, answer[static_cast<std::size_t>(k)]);
        sum += answer[static_cast<std::size_t>(k)];
    }
    d.set(27, sum & 0xFF);

    int tmSum = 0;
    int tc2Sum = 0;
    int working = 0;
    for (int u = 0; u < unitCount(); ++u) {
        if (unitConnected(u) && unitsOn()) {
            tmSum += in[static_cast<std::size_t>(u)].Tm;
            tc2Sum += in[static_cast<std::size_t>(u)].Tc2;
            ++working;
        }
    }
    const auto average = [working](int sum, int fallback) {
        return working > 0 ? static_cast<int>(std::lround(static_cast<double>(sum) / working))
                           : fallback;
    };
    const SteadyState& s = steadyStates.at(static_cast<std::size_t>(settings.mode));

    d.set(28, out.ctCurrent);
    d.setTemp(29, out.Fin);
    d.set(30, busByte);
    d.set(31, out.inputCurrent);
    d.setTemp(33, out.Tao);
    d.setTemp(34, out.Te);
    d.setTemp(35, out.Ts);
    d.setTemp(36, out.Td);
    d.setTemp(37, out.Tc);
    d.setTemp(38, average(tmSum, s.Tai));
    d.setTemp(39, out.defrostPoint);
    d.setTemp(40, out.Toci);
    d.set(41, 60);
    d.set(42, 58);
    d.setTemp(43, average(tc2Sum, s.Tai));
    d.setTemp(44, s.Tm);
    return d.take();
}

std::vector<std::uint8_t> SimulatedUnit::type2() const
{
    DataBytes d(FrameFormat::dataLength(2, settings.layoutB));
    const int n = unitCount();
    for (int u = 0; u < n; ++u) {
        if (!unitConnected(u))
            continue; // an empty position reports nothing
        const Indoor& unit = in[static_cast<std::size_t>(u)];
        constexpr std::array<int, 4> runModeBits{0x20, 0x20, 0x40, 0x30}; // by Mode
        const int runMode = runModeBits.at(static_cast<std::size_t>(settings.mode));
        d.set(8 * u + 3, (unitsOn() ? 0x80 : 0) | runMode | (unit.setTemp - 16));
        d.set(8 * u + 4,
              pCode[static_cast<std::size_t>(u)] << 4 | capacityCode[static_cast<std::size_t>(u)]);
        d.set(8 * u + 6, unit.fanSpeed << 6);
        d.setWord(8 * n + 4 * u + 1, unit.valve);
        d.setWord(8 * n + 4 * u + 3, 0);
    }
    return d.take();
}

std::vector<std::uint8_t> SimulatedUnit::type3() const
{
    DataBytes d(FrameFormat::dataLength(3, settings.layoutB));
    const int n = unitCount();
    int tc2Max = -64;
    int tc1Sum = 0;
    int working = 0;
    for (int u = 0; u < n; ++u) {
        if (!unitConnected(u))
            continue;
        const Indoor& unit = in[static_cast<std::size_t>(u)];
        d.setTemp(8 * u + 3, unit.Tai);
        d.setTemp(8 * u + 4, unit.Tc2);
        d.setTemp(8 * u + 5, unit.Tc1);
        d.set(8 * u + 6, unit.valve >> 1);
        d.setTemp(8 * u + 7, unit.Tm);
        d.set(8 * u + 8, unit.valve & 1);
        if (unitsOn()) {
            tc2Max = std::max(tc2Max, unit.Tc2);
            tc1Sum += unit.Tc1;
            ++working;
        }
    }
    if (working == 0)
        tc2Max = steadyStates.at(static_cast<std::size_t>(settings.mode)).Tai;

    if (settings.layoutB) {
        d.set(45, jumpers);
        d.set(46, 0x10);
        d.set(47, 0x3A);
        d.set(48, 30);
        d.set(49, 30);
        d.set(51, pulsesPerRev);
        d.set(52, 8);
        d.setTemp(53, tc2Max);
        d.setTemp(54, working > 0
                          ? static_cast<int>(std::lround(static_cast<double>(tc1Sum) / working))
                          : tc2Max);
    } else {
        d.set(40, 70);
        d.set(42, jumpers);
        d.set(43, 0x10);
        d.set(44, 0x3A);
        d.set(45, 30);
        d.set(46, 30);
        d.set(49, 8);
        d.setTemp(50, tc2Max);
    }
    return d.take();
}

} // namespace kz
