#pragma once

#include "link/SystemSize.h"
#include "live/DiagnosticTexts.h"
#include "live/FrameStore.h"

#include <QString>

#include <array>
#include <cstdint>

namespace kz {

// What the engineering monitor's boxes say: every field of the last good frame of each type as
// Chinese text, the unit lamps, the caption of the unit frame and the selected unit's details,
// and the raw indoor bytes in hexadecimal. The window only copies these texts into its boxes, and
// kzdecode prints the same ones, so both show what this class worked out.
class MonitorTexts {
public:
    static constexpr int outdoorBoxCount = 59; // Text1/Text2 0..58
    static constexpr int indoorBoxCount = 29;  // Text3/Text4 0..28
    static constexpr int unitCount = indoorUnitCount;

    enum class Lamp { hidden, green, red };

    // Text2(i) and Text4(i); the captions Text1/Text3 are fixed except Text3(28).
    std::array<QString, outdoorBoxCount> Text2{};
    std::array<QString, indoorBoxCount> Text4{};
    QString Text3_28 = QStringLiteral("电源电压");
    // Text3(27) and Text4(27) are shown for a module that reports its bus voltage.
    bool busVoltageShown = true;
    std::array<Lamp, unitCount> lamps{Lamp::hidden, Lamp::hidden, Lamp::hidden, Lamp::hidden,
                                      Lamp::hidden};
    QString UnitInDoorFrm = QStringLiteral("没有连接内机");
    std::int16_t selectedIndoor = 0;
    bool noIndoorShown = false;

    // The fixed captions Text1(i) and Text3(i) ("" for an index without one). Boxes 20 and 21
    // of Text3/Text4, the time of day and the checksum box, belong to the link indicators:
    // they have no caption here and this class never writes Text4(20) or Text4(21).
    static QString outdoorCaption(int i);
    // What the checksum box, Text4(21), says after a frame.
    static QString checksumText(bool good)
    {
        return good ? QStringLiteral("正确！") : QStringLiteral("出错！");
    }
    static constexpr int checksumBox = 21;
    static QString indoorCaption(int i);

    // After a good frame of this type was stored and decoded: the boxes that type writes, in the
    // order the unit writes them. Every byte value gives a text; nothing here can fail. A fan
    // period of 0 or a pulse count of 0 shows "0.0转"; valve openings are shown unsigned
    // (0..65535). A selected unit that the layout does not carry (index 4 in layout A) counts
    // as not connected: its details keep their text and it gets no valve boxes.
    void frameDecoded(int type, const FrameStore& store, const DiagnosticTexts& texts);
    // A click on unit label i: that unit's details (when it is connected) and its valve boxes.
    void selectUnit(int unit, const FrameStore& store, const DiagnosticTexts& texts);
    // The monitor's clear command: lamps hidden, every value box empty; captions stay.
    void clear(const FrameStore& store);

    // A raw indoor byte row as the raw data view shows it: eight "0A"-style cells, or eight empty
    // cells for a unit that is not connected.
    static std::array<QString, 8> rawRow(const FrameStore& store, bool sensorBytes, int unit);
};

} // namespace kz
