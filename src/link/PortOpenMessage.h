#pragma once

#include "link/SerialPort.h"

#include <QString>

namespace kz {

// The text of the "Com port error..." box: the port, the system's reason and, where the cause is
// plain, what the engineer can do about it on site.
class PortOpenMessage {
public:
    // port: the port as the user knows it, "COM1" or "COM1 (/dev/ttyUSB0)".
    static QString text(const QString& port, const SerialPort::OpenError& error);
};

} // namespace kz
