#include "live/MonitorTexts.h"

#include "live/LiveTables.h"

#include <QStringView>

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

namespace kz {

namespace {

// A box's text is put together in a fixed buffer and copied into the box only when it changed,
// into the box's own storage where it can: the monitor renders every frame at line speed and
// most boxes say the same thing frame after frame.
class Text {
public:
    void add(std::u16string_view s)
    {
        const auto n = std::min<std::size_t>(s.size(), capacity - used);
        std::copy_n(s.begin(), n, chars + used);
        used += n;
    }
    void add(char16_t c) { add(std::u16string_view(&c, 1)); }
    void number(long long n)
    {
        if (n < 0) {
            add(u'-');
            n = -n;
        }
        char16_t digits[20];
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char16_t>(u'0' + n % 10);
            n /= 10;
        } while (n != 0);
        std::reverse(digits, digits + count);
        add(std::u16string_view(digits, count));
    }
    void hexDigit(unsigned v) { add(u"0123456789ABCDEF"[v & 0x0F]); }
    void hex2(std::uint8_t b)
    {
        hexDigit(b >> 4);
        hexDigit(b);
    }
    // numerator / denominator with one decimal, a half rounded up: the "0.0" format. Exact, so
    // a value like 121.15 rounds as written and not as its nearest double; no denominator here
    // is 0, and one that were would show 0.0.
    void tenths(std::uint64_t numerator, std::uint64_t denominator)
    {
        const std::uint64_t t =
            denominator == 0 ? 0 : (20 * numerator + denominator) / (2 * denominator);
        number(static_cast<long long>(t / 10));
        add(u'.');
        number(static_cast<long long>(t % 10));
    }
    // A text kept elsewhere (a diagnostic text of any length) stands for the whole box; it is
    // shared with the box, not copied.
    void whole(QString text) { kept = std::move(text); }

    void putInto(QString& box) const
    {
        if (!kept.isNull()) {
            if (box != kept)
                box = kept;
            return;
        }
        const QStringView text(chars, static_cast<qsizetype>(used));
        if (box == text)
            return;
        box.resize(text.size());
        std::copy(text.begin(), text.end(), box.data());
    }

private:
    static constexpr std::size_t capacity = 128;
    char16_t chars[capacity];
    std::size_t used = 0;
    QString kept;
};

// What a row reads: the data bytes of a frame (first = 1, so byte(k) is Dk) or the eight raw
// bytes of one indoor unit (first = 0). A byte past the end reads as 0.
struct Source {
    const FrameStore& store;
    const DiagnosticTexts& texts;
    std::span<const std::uint8_t> bytes;
    int first = 1;
    int unit = 0;

