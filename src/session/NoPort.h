#pragma once

#include "link/SerialPort.h"

namespace kz {

// The port of a session that only ever replays (the command-line tools): there is nothing to
// open, and saying so is all it does.
class NoPort : public SerialPort {
public:
    using SerialPort::SerialPort;

    bool setPortNumber(int number) override
    {
        number_ = number;
        return true;
    }
    int portNumber() const override { return number_; }
    bool setSettings(const QString& settings) override { return settings == lineSettings; }
    bool open() override { return false; }
    void close() override {}
    bool isOpen() const override { return false; }
    void clearInput() override {}
    QByteArray readAll() override { return {}; }
    QString errorString() const override { return QStringLiteral("no serial port here"); }
    OpenError lastOpenError() const override { return {OpenFailure::notFound, errorString(), {}}; }
    bool deviceAvailable() const override { return false; }

private:
    int number_ = firstPort;
};

} // namespace kz
