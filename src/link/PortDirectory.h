#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace kz {

// Maps the port numbers 1..16 the engineer picks to the devices behind them. On Windows the
// number is the COM port. Elsewhere Initial/Ports.ini may pin a number to a device path
// ("1=/dev/ttyUSB0"); an unpinned number n is the n-th serial device the system lists, in name
// order, so the numbers stay put while the adapters stay plugged in.
class PortDirectory {
public:
    enum class Naming {
        comNames,   // number n is "COMn"
        deviceList, // Ports.ini pins, then the system's device list
    };
#ifdef Q_OS_WIN
    static constexpr Naming nativeNaming = Naming::comNames;
#else
    static constexpr Naming nativeNaming = Naming::deviceList;
#endif

    struct Device {
        QString path;  // empty when there is none
        QString error; // why there is none, naming the port
        bool pinned = false;

        bool isValid() const { return !path.isEmpty(); }
    };

    // systemDevices: the device paths the system reports (order does not matter).
    explicit PortDirectory(QString programFolder, QStringList systemDevices = {},
                           Naming naming = nativeNaming);

    void setSystemDevices(QStringList devices);
    QStringList systemDevices() const
    {
        return devices;
    }

    QString portsFilePath() const;

    // Reads Ports.ini afresh on every call, so an edit takes effect at the next start.
    Device device(int number) const;
    // One line for the port menu's status tip.
    QString statusTip(int number) const;

    static QString portName(int number)
    {
        return QStringLiteral("COM%1").arg(number);
    }
    static bool isValidNumber(int number)
    {
        return number >= 1 && number <= 16;
    }
    // The text for a number outside 1..16.
    static QString outOfRangeError(int number);

    // The pins of a Ports.ini text; lines that make no sense are skipped with a warning.
    static QMap<int, QString> parsePins(const QByteArray& text);

private:
    QString programFolder;
    QStringList devices; // sorted by name
    Naming naming;
};

} // namespace kz
