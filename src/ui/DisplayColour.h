#pragma once

namespace kz {

// The colours the displays use, by meaning. The window maps them to real colours; ButtonFace is
// the platform's own button colour.
enum class DisplayColour {
    ButtonFace,
    Black,
    White,   // RGB(255,255,255)
    Green,   // RGB(0,255,0)
    Red,     // RGB(255,0,0)
    Yellow,  // RGB(255,255,0)
    Idle,    // RGB(224,224,224): a box whose function is off
    LampOff, // RGB(255,128,128)
};

} // namespace kz
