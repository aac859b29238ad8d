/*
 * Works out which trouble-shooting frames are shown, and where, from the judged flags of a
 * verdict. The design table gives each frame's drawn place, container and control name, and is
 * indexed by the Frame enum. forVerdict copies the previous layout, hides every frame, then lets
 * showCooling or showHeating move, widen and show only the frames whose criteria failed. The
 * static helpers read the same table to name frames, size the containers and turn twips into
 * pixels.
 */
#include "systest/TroubleShootingLayout.h"

#include <QtMath>

#include <algorithm>

namespace kz {

namespace {

using Container = TroubleShootingLayout::Container;
using Frame = TroubleShootingLayout::Frame;
using Place = TroubleShootingLayout::Place;

// Entries of designs must follow the order of the Frame enum, since every lookup indexes the table
// by a Frame value.
struct FrameDesign {
    const char* name;
    int index;
    Container container;
    Place place;
};

// The frames as drawn. The outdoor frames of cooling overlap a little at their shared edge, and
// the indoor frame overlaps the bottom of the frames above it.
constexpr std::array<FrameDesign, TroubleShootingLayout::frameCount> designs{{
    {"fraCoolReason", 1, Container::fraCool, {60, 0, 5625, 2535}},
    {"fraCoolReason", 2, Container::fraCool, {5580, 0, 6105, 2535}},
    {"fraCoolReason", 3, Container::fraCool, {60, 2160, 11625, 4695}},
    {"fraHeatReason", 1, Container::fraHeat, {60, 0, 11625, 1455}},
    {"fraHeatReason", 2, Container::fraHeat, {60, 1320, 11625, 5535}},
}};

// A frame alone in its row takes the width of the indoor frame, which spans the container.
constexpr int fullWidth = designs[Frame::fraCoolReason3].place.width;
constexpr int leftMargin = designs[Frame::fraCoolReason1].place.left;

// Flags 3 to 7 are indoor units 1 to 5; index 0 is unused and 1 and 2 are the outdoor criteria.
bool allUnitsPassed(const TestVerdict::Flags& pass)
{
    return std::all_of(pass.begin() + 3, pass.end(), [](bool passed) { return passed; });
}

} // namespace

TroubleShootingLayout::TroubleShootingLayout()
{
    // Frames stay hidden here, since FrameState starts with visible false.
    for (int f = 0; f < frameCount; ++f)
        frames[f].place = designs[f].place;
}

TroubleShootingLayout TroubleShootingLayout::forVerdict(const TestVerdict& verdict,
                                                        const TroubleShootingLayout& previous)
{
    // Starting from the previous layout lets a frame whose criterion passed keep the place an
    // earlier verdict gave it.
    TroubleShootingLayout next = previous;
    for (FrameState& frame : next.frames)
        frame.visible = false;
    // A verdict judged none or cool both take the cooling path; with all flags true, none shows no
    // frame.
    if (verdict.judged == TestVerdict::Judged::heat)
        next.showHeating(verdict.heatPass);
    else
        next.showCooling(verdict.coolPass);
    return next;
}

// The outdoor frames share the top row when both criteria failed and each takes the full width
// when alone; the indoor frame moves up when neither outdoor frame is shown.
void TroubleShootingLayout::showCooling(const TestVerdict::Flags& coolPass)
{
    container = Container::fraCool;
    const bool tdPassed = coolPass[1];
    const bool tcPassed = coolPass[2];
    const bool unitsPassed = allUnitsPassed(coolPass);
    Place& tdFrame = frames[fraCoolReason1].place;
    Place& tcFrame = frames[fraCoolReason2].place;
    Place& unitFrame = frames[fraCoolReason3].place;
    if (!tdPassed)
        tdFrame.width = tcPassed ? fullWidth : designs[fraCoolReason1].place.width;
    if (!tcPassed) {
        const Place& beside = designs[fraCoolReason2].place;
        // Tc failing alone moves to left 60 with width 11625; beside Td it goes back to left 5580
        // and width 6105.
        tcFrame.left = tdPassed ? leftMargin : beside.left;
        tcFrame.top = 0;
        tcFrame.width = tdPassed ? fullWidth : beside.width;
    }
    if (!unitsPassed)
        unitFrame.top = tdPassed && tcPassed ? 0 : designs[fraCoolReason3].place.top;
    frames[fraCoolReason1].visible = !tdPassed;
    frames[fraCoolReason2].visible = !tcPassed;
    frames[fraCoolReason3].visible = !unitsPassed;
}

void TroubleShootingLayout::showHeating(const TestVerdict::Flags& heatPass)
{
    container = Container::fraHeat;
    const bool outdoorPassed = heatPass[1];
    // Without an outdoor failure, the indoor frame of heating moves up from its drawn top of 1320
    // to 0.
    frames[fraHeatReason2].place.top = outdoorPassed ? 0 : designs[fraHeatReason2].place.top;
    frames[fraHeatReason1].visible = !outdoorPassed;
    frames[fraHeatReason2].visible = !allUnitsPassed(heatPass);
}

int TroubleShootingLayout::tabAfterClick(int currentTab, int previousTab,
                                         const TestVerdict& verdict)
{
    // Only a switch onto this tab while no failure is known is undone, by going back to
    // previousTab.
    return currentTab == tabIndex && verdict.testPassed ? previousTab : currentTab;
}

TroubleShootingLayout::Container TroubleShootingLayout::containerOf(Frame frame)
{
    return designs[frame].container;
}

QString TroubleShootingLayout::frameName(Frame frame)
{
    return QStringLiteral("%1_%2")
        .arg(QLatin1String(designs[frame].name))
        .arg(designs[frame].index);
}

TroubleShootingLayout::Place TroubleShootingLayout::designPlace(Frame frame)
{
    return designs[frame].place;
}

TroubleShootingLayout::Place TroubleShootingLayout::containerExtent()
{
    int right = 0;
    int bottom = 0;
    for (const FrameDesign& design : designs) {
        right = std::max(right, design.place.left + design.place.width);
        bottom = std::max(bottom, design.place.top + design.place.height);
    }
    // With the table as drawn, this gives a right edge of 11685 plus the 60 margin, so width
    // 11745; the height is 6855 for both containers.
    return {0, 0, right + leftMargin, bottom};
}

QRect TroubleShootingLayout::toPixels(const Place& place, double pixelsPerTwip)
{
    const int left = qRound(place.left * pixelsPerTwip);
    const int top = qRound(place.top * pixelsPerTwip);
    const int right = qRound((place.left + place.width) * pixelsPerTwip);
    const int bottom = qRound((place.top + place.height) * pixelsPerTwip);
    // At 1/15 pixel per twip, frame 1 spans 4 to 379 pixels and frame 2 starts at 372.
    return {left, top, right - left, bottom - top};
}

} // namespace kz
