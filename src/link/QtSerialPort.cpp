#include "link/QtSerialPort.h"
#include "lang/ProgramTexts.h"

#include "link/PortDirectory.h"

#include "LogCategories.h"
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kz {

namespace {

QStringList systemDeviceList()
{
    QStringList devices;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports)
        devices << info.systemLocation();
    return devices;
}

// Whether this process may read the device, judged by its permission bits and the effective
// user and groups. Elsewhere than on Unix a refused open means the port is in use.
bool mayRead(const QString& path)
{
#ifdef Q_OS_UNIX
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK, AT_EACCESS) == 0 ||
           errno != EACCES;
#else
    Q_UNUSED(path);
    return true;
#endif
}

// The group whose members may read the device, when it is one a user can be added to: not
// root's, and with the read bit set for the group.
QString readingGroup(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0 || info.st_gid == 0 ||
        (info.st_mode & S_IRGRP) == 0)
        return {};
    const group* entry = getgrgid(info.st_gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString();
#else
    Q_UNUSED(path);
    return {};
#endif
}

} // namespace

QtSerialPort::QtSerialPort(QString programFolder, QObject* parent)
    : SerialPort(parent), programFolder(std::move(programFolder))
{
    connect(&port, &QSerialPort::readyRead, this, &SerialPort::received);
    connect(&port, &QSerialPort::errorOccurred, this, &QtSerialPort::onErrorOccurred);
}

QtSerialPort::~QtSerialPort()
{
    // The port must not report anything to a half-destroyed adapter.
    port.disconnect(this);
    if (port.isOpen())
        port.close();
}

bool QtSerialPort::setPortNumber(int newNumber)
{
    if (!PortDirectory::isValidNumber(newNumber)) {
        error = PortDirectory::outOfRangeError(newNumber);
        return false;
    }
    number = newNumber;
    return true;
}

bool QtSerialPort::setSettings(const QString& settings)
{
    if (settings.trimmed().compare(lineSettings, Qt::CaseInsensitive) == 0)
        return true;
    error = programText(ProgramText::PortLineSettings).arg(settings, lineSettings);
    openFailure = {OpenFailure::other, error, {}};
    return false;
}

bool QtSerialPort::open()
{
    if (port.isOpen())
        close();
    error.clear();
    openFailure = {};

    PortDirectory::Device found = directoryDevice();
    // A USB adapter that came back under another name is followed there.
    if (!comeBackPath.isEmpty()) {
        found.path = comeBackPath;
        comeBackPath.clear();
    }
    if (!found.isValid()) {
        device.clear();
        error = found.error;
        openFailure = {OpenFailure::notFound, {}, {}};
        return false;
    }
    device = found.path;
    const QString name = PortDirectory::portName(number);
    port.setPortName(found.path);
    // QSerialPort applies these while opening and fails the open when the device refuses them.
    port.setBaudRate(QSerialPort::Baud1200);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);

    // Receive only: the unit talks on its own and must never see a byte from us.
    if (!port.open(QIODevice::ReadOnly)) {
        error = name == found.path
                    ? QStringLiteral("%1: %2").arg(name, port.errorString())
                    : QStringLiteral("%1 (%2): %3").arg(name, found.path, port.errorString());
        openFailure = openErrorOf(port.error(), port.errorString(), found.path);
        port.clearError();
        qCInfo(lcSerial) << "open failed:" << error;
        return false;
    }
    lossPending = false;
    openedUsb = usbIdentity(found.path);
    qCInfo(lcSerial) << "opened" << name << "at" << found.path;
    return true;
}