    std::uint8_t byte(int k) const
    {
        const auto i = static_cast<std::size_t>(k - first);
        return k >= first && i < bytes.size() ? bytes[i] : std::uint8_t{0};
    }
    unsigned word(int k) const { return byte(k) + 256u * byte(k + 1); }
};

std::uint8_t frameByte(const FrameStore& store, int type, int k)
{
    const auto& data = store.frameData[static_cast<std::size_t>(type)];
    const auto i = static_cast<std::size_t>(k - 1);
    return k >= 1 && i < data.size() ? data[i] : std::uint8_t{0};
}

std::uint8_t connectedUnits(const FrameStore& store)
{
    return frameByte(store, 0, 9);
}

// Bit 6 of the last jumper byte: the inverter module reports its input current instead of the
// supply voltage, and its frames have fixed lengths.
bool inputCurrentModule(const FrameStore& store)
{
    return (frameByte(store, 3, store.layoutB ? 45 : 42) & 0x40) != 0;
}

// The building blocks the boxes are made of.

void yesNo(Text& t, bool set)
{
    t.add(set ? u"有" : u"无");
}
void onOff(Text& t, bool set)
{
    t.add(set ? u"开" : u"关");
}
void hz(Text& t, std::uint8_t b)
{
    t.number(b);
    t.add(u"Hz");
}
void hzOrStop(Text& t, std::uint8_t b)
{
    if (b == 0)
        t.add(u"停机");
    else
        hz(t, b);
}
void hzOrOff(Text& t, std::uint8_t b)
{
    if (b == 0)
        t.add(u"禁止");
    else
        hz(t, b);
}
void celsius(Text& t, std::uint8_t b)
{
    t.number(b - 64);
    t.add(u"℃");
}
void level(Text& t, std::uint8_t b)
{
    if (b == 0) {
        t.add(u"停风");
        return;
    }
    t.number(b);
    t.add(u"级");
}
// A pulse count of 0 gives no speed, like a period of 0: the box says 0.0 rather than guess.
void rpm(Text& t, unsigned period, int pulsesPerRev)
{
    if (period == 0 || pulsesPerRev <= 0)
        t.tenths(0, 1);
    else
        t.tenths(3750000, static_cast<std::uint64_t>(pulsesPerRev) * period);
    t.add(u"转");
}
void hms(Text& t, unsigned seconds)
{
    const unsigned minutes = seconds / 60 % 60;
    const unsigned secs = seconds % 60;
    t.number(seconds / 3600);
    t.add(u':');
    t.add(static_cast<char16_t>(u'0' + minutes / 10));
    t.add(static_cast<char16_t>(u'0' + minutes % 10));
    t.add(u':');
    t.add(static_cast<char16_t>(u'0' + secs / 10));
    t.add(static_cast<char16_t>(u'0' + secs % 10));
}
void hex(Text& t, std::uint8_t b)
{
    t.hex2(b);
}
void rate(Text& t, std::uint8_t b)
{
    if (b == 0) {
        t.add(u"禁止");
    } else if (b <= 4) {
        t.number(5 / b);
        t.add(u"Hz/s");
    } else {
        t.add(u"1Hz/");
        t.number(b / 5);
        t.add(u's');
    }
}
void twoDigits(Text& t, std::uint8_t b)
{
    if (b < 10)
        t.add(u'0');
    t.number(b);
}
void horsepower(Text& t, std::uint8_t b)
{
    t.tenths(b, 10);
    t.add(u"匹");
}
void amps(Text& t, std::uint8_t b)
{
    t.tenths(b, 10);
    t.add(u'A');
}
void minutes(Text& t, std::uint8_t b)
{
    t.number(b);
    t.add(u"分");
}

// How a row turns what it reads into its box's text; false leaves the box as it is.
using Render = bool (*)(Text&, const Source&, int at, std::uint8_t mask);

template <void (*Block)(Text&, std::uint8_t)>
bool oneByte(Text& t, const Source& s, int at, std::uint8_t)
{
    Block(t, s.byte(at));
    return true;
}
template <void (*Block)(Text&, bool)> bool bit(Text& t, const Source& s, int at, std::uint8_t mask)
{
    Block(t, (s.byte(at) & mask) != 0);
    return true;
}
template <void (*Block)(Text&, unsigned)>
bool twoBytes(Text& t, const Source& s, int at, std::uint8_t)
{
    Block(t, s.word(at));
    return true;
}

bool fanSpeed(Text& t, const Source& s, int at, std::uint8_t)
{
    rpm(t, s.word(at), s.store.fanPulsesPerRev);
    return true;
}
bool outdoorMode(Text& t, const Source& s, int at, std::uint8_t)
{
    constexpr std::u16string_view names[] = {u"关机", u"制冷", u"制热", u"除湿"};
    const std::uint8_t mode = s.byte(at);
    t.add(names[mode < 4 ? mode : 0]);
    return true;
}
bool unloading(Text& t, const Source&, int, std::uint8_t)
{
    t.add(u"关");
    return true;
}
bool outdoorFault(Text& t, const Source& s, int at, std::uint8_t)
{
    if (s.byte(at) != 0)
        t.whole(s.texts.outdoorText(s.byte(at + 1)));
    else
        t.add(u"无");
    return true;
}
// The accumulated oil-return time is kept apart for heating.
bool oilReturnTime(Text& t, const Source& s, int at, std::uint8_t)
{
    hms(t, s.word(s.byte(14) == 2 ? at + 2 : at));
    return true;
}
bool startMode(Text& t, const Source& s, int at, std::uint8_t)
{
    if ((s.byte(at) & 0x08) == 0)
        t.add(u"否");
    else
        t.add((s.byte(8) & 0x01) != 0 ? u"热启动" : u"冷启动");
    return true;
}

// The inverter module traffic: which bytes of the copies count depends on the module kind and,
// for the other kind, on a command byte of each copy. A code not listed leaves the copy empty.
struct CopyLength {
    std::uint8_t code;
    int lastByte;
};
constexpr CopyLength sentLengths[] = {{0x00, 9}, {0x10, 8}, {0x41, 6}, {0x1A, 6}};
constexpr CopyLength receivedLengths[] = {{0x00, 18}, {0x10, 22}, {0x41, 15}, {0x1A, 17}};

int copyEnd(std::span<const CopyLength> lengths, std::uint8_t code, int empty)
{
    const auto found = std::find_if(lengths.begin(), lengths.end(),
                                    [code](const CopyLength& l) { return l.code == code; });
    return found != lengths.end() ? found->lastByte : empty;
}
void hexBytes(Text& t, const Source& s, int from, int to, std::u16string_view gap)
{
    for (int k = from; k <= to; ++k) {
        t.add(gap);
        t.hex2(s.byte(k));
    }
}
bool sentCopy(Text& t, const Source& s, int at, std::uint8_t)
{
    const int last = inputCurrentModule(s.store) ? 8 : copyEnd(sentLengths, s.byte(3), at - 1);
    hexBytes(t, s, at, last, u"  ");
    return true;
}
bool receivedCopy(Text& t, const Source& s, int at, std::uint8_t)
{
    const int last =
        inputCurrentModule(s.store) ? 27 : copyEnd(receivedLengths, s.byte(12), at - 1);
    hexBytes(t, s, at, last, u" ");
    return true;
}
// The input current (byte x 0.2 A, shown without its unit) or the supply voltage
// (byte x 72.69 / 51 V).
bool currentOrVoltage(Text& t, const Source& s, int at, std::uint8_t)
{
    const std::uint8_t b = s.byte(at);
    if (inputCurrentModule(s.store)) {
        t.tenths(2u * b, 10);
    } else {
        t.tenths(7269u * b, 5100);
        t.add(u'V');
    }
    return true;
}
// Bus voltage, byte x 570 / 401.37 V; a module that reports its input current hides the box.
bool busVoltage(Text& t, const Source& s, int at, std::uint8_t)
{
    if (inputCurrentModule(s.store))
        return false;
    t.tenths(57000u * s.byte(at), 40137);
    t.add(u'V');
    return true;
}

// Jumper switch i + 1 is bit i; both lists are shown in rising order.
void switchList(Text& t, std::uint8_t b, bool on)
{
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        if (((b >> i) & 1) != (on ? 1 : 0))
            continue;
        if (!first)
            t.add(u' ');
        t.number(i + 1);
        first = false;
    }
}
bool jumpers(Text& t, const Source& s, int at, std::uint8_t)
{
    const std::uint8_t b = s.byte(at);
    if (b == 0x00) {
        t.add(u" OFF:");
        switchList(t, b, false);
    } else {
        t.add(u"ON:");
        switchList(t, b, true);
        if (b != 0xFF) {
            t.add(u"   OFF:");
            switchList(t, b, false);
        }
    }
    return true;
}
bool valveSpeeds(Text& t, const Source& s, int at, std::uint8_t)
{
    t.number(s.byte(at));
    t.add(u"ms/");
    t.number(s.byte(at + 1));
    t.add(u"ms");
    return true;
}
// Only valid when the last type-0 frame says so (its byte 3 bit 4).
bool highEfficiencyFrequency(Text& t, const Source& s, int at, std::uint8_t)
{
    if ((frameByte(s.store, 0, 3) & 0x10) != 0)
        hz(t, s.byte(at));
    else
        t.add(u"禁止");
    return true;
}

