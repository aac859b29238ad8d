#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace kz {

// A window nobody needs at start: made the first time it is asked for, then shown, raised and
// given the focus each time.
template <typename Window> class OnDemandWindow {
public:
    explicit OnDemandWindow(std::function<Window*()> make) : make(std::move(make)) {}

    Window* show()
    {
        if (!window)
            window = make();
        window->show();
        window->raise();
        window->activateWindow();
        return window;
    }
    // nullptr until first shown.
    Window* get() const { return window; }

private:
    std::function<Window*()> make;
    QPointer<Window> window;
};

} // namespace kz
