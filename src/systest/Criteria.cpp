/*
 * Maps the fifteen criteria selectors to the thresholds and start delays of Criteria, and builds
 * the captions that show them. A selector's list text is read as a whole number, multiplied by its
 * scale and stored in the member that field() picks for its index. fromPositions first turns list
 * positions into those texts through listTexts. The caption table ties each label index to its
 * frame, its rule and the selector whose value it shows. caption() divides the stored value by the
 * same scale, so a delay kept in seconds reads in minutes again.
 */
#include "systest/Criteria.h"

#include "LogCategories.h"

#include <algorithm>
#include <limits>

namespace kz {

namespace {

// Position p of selector k's list shows firstValue + p. Example: Coolz2 starts at 0, so its
// default position 5 shows "5". The delays start at 5 with scale 60, so their default position 10
// shows "15", which is stored as 900 seconds.
struct SelectorRow {
    int firstValue; // the text at list position 0
    int scale;      // selector value -> stored value
};

// cmbPreference 0..14: Coolz1, Coolz2, Coolz3(1..5), Heatz1, Heatz2(1..5), the cooling and the
// heating start delay (minutes on the panel, seconds in the test).
constexpr SelectorRow selectors[Criteria::selectorCount] = {
    {5, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1},  {0, 1},  {5, 1},
    {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {5, 60}, {5, 60},
};

template <typename C> // Criteria or const Criteria
auto& field(C& criteria, int k)
{
    if (k == 0)
        return criteria.Coolz1;
    if (k == 1)
        return criteria.Coolz2;
    if (k <= 6)
        return criteria.Coolz3[static_cast<std::size_t>(k - 1)];
    if (k == 7)
        return criteria.Heatz1;
    if (k <= 12)
        return criteria.Heatz2[static_cast<std::size_t>(k - 7)];
    if (k == 13)
        return criteria.startDelayCool;
    return criteria.startDelayHeat;
}

// Guards firstValue and listTexts: outside 0..14 they give 0 and an empty list instead of reading
// past the selector table.
bool isSelector(int k)
{
    return k >= 0 && k < Criteria::selectorCount;
}

// Decides how caption() joins a label's words with the value of its selector.
enum class Rule {
    Fixed,      // text as it is
    ValueAfter, // text, then the selector's value
    ValueFirst, // the selector's value, then text
};

// selector is -1 on Fixed rows and is read only for the other two rules.
struct CaptionRow {
    int index; // lblPreference(index)
    int frame;
    Rule rule;
    int selector;
    const char16_t* text;
};

constexpr int cool = Criteria::coolingFrame;
constexpr int heat = Criteria::heatingFrame;

// Every criteria label, top to bottom as the panels show them. The suffixes of the unit rows
// differ in their blanks between the two panels; they are kept as the panels have always shown
// them.
constexpr CaptionRow captions[Criteria::captionCount] = {
    {1, cool, Rule::Fixed, -1, u"压缩机启动"},
    {0, cool, Rule::Fixed, -1, u"分钟后，判断："},
    {2, cool, Rule::Fixed, -1, u"1.\t外机同时满足下两个条件："},
    {3, cool, Rule::ValueAfter, 0, u"a)Td≥Tc + "},
    {4, cool, Rule::ValueAfter, 1, u"b)Tc≥Ta + "},
    {25, cool, Rule::Fixed, -1, u"2.\t所有开机的室内机满足下条件："},
    {5, cool, Rule::Fixed, -1, u"Tai - AVE（Tc1，Tc2，Tm）≥Coolz3"},
    {11, cool, Rule::Fixed, -1, u"Coolz3＝"},
    {6, cool, Rule::ValueFirst, 2, u",  单机"},
    {7, cool, Rule::ValueFirst, 3, u",  双机"},
    {8, cool, Rule::ValueFirst, 4, u",  三机"},
    {9, cool, Rule::ValueFirst, 5, u",  四机"},
    {10, cool, Rule::ValueFirst, 6, u", 五机"},
    {12, cool, Rule::Fixed, -1, u"室内外机连续5分钟同时满足上条件，则\"OK\"，否则\"NO\"。"},
    {14, heat, Rule::Fixed, -1, u"压缩机启动"},
    {13, heat, Rule::Fixed, -1, u"分钟后，判断："},
    {15, heat, Rule::Fixed, -1, u"1.\t外机满足："},
    {16, heat, Rule::ValueAfter, 7, u"Td≥Tmave + "},
    {26, heat, Rule::Fixed, -1, u"2.\t所有开机的室内机满足下条件："},
    {17, heat, Rule::Fixed, -1, u"Tm≥Tai + Heatz2"},
    {23, heat, Rule::Fixed, -1, u"Heatz2＝"},
    {18, heat, Rule::ValueFirst, 8, u",   单机"},
    {19, heat, Rule::ValueFirst, 9, u",   双机"},
    {20, heat, Rule::ValueFirst, 10, u",  三机"},
    {21, heat, Rule::ValueFirst, 11, u",  四机"},
    {22, heat, Rule::ValueFirst, 12, u",  五机"},
    {24, heat, Rule::Fixed, -1, u"室内外机连续5分钟同时满足上条件，则\"OK\"，否则\"NO\"。"},
};

// Linear search by label index, because the table runs in on-screen order rather than by index.
// Every caller turns a null result into an empty text, false or -1.
const CaptionRow* captionRow(int i)
{
    const auto* row = std::find_if(std::begin(captions), std::end(captions),
                                   [i](const CaptionRow& r) { return r.index == i; });
    return row == std::end(captions) ? nullptr : row;
}

} // namespace

int Criteria::firstValue(int k)
{
    return isSelector(k) ? selectors[k].firstValue : 0;
}

QStringList Criteria::listTexts(int k)
{
    QStringList texts;
    if (!isSelector(k))
        return texts;
    // Every list has exactly listLength (31) texts; for example, selector 13 lists "5" through
    // "35".
    texts.reserve(CriteriaFile::listLength);
    for (int j = 0; j < CriteriaFile::listLength; ++j)
        texts.append(QString::number(selectors[k].firstValue + j));
    return texts;
}

Criteria Criteria::fromSelectorTexts(const SelectorTexts& texts)
{
    // Starts from the member defaults, so a selector that is skipped below keeps its default
    // rather than 0.
    Criteria criteria;
    for (int k = 0; k < selectorCount; ++k) {
        const QString& text = texts[static_cast<std::size_t>(k)];
        bool ok = false;
        // Multiplied in 64 bits so that the scale of 60 cannot overflow before the int16 range
        // check. A text that is not a whole number, including an empty one, leaves ok false;
        // surrounding blanks are ignored.
        const qint64 value = qint64(text.trimmed().toInt(&ok)) * selectors[k].scale;
        if (!ok || value < std::numeric_limits<std::int16_t>::min() ||
            value > std::numeric_limits<std::int16_t>::max()) {
            qCWarning(lcCriteria) << "Criterion" << k << "reads" << text << "- keeping its default"
                                  << field(criteria, k);
            continue;
        }
        field(criteria, k) = static_cast<std::int16_t>(value);
    }
    return criteria;
}

Criteria Criteria::fromPositions(const CriteriaFile::Positions& positions)
{
    SelectorTexts texts;
    for (int k = 0; k < selectorCount; ++k)
        texts[static_cast<std::size_t>(k)] =
            listTexts(k).value(positions[static_cast<std::size_t>(k)]);
    return fromSelectorTexts(texts);
}

QString Criteria::builtInWords(int i)
{
    const CaptionRow* row = captionRow(i);
    return row ? QString::fromUtf16(row->text) : QString();
}

QString Criteria::caption(int i, const QString& text) const
{
    const CaptionRow* row = captionRow(i);
    if (!row)
        return {};
    if (row->rule == Rule::Fixed)
        return text;
    // Integer division by the scale; a delay taken from a selector is a multiple of 60, so 900
    // seconds shows as 15 again.
    const QString value =
        QString::number(field(*this, row->selector) / selectors[row->selector].scale);
    // ValueAfter example: "a)Td≥Tc + " followed by Coolz1 5 gives "a)Td≥Tc + 5". ValueFirst
    // example: Coolz3[1] 7 followed by ",  单机" gives "7,  单机".
    return row->rule == Rule::ValueAfter ? text + value : value + text;
}

bool Criteria::isRewritten(int i)
{
    // True only for the labels that carry a value (3, 4, 6..10, 16, 18..22); ApplyCriteria
    // rewrites only these.
    const CaptionRow* row = captionRow(i);
    return row && row->rule != Rule::Fixed;
}

int Criteria::captionFrame(int i)
{
    const CaptionRow* row = captionRow(i);
    return row ? row->frame : -1;
}

QString Criteria::frameCaption(int frame)
{
    if (frame == coolingFrame)
        return QStringLiteral(" 制冷试运行:");
    if (frame == heatingFrame)
        return QStringLiteral(" 制热试运行");
    return {};
}

QString Criteria::okButtonCaption()
{
    return QStringLiteral("确     认(&Ok)");
}

} // namespace kz