// The selected indoor unit's details, from its eight raw bytes.

bool unitMode(Text& t, const Source& s, int at, std::uint8_t)
{
    constexpr std::u16string_view names[] = {u"自动", u"送风", u"制冷", u"除湿",
                                             u"制热", u"辅热", u"辅热", u"辅热"};
    const std::uint8_t b = s.byte(at);
    t.add((b & 0x80) == 0 ? std::u16string_view(u"关机") : names[(b & 0x70) >> 4]);
    return true;
}
bool unitFanSpeed(Text& t, const Source& s, int at, std::uint8_t)
{
    constexpr std::u16string_view names[] = {u"自动", u"低风", u"中风", u"高风"};
    t.add(names[s.byte(at) >> 6]);
    return true;
}
bool setTemperature(Text& t, const Source& s, int at, std::uint8_t)
{
    t.number((s.byte(at) & 0x0F) + 16);
    t.add(u"℃");
    return true;
}
bool pCode(Text& t, const Source& s, int at, std::uint8_t)
{
    t.hexDigit(s.byte(at) >> 4);
    return true;
}
bool capacity(Text& t, const Source& s, int at, std::uint8_t)
{
    t.tenths(capacityTable[s.byte(at) & 0x0F], 10);
    return true;
}
bool indoorFault(Text& t, const Source& s, int at, std::uint8_t)
{
    t.whole(s.texts.indoorText(s.byte(at)));
    return true;
}
// Upper eight bits in sensor byte 5, the lowest bit in bit 0 of sensor byte 7.
bool targetValve(Text& t, const Source& s, int at, std::uint8_t)
{
    t.number(s.byte(at) * 2 + (s.byte(7) & 0x01));
    return true;
}

