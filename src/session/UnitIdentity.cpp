/*
 * Tracks the layout, model byte and family of the unit. Good frames and decoded modes feed them,
 * each through a Settling value.
 */
#include "session/UnitIdentity.h"

namespace kz {

namespace {

constexpr std::int16_t heatMode = 2;

template <typename T> bool partDiffers(const std::optional<T>& a, const std::optional<T>& b)
{
    // A part unknown on either side never counts as a difference.
    return a && b && *a != *b;
}

} // namespace

void UnitIdentity::frameGood(int type, bool layoutB, std::span<const std::uint8_t> data)
{
    // Types 0 and 1 are as long in both layouts, so only 2 and 3 tell the layout.
    if (type == 2 || type == 3)
        layout.see(layoutB);
    const auto at = static_cast<std::size_t>(modelByte(layoutB));
    // modelByte is a 1-based place among D1..Dn, hence the index at - 1; a shorter frame leaves
    // the model as it was.
    if (type == 3 && data.size() >= at)
        model.see(data[at - 1]);
}

void UnitIdentity::modeDecoded(std::int16_t outdoorMode)
{
    family.see(outdoorMode == heatMode ? Family::heat : Family::cool);
}

void UnitIdentity::reset()
{
    *this = UnitIdentity();
}

// Only parts still empty are filled; a known part is kept even when now differs.
void UnitIdentity::Value::learn(const Value& now)
{
    if (!layoutB)
        layoutB = now.layoutB;
    if (!model)
        model = now.model;
    if (!family)
        family = now.family;
}

bool UnitIdentity::differs(const Value& before, const Value& now)
{
    return partDiffers(before.layoutB, now.layoutB) || partDiffers(before.model, now.model) ||
           partDiffers(before.family, now.family);
}

} // namespace kz