SerialPort::OpenError QtSerialPort::openErrorOf(QSerialPort::SerialPortError code,
                                                const QString& reason, const QString& path)
{
    switch (code) {
    case QSerialPort::DeviceNotFoundError:
        return {OpenFailure::notFound, reason, {}};
    case QSerialPort::OpenError:
        return {OpenFailure::busy, reason, {}};
    case QSerialPort::PermissionError:
        // QSerialPort says "permission" both for a device the user may not open and for one
        // that another program holds (its lock file, or an exclusive open); only the device's
        // own permission bits tell them apart.
        if (!mayRead(path))
            return {OpenFailure::permissionDenied, reason, readingGroup(path)};
        return {OpenFailure::busy, reason, {}};
    default:
        return {OpenFailure::other, reason, {}};
    }
}

PortDirectory::Device QtSerialPort::directoryDevice() const
{
    // Windows names its ports COMn itself; elsewhere the numbers follow the system's list.
    constexpr bool listDevices = PortDirectory::nativeNaming == PortDirectory::Naming::deviceList;
    const PortDirectory directory(programFolder, listDevices ? systemDeviceList() : QStringList());
    return directory.device(number);
}

std::optional<QtSerialPort::UsbIdentity> QtSerialPort::usbIdentity(const QString& path)
{
    const QSerialPortInfo info(path);
    if (!info.hasVendorIdentifier() || !info.hasProductIdentifier())
        return std::nullopt;
    return UsbIdentity{info.vendorIdentifier(), info.productIdentifier(), info.serialNumber()};
}

QString QtSerialPort::description() const
{
    const QString name = PortDirectory::portName(number);
    return device.isEmpty() || device == name ? name : QStringLiteral("%1 (%2)").arg(name, device);
}

bool QtSerialPort::deviceAvailable() const
{
    comeBackPath.clear();
    if (openedUsb) {
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
            if (usbIdentity(info.systemLocation()) == openedUsb) {
                comeBackPath = info.systemLocation();
                return true;
            }
        }
        return false;
    }
    const PortDirectory::Device found = directoryDevice();
    return found.isValid() && QFileInfo::exists(found.path);
}

void QtSerialPort::close()
{
    lossPending = false;
    if (port.isOpen())
        port.close();
    port.clearError();
}

bool QtSerialPort::isOpen() const
{
    return port.isOpen();
}

void QtSerialPort::clearInput()
{
    if (port.isOpen())
        port.clear(QSerialPort::Input);
}

QByteArray QtSerialPort::readAll()
{
    if (!port.isOpen())
        return {};
    return port.readAll();
}

void QtSerialPort::onErrorOccurred(QSerialPort::SerialPortError code)
{
    // A failing open() reports through its return value; only errors on an open line matter.
    if (code == QSerialPort::NoError || code == QSerialPort::TimeoutError || !port.isOpen())
        return;
    qCDebug(lcSerial) << "error" << code << port.errorString();
    // ResourceError is an unplugged adapter or a pty whose other end closed. A failing read is
    // treated the same: on a hung-up line the read notifier would fire again at once, forever.
    if (code != QSerialPort::ResourceError && code != QSerialPort::ReadError) {
        qCWarning(lcSerial) << PortDirectory::portName(number) << "error" << code
                            << port.errorString();
        return;
    }
    if (lossPending)
        return;
    lossPending = true;
    // QSerialPort's own text here is often a stale errno (a hung-up line reads 0 bytes).
    error =
        programText(ProgramText::PortConnectionLost).arg(PortDirectory::portName(number), device);
    // Closing QSerialPort from inside its own error report is not safe; finish on the next
    // turn of the event loop.
    QMetaObject::invokeMethod(this, &QtSerialPort::loseConnection, Qt::QueuedConnection);
}

void QtSerialPort::loseConnection()
{
    if (!lossPending || !port.isOpen())
        return;
    // Bytes that made it in before the line went away still belong to the stream.
    if (port.bytesAvailable() > 0) {
        emit received();
        if (!lossPending) // the reader closed the port itself
            return;
    }
    lossPending = false;
    port.close();
    port.clearError();
    qCWarning(lcSerial) << error;
    emit connectionLost();
}

} // namespace kz