// Where the valve openings of a unit lie in the type-2 data and which bit of type-0 byte 13
// flags a forced setting; the openings are shown unsigned, 0..65535.
struct ValveLayout {
    int units;
    int currentLow; // of unit 0; the high byte follows, each unit 4 bytes further on
    int forcedLow;
    int firstFlagBit;
};
constexpr ValveLayout valveLayoutA{4, 33, 35, 4};
constexpr ValveLayout valveLayoutB{5, 41, 43, 0};

const ValveLayout& valveLayout(const FrameStore& store)
{
    return store.layoutB ? valveLayoutB : valveLayoutA;
}
bool valveCurrent(Text& t, const Source& s, int, std::uint8_t)
{
    t.number(s.word(valveLayout(s.store).currentLow + 4 * s.unit));
    return true;
}
bool valveForced(Text& t, const Source& s, int, std::uint8_t)
{
    t.number(s.word(valveLayout(s.store).forcedLow + 4 * s.unit));
    return true;
}
bool valveForcedFlag(Text& t, const Source& s, int, std::uint8_t)
{
    const int bitNumber = valveLayout(s.store).firstFlagBit + s.unit;
    yesNo(t, ((frameByte(s.store, 0, 13) >> bitNumber) & 1) != 0);
    return true;
}

// One row per box: which box, its caption, where it reads (a data byte number Dk in layout A
// and in layout B, notInLayout where the layout has no such field; or the index of a unit's
// raw byte),
// a bit mask where one bit counts, and how the text is made. Some rows are steps instead of
// boxes: the unit lamps of the type-0 frame, the module kind of the type-1 frame.
enum class Step : std::uint8_t { box, unitLamps, moduleKind };
constexpr int notInLayout = 0xFF;

struct BoxRow {
    bool indoor; // Text4 rather than Text2
    std::uint8_t index;
    const char16_t* caption;
    std::uint8_t atA;
    std::uint8_t atB;
    std::uint8_t mask;
    Render render;
    Step step = Step::box;
};

constexpr BoxRow T2(int i, const char16_t* caption, int at, Render render, int mask = 0)
{
    return {false, std::uint8_t(i), caption, std::uint8_t(at), std::uint8_t(at), std::uint8_t(mask),
            render};
}
constexpr BoxRow T4(int i, const char16_t* caption, int at, Render render, int mask = 0)
{
    return {true,  std::uint8_t(i), caption, std::uint8_t(at), std::uint8_t(at), std::uint8_t(mask),
            render};
}
// A row whose byte moves with the layout.
constexpr BoxRow byLayout(BoxRow row, int atA, int atB)
{
    row.atA = std::uint8_t(atA);
    row.atB = std::uint8_t(atB);
    return row;
}
constexpr BoxRow asStep(BoxRow row, Step step)
{
    row.step = step;
    return row;
}

