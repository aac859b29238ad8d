#pragma once

#include "systest/TestVerdict.h"

#include <QRect>
#include <QString>

#include <array>

namespace kz {

// What the trouble-shooting tab shows for a verdict: which of its two containers, and inside it
// which reason frames where. Places are in twips (1/1440 inch, 15 to a pixel at 96 dpi) relative
// to the container, as the tab was drawn; the tab converts them to pixels.
//
// A layout is a state, not only a result: a frame is moved or narrowed only when its criterion
// failed, so a frame whose criterion passed keeps the place an earlier verdict gave it. A
// default-constructed layout is the tab as drawn, with every frame hidden.
struct TroubleShootingLayout {
    enum class Container { fraCool, fraHeat };
    enum Frame { fraCoolReason1, fraCoolReason2, fraCoolReason3, fraHeatReason1, fraHeatReason2 };
    static constexpr int frameCount = 5;
    // The tab's position in the main window's tab control.
    static constexpr int tabIndex = 4;

    struct Place {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Place&) const = default;
    };
    struct FrameState {
        bool visible = false;
        Place place;
        bool operator==(const FrameState&) const = default;
    };

    TroubleShootingLayout();

    Container container = Container::fraCool;
    std::array<FrameState, frameCount> frames;

    bool operator==(const TroubleShootingLayout&) const = default;

    // The frames of the criteria the verdict judged: cooling unless it judged heating, whatever
    // mode the outdoor unit has by the time the tab is opened.
    static TroubleShootingLayout forVerdict(const TestVerdict& verdict,
                                            const TroubleShootingLayout& previous);

    // The tab to make current after the tab control switched from previousTab to currentTab:
    // while no failure is known the trouble-shooting tab has nothing to show and refuses to open.
    static int tabAfterClick(int currentTab, int previousTab, const TestVerdict& verdict);

    static Container containerOf(Frame frame);
    // The control name with its index, e.g. "fraCoolReason_2".
    static QString frameName(Frame frame);
    static Place designPlace(Frame frame);
    // The area either container needs: its widest and lowest frame, with the margin left of the
    // frames repeated on the right.
    static Place containerExtent();

    // Edges are rounded rather than sizes, so that frames drawn edge to edge stay so at any scale.
    static QRect toPixels(const Place& place, double pixelsPerTwip);

private:
    void showCooling(const TestVerdict::Flags& coolPass);
    void showHeating(const TestVerdict::Flags& heatPass);
};

} // namespace kz
