/*
 * Holds the fixed catalogue of outdoor models and indoor unit types and answers lookups on it by
 * outdoor index. Each lookup checks the index with knownOutdoor and falls back on its own default
 * when it names no model. capacityIndex reads a capacity from any model text, the no-indoor
 * caption included, and positionCaption turns a position number into its letter.
 */
#include "install/UnitCatalogue.h"

namespace kz::UnitCatalogue {

namespace {

constexpr const char* wallV[] = {"WV07-K4-IN", "WV09-K4-IN", "WV12-K4-IN", "WV18-K4-IN"};
constexpr const char* wallH[] = {"WH07-K4-IN", "WH09-K4-IN", "WH12-K4-IN"};
constexpr const char* cassette[] = {"CS09-K4-IN", "CS12-K4-IN", "CS14-K4-IN", "CS18-K4-IN"};
constexpr const char* slimDuct[] = {"SD09-K4-IN", "SD12-K4-IN", "SD14-K4-IN", "SD18-K4-IN"};
constexpr const char* floorCeiling[] = {"FC14-K4-IN", "FC18-K4-IN"};
constexpr const char* console[] = {"CN09-K4-IN", "CN12-K4-IN"};

// Pictures are shared: several models use the same key. By index, positionsOffered runs 3, 3, 4,
// 4, 4, 5.
constexpr std::array<OutdoorModel, outdoorCount> outdoor{{
    {"MO18-K4-OT", 18, 3, "Outdoor18", 167},
    {"MO22-K4-OT", 22, 3, "Outdoor18", 150},
    {"MO25-K4-OT", 25, 4, "Outdoor25", 156},
    {"MO28-K4-OT", 28, 4, "Outdoor28", 150},
    {"MO34-K4-OT", 34, 4, "Outdoor28", 141},
    {"MO36-K4-OT", 36, 5, "Outdoor28", 133},
}};

constexpr std::array<IndoorType, typeCount> indoor{{
    {"Wall mounted (V)", "WallV", wallV},
    {"Wall mounted (H)", "WallH", wallH},
    {"Cassette", "Cassette", cassette},
    {"Slim Duct", "SlimDuct", slimDuct},
    {"Floor Ceiling", "FloorCeiling", floorCeiling},
    {"Console", "Console", console},
}};

bool knownOutdoor(int outdoorIndex)
{
    return outdoorIndex >= 0 && outdoorIndex < outdoorCount;
}

} // namespace

const std::array<OutdoorModel, outdoorCount>& outdoorModels()
{
    return outdoor;
}

const std::array<IndoorType, typeCount>& indoorTypes()
{
    return indoor;
}

int positionsOffered(int outdoorIndex)
{
    return knownOutdoor(outdoorIndex)
               ? outdoor[static_cast<std::size_t>(outdoorIndex)].positionsOffered
               : smallestPositions;
}

int recommendedRatio(int outdoorIndex)
{
    return knownOutdoor(outdoorIndex)
               ? outdoor[static_cast<std::size_t>(outdoorIndex)].recommendedRatio
               : 0;
}

QString outdoorPicture(int outdoorIndex)
{
    // An unknown index shows the picture of index 0, "Outdoor18", rather than none.
    const int index = knownOutdoor(outdoorIndex) ? outdoorIndex : 0;
    return QString::fromLatin1(outdoor[static_cast<std::size_t>(index)].pictureKey);
}

int capacityIndex(QStringView modelText)
{
    // Takes the characters at offsets 2 and 3. "WV07-K4-IN" gives "07", read as 7. "No Indoor
    // Unit" gives " I": the blank is skipped, and "I" ends the loop with 0.
    QStringView digits = modelText.mid(2, 2);
    while (!digits.isEmpty() && digits.front() == u' ')
        digits = digits.mid(1);
    int value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QString positionCaption(int p)
{
    // No range check: p = 1 gives "Unit A" and p = 3 gives "Unit C".
    return QStringLiteral("Unit %1").arg(QChar(u'A' + (p - 1)));
}

} // namespace kz::UnitCatalogue