// In the order the boxes are written; the unit lamps come between the coil limit and the
// requested frequency.
constexpr BoxRow type0Rows[] = {
    T2(0, u"工作模式", 14, outdoorMode),
    T2(1, u"接收风速", 12, oneByte<level>),
    T2(2, u"实际风速", 15, oneByte<level>),
    T2(3, u"强制", 6, bit<yesNo>, 0x08),
    T2(4, u"额定", 6, bit<yesNo>, 0x04),
    T2(5, u"缩时", 6, bit<yesNo>, 0x10),
    T2(12, u"PTC", 5, bit<onOff>, 0x04),
    T2(13, u"四通", 5, bit<onOff>, 0x08),
    T2(6, u"目标频率", 23, oneByte<hzOrStop>),
    T2(7, u"输出频率", 24, oneByte<hzOrStop>),
    T2(8, u"工作频率", 25, oneByte<hzOrStop>),
    T2(10, u"回油", 3, bit<yesNo>, 0x02),
    T2(11, u"除霜", 3, bit<yesNo>, 0x01),
    T2(14, u"卸载", 0, unloading),
    T2(15, u"喷射", 5, bit<onOff>, 0x80),
    T2(16, u"设定风机转速", 26, fanSpeed),
    T2(17, u"风机实际转速", 28, fanSpeed),
    T2(18, u"故障代码", 30, outdoorFault),
    T2(19, u"加热带", 5, bit<onOff>, 0x20),
    T2(20, u"氧吧", 5, bit<onOff>, 0x40),
    T2(21, u"压机开停时间", 32, twoBytes<hms>),
    T2(22, u"除霜累计时间", 34, twoBytes<hms>),
    T2(23, u"回油累计时间", 36, oilReturnTime),
    T2(24, u"S代码", 17, oneByte<hex>),
    T2(26, u"Eeprom版本", 20, oneByte<twoDigits>),
    T2(49, u"盘管温控频率", 22, oneByte<hzOrOff>),
    asStep(T2(0, nullptr, 9, nullptr), Step::unitLamps),
    T4(15, u"要求频率", 21, oneByte<hzOrStop>),
    T4(16, u"P代码总和", 16, oneByte<hex>),
    T4(17, u"开机容量", 19, oneByte<horsepower>),
    T4(18, u"内机容量", 18, oneByte<horsepower>),
    T2(44, u"启动方式", 3, startMode),
};

constexpr BoxRow type1Rows[] = {
    T4(22, u"发往模块数据", 1, sentCopy),
    T4(23, u"接收模块数据", 10, receivedCopy),
    T2(9, u"CT电流", 28, oneByte<amps>),
    T2(46, u"强制频率", 41, oneByte<hz>),
    T2(47, u"额定频率", 42, oneByte<hz>),
    T2(50, u"低压限频", 51, oneByte<hzOrOff>),
    T2(51, u"吐气限频", 45, oneByte<hzOrOff>),
    T2(52, u"电流限频", 47, oneByte<hzOrOff>),
    T2(53, u"高压限频", 49, oneByte<hzOrOff>),
    T2(27, u"模块温度限频", 52, oneByte<hzOrOff>),
    T2(54, u"吐气限速", 46, oneByte<rate>),
    T2(55, u"电流限速", 48, oneByte<rate>),
    T2(56, u"高压限速", 50, oneByte<rate>),
    T2(28, u"模块温度限速", 53, oneByte<rate>),
    T2(34, u"Ta", 33, oneByte<celsius>),
    T2(35, u"Te", 34, oneByte<celsius>),
    T2(36, u"Tc", 37, oneByte<celsius>),
    T2(37, u"Ts", 35, oneByte<celsius>),
    T2(38, u"Td", 36, oneByte<celsius>),
    T2(39, u"目标温度", 44, oneByte<celsius>),
    T2(40, u"除霜点", 39, oneByte<celsius>),
    T2(41, u"Toci", 40, oneByte<celsius>),
    T2(42, u"Tc2ave", 43, oneByte<celsius>),
    T2(43, u"Tmave", 38, oneByte<celsius>),
    asStep(T4(28, u"电源电压", 31, currentOrVoltage), Step::moduleKind),
    T4(27, u"母线电压", 30, busVoltage),
    T4(26, u"模块板温度", 29, oneByte<celsius>),
    T2(29, u"模块停止因素", 32, oneByte<hex>),
};

constexpr BoxRow type3Rows[] = {
    byLayout(T2(45, u"跳线", 0, jumpers), 42, 45),
    byLayout(T2(57, u"SW01_SW02", 0, oneByte<hex>), 43, 46),
    byLayout(T4(24, u"除霜时间", 0, oneByte<minutes>), 49, 52),
    byLayout(T4(25, u"阀开关速度", 0, valveSpeeds), 45, 48),
    byLayout(T2(25, u"机型字节", 0, oneByte<hex>), 44, 47),
    byLayout(T2(48, u"高效频率", 0, highEfficiencyFrequency), 40, notInLayout),
    byLayout(T4(19, u"开机Tc2max", 0, oneByte<celsius>), 50, 53),
    byLayout(T2(58, u"Tc1ave", 0, oneByte<celsius>), notInLayout, 54),
};

