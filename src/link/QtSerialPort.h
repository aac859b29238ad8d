#pragma once

#include "link/SerialPort.h"

#include <QSerialPort>

namespace kz {

// The serial line through QSerialPort. The device behind a port number comes from
// PortDirectory, so Initial/Ports.ini in the program folder can pin a number to any device,
// a pty included.
class QtSerialPort : public SerialPort {
    Q_OBJECT
public:
    explicit QtSerialPort(QString programFolder, QObject* parent = nullptr);
    ~QtSerialPort() override;

    bool setPortNumber(int number) override;
    int portNumber() const override { return number; }
    bool setSettings(const QString& settings) override;

    bool open() override;
    void close() override;
    bool isOpen() const override;

    void clearInput() override;
    QByteArray readAll() override;

    QString errorString() const override { return error; }

private:
    void onErrorOccurred(QSerialPort::SerialPortError code);
    void loseConnection();

    QString programFolder;
    QSerialPort port;
    int number = firstPort;
    QString device; // what the open port is, for messages
    QString error;
    bool lossPending = false;
};

} // namespace kz
