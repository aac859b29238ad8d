#pragma once

#include "link/ByteSource.h"

#include <QByteArray>
#include <QString>

namespace kz {

// The serial line to the outdoor unit, reduced to what the program does with it: pick a port
// number, open it receive-only at 1200,n,8,1, be told when bytes arrive, read them all, close.
// Nothing is ever transmitted. Implementations deliver received() on the UI thread.
class SerialPort : public ByteSource {
    Q_OBJECT
public:
    static constexpr int firstPort = 1;
    static constexpr int lastPort = 16;
    static inline const QString lineSettings = QStringLiteral("1200,n,8,1");

    using ByteSource::ByteSource;

    // 1..16; anything else is refused. Takes effect at the next open().
    virtual bool setPortNumber(int number) = 0;
    virtual int portNumber() const = 0;
    // Only "1200,n,8,1" is supported; any other string is refused with an error text.
    virtual bool setSettings(const QString& settings) = 0;

    // What kind of fault made an open fail: the message to the engineer names the cure, which
    // differs between a device the user may not open, one that is not there and one in use.
    enum class OpenFailure { none, permissionDenied, notFound, busy, other };
    Q_ENUM(OpenFailure)
    struct OpenError {
        OpenFailure kind = OpenFailure::none;
        QString reason; // the system's own words ("Permission denied"), without the port
        QString group;  // permissionDenied: the group the device lets in, when the system says
    };

    // false with errorString() and lastOpenError() set when the port cannot be opened.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    virtual void clearInput() = 0;
    // Every byte received so far, unchanged; empty when none or when closed.
    QByteArray readAll() override = 0;

    // Why the last open failed or why the port was closed under us.
    virtual QString errorString() const = 0;
    // Why the last open() failed; kind none after one that worked.
    virtual OpenError lastOpenError() const = 0;

    // The port for messages: "COM1", or "COM1 (/dev/ttyUSB0)" where a device stands behind it.
    QString description() const override { return QStringLiteral("COM%1").arg(portNumber()); }
    // Whether the device last opened is there again (same path; for a USB adapter also the same
    // vendor, product and serial number), so that reopening it is worth a try.
    virtual bool deviceAvailable() const { return true; }

signals:
    // The device went away while open (adapter unplugged): the port is closed now and
    // errorString() says what happened.
    void connectionLost();
};

} // namespace kz