// The selected unit's details: status bytes (type 2), sensor bytes (type 3) and valves. `at` is
// the index 0..7 of the unit's raw byte.
constexpr BoxRow statusRows[] = {
    T4(0, u"运行模式", 2, unitMode),     T4(2, u"设定温度", 2, setTemperature),
    T4(1, u"设定风速", 5, unitFanSpeed), T4(3, u"健康", 5, bit<yesNo>, 0x10),
    T4(4, u"P代码", 3, pCode),           T4(5, u"匹数", 3, capacity),
    T4(6, u"故障", 7, indoorFault),
};
constexpr BoxRow sensorRows[] = {
    T4(11, u"环境温度", 2, oneByte<celsius>), T4(12, u"Tc2 温度", 3, oneByte<celsius>),
    T4(13, u"Tc1 温度", 4, oneByte<celsius>), T4(14, u"Tm 温度", 6, oneByte<celsius>),
    T4(7, u"阀目标开度", 5, targetValve),
};
constexpr BoxRow valveRows[] = {
    T4(8, u"阀当前开度", 0, valveCurrent),
    T4(9, u"阀强制开度", 0, valveForced),
    T4(10, u"阀强制设定", 0, valveForcedFlag),
};

const std::span<const BoxRow> allRows[] = {type0Rows,  type1Rows,  type3Rows,
                                           statusRows, sensorRows, valveRows};

std::span<const BoxRow> rowsOf(int type)
{
    switch (type) {
    case 0:
        return type0Rows;
    case 1:
        return type1Rows;
    case 3:
        return type3Rows;
    default:
        return {};
    }
}

QString unitCaption(int unit)
{
    return QString::number(unit + 1) + QStringLiteral("号内机信息");
}

QString& boxOf(MonitorTexts& m, const BoxRow& row)
{
    return row.indoor ? m.Text4[row.index] : m.Text2[row.index];
}

// A lamp per connected unit, green or red by its state flag. A selected unit that has gone
// passes the selection on to the connected units in turn, so the highest of them ends up
// selected; when none is connected at all, the first one to come back is selected.
void showUnitLamps(MonitorTexts& m, const FrameStore& store)
{
    const std::uint8_t connected = connectedUnits(store);
    const std::uint8_t states = frameByte(store, 0, 10);
    const int n = store.indoorUnitCount();
    for (int u = 0; u < n; ++u) {
        const auto lamp = static_cast<std::size_t>(u);
        if (((connected >> u) & 1) == 0) {
            m.lamps[lamp] = MonitorTexts::Lamp::hidden;
            if (u != m.selectedIndoor)
                continue;
            for (int v = 0; v < n; ++v) {
                if (((connected >> v) & 1) != 0) {
                    m.selectedIndoor = static_cast<std::int16_t>(v);
                    m.UnitInDoorFrm = unitCaption(v);
                }
            }
            continue;
        }
        if (m.noIndoorShown) {
            m.noIndoorShown = false;
            m.selectedIndoor = static_cast<std::int16_t>(u);
            m.UnitInDoorFrm = unitCaption(u);
        }
        m.lamps[lamp] =
            ((states >> u) & 1) != 0 ? MonitorTexts::Lamp::green : MonitorTexts::Lamp::red;
    }
    if ((connected & ((1u << n) - 1)) == 0) {
        m.noIndoorShown = true;
        m.UnitInDoorFrm = QStringLiteral("没有连接内机");
    }
}

void writeRows(MonitorTexts& m, std::span<const BoxRow> rows, const Source& source)
{
    for (const BoxRow& row : rows) {
        const int at = source.store.layoutB ? row.atB : row.atA;
        if (at == notInLayout)
            continue;
        if (row.step == Step::unitLamps) {
            showUnitLamps(m, source.store);
            continue;
        }
        if (row.step == Step::moduleKind) {
            const bool inputCurrent = inputCurrentModule(source.store);
            m.Text3_28 = inputCurrent ? QStringLiteral("输入电流") : QStringLiteral("电源电压");
            m.busVoltageShown = !inputCurrent;
        }
        Text text;
        if (row.render(text, source, at, row.mask))
            text.putInto(boxOf(m, row));
    }
}

