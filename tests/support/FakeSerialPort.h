#pragma once

#include "link/SerialPort.h"

#include <QStringList>

namespace kz {

// A serial port without a device: tests push bytes in, make open fail, or pull the plug. It
// records the calls so that tests can check the order of work of a start.
class FakeSerialPort : public SerialPort {
    Q_OBJECT
public:
    using SerialPort::SerialPort;

    bool setPortNumber(int n) override
    {
        calls << QStringLiteral("setPortNumber %1").arg(n);
        if (n < firstPort || n > lastPort)
            return false;
        number = n;
        return true;
    }
    int portNumber() const override { return number; }
    bool setSettings(const QString& s) override
    {
        calls << QStringLiteral("setSettings ") + s;
        return s == lineSettings;
    }
    bool open() override
    {
        calls << QStringLiteral("open");
        if (!openError.isEmpty()) {
            error = openError;
            failure = {openFailure, openError, openGroup};
            return false;
        }
        failure = {};
        opened = true;
        return true;
    }
    void close() override
    {
        calls << QStringLiteral("close");
        opened = false;
    }
    bool isOpen() const override { return opened; }
    void clearInput() override
    {
        calls << QStringLiteral("clearInput");
        pending.clear();
    }
    QByteArray readAll() override
    {
        QByteArray out;
        out.swap(pending);
        return out;
    }
    QString errorString() const override { return error; }
    OpenError lastOpenError() const override { return failure; }
    QString description() const override { return QStringLiteral("COM%1 (fake)").arg(number); }
    bool deviceAvailable() const override { return present; }

    // Bytes arrive: one receive event for the whole batch.
    void deliver(const QByteArray& bytes)
    {
        if (!opened)
            return;
        pending += bytes;
        emit received();
    }
    void unplug()
    {
        opened = false;
        present = false;
        error = QStringLiteral("COM%1 (fake): connection lost: the device was unplugged or closed")
                    .arg(number);
        emit connectionLost();
    }

    // The device is there again; the port stays closed until someone opens it.
    void replug() { present = true; }

    QString openError; // non-empty: open() fails with this text as the system's reason
    OpenFailure openFailure = OpenFailure::other; // of that kind
    QString openGroup;                            // naming this group, for permissionDenied
    QStringList calls;

private:
    int number = firstPort;
    bool opened = false;
    bool present = true;
    QString error;
    OpenError failure;
    QByteArray pending;
};

} // namespace kz
