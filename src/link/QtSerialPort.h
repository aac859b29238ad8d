#pragma once

#include "link/PortDirectory.h"
#include "link/SerialPort.h"

#include <optional>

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
    OpenError lastOpenError() const override { return openFailure; }
    QString description() const override;
    bool deviceAvailable() const override;

private:
    // What tells a USB adapter apart from any other: it may come back under another name.
    struct UsbIdentity {
        quint16 vendor = 0;
        quint16 product = 0;
        QString serialNumber;
        bool operator==(const UsbIdentity&) const = default;
    };
    static std::optional<UsbIdentity> usbIdentity(const QString& path);
    PortDirectory::Device directoryDevice() const;
    static OpenError openErrorOf(QSerialPort::SerialPortError code, const QString& reason,
                                 const QString& path);

    void onErrorOccurred(QSerialPort::SerialPortError code);
    void loseConnection();

    QString programFolder;
    QSerialPort port;
    int number = firstPort;
    QString device;                       // what the open port is, for messages
    std::optional<UsbIdentity> openedUsb; // of the device last opened, when it is a USB adapter
    mutable QString comeBackPath;         // where that adapter turned up again
    QString error;
    OpenError openFailure;
    bool lossPending = false;
};

} // namespace kz
