#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace kz {

// Where the bytes of the outdoor unit's line come from: a serial port, or a capture played back.
// Both deliver in the same way, so the receiver, the watchdog and the health counts see a replay
// exactly as they see a port.
class ByteSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Every byte that arrived since the last call, unchanged; empty when none.
    virtual QByteArray readAll() = 0;
    // The source for messages: "COM1 (/dev/ttyUSB0)", or the capture's name.
    virtual QString description() const = 0;

signals:
    // At least one byte is waiting.
    void received();
};

} // namespace kz