// The raw bytes of the selected unit when it is connected; a unit the layout does not carry
// counts as not connected.
const std::array<std::uint8_t, 8>* selectedBytes(const MonitorTexts& m, const IndoorBytes& units,
                                                 const FrameStore& store)
{
    const int u = m.selectedIndoor;
    if (u < 0 || u >= static_cast<int>(units.size()) || ((connectedUnits(store) >> u) & 1) == 0)
        return nullptr;
    return &units[static_cast<std::size_t>(u)];
}

// Boxes 0 to 6. The record's status decode has run by now; these read the raw bytes anyway.
void showStatusDetails(MonitorTexts& m, const FrameStore& store, const DiagnosticTexts& texts)
{
    if (const auto* bytes = selectedBytes(m, store.indoorStatusBytes, store))
        writeRows(m, statusRows, Source{store, texts, *bytes, 0, m.selectedIndoor});
}

// Boxes 11 to 14 and 7. The unit does this before the record's sensor decode; as both read the
// same raw bytes and neither changes them, doing it after the decode shows the same.
void showSensorDetails(MonitorTexts& m, const FrameStore& store, const DiagnosticTexts& texts)
{
    if (const auto* bytes = selectedBytes(m, store.indoorSensorBytes, store))
        writeRows(m, sensorRows, Source{store, texts, *bytes, 0, m.selectedIndoor});
}

// Boxes 8 to 10, whether or not the unit is connected, for a unit the layout carries.
void showValves(MonitorTexts& m, const FrameStore& store, const DiagnosticTexts& texts)
{
    if (m.selectedIndoor < 0 || m.selectedIndoor >= valveLayout(store).units)
        return;
    writeRows(m, valveRows, Source{store, texts, store.frameData[2], 1, m.selectedIndoor});
}

QString captionOf(int index, bool indoor)
{
    for (std::span<const BoxRow> rows : allRows) {
        for (const BoxRow& row : rows) {
            if (row.step != Step::unitLamps && row.indoor == indoor && row.index == index)
                return QString::fromUtf16(row.caption);
        }
    }
    return {};
}

} // namespace

QString MonitorTexts::outdoorCaption(int i)
{
    return captionOf(i, false);
}

QString MonitorTexts::indoorCaption(int i)
{
    return captionOf(i, true);
}

void MonitorTexts::frameDecoded(int type, const FrameStore& store, const DiagnosticTexts& texts)
{
    if (type < 0 || type >= static_cast<int>(store.frameData.size()))
        return;
    if (type == 2) {
        showStatusDetails(*this, store, texts);
        showValves(*this, store, texts);
        return;
    }
    if (type == 3)
        showSensorDetails(*this, store, texts);
    writeRows(*this, rowsOf(type),
              Source{store, texts, store.frameData[static_cast<std::size_t>(type)], 1, 0});
}

// The record's decodes that the unit runs again on a click read the same raw bytes as before
// and change nothing, so only the texts are made here.
void MonitorTexts::selectUnit(int unit, const FrameStore& store, const DiagnosticTexts& texts)
{
    if (unit < 0 || unit >= unitCount)
        return;
    selectedIndoor = static_cast<std::int16_t>(unit);
    UnitInDoorFrm = unitCaption(unit);
    showStatusDetails(*this, store, texts);
    showSensorDetails(*this, store, texts);
    showValves(*this, store, texts);
}

void MonitorTexts::clear(const FrameStore& store)
{
    for (int u = 0; u < store.indoorUnitCount() && u < unitCount; ++u)
        lamps[static_cast<std::size_t>(u)] = Lamp::hidden;
    const int lastOutdoor = std::clamp<int>(store.lastOutdoorBox, -1, outdoorBoxCount - 1);
    for (int i = 0; i <= lastOutdoor; ++i)
        Text2[static_cast<std::size_t>(i)].resize(0);
    for (QString& box : Text4)
        box.resize(0);
}

std::array<QString, 8> MonitorTexts::rawRow(const FrameStore& store, bool sensorBytes, int unit)
{
    std::array<QString, 8> cells;
    const IndoorBytes& units = sensorBytes ? store.indoorSensorBytes : store.indoorStatusBytes;
    if (unit < 0 || unit >= static_cast<int>(units.size()) ||
        ((connectedUnits(store) >> unit) & 1) == 0)
        return cells;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        Text text;
        text.hex2(units[static_cast<std::size_t>(unit)][k]);
        text.putInto(cells[k]);
    }
    return cells;
}

} // namespace kz
