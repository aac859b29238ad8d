// The serial link end to end: kzsim sends into a real pty, QtSerialPort reads it as port 1 (pinned
// in Initial/Ports.ini), the frame receiver checks and decodes what arrives.

#include "KzsimRunner.h"
#include "UnprivilegedUser.h"

#include "link/FrameReceiver.h"
#include "link/PortOpenMessage.h"
#include "link/QtSerialPort.h"
#include "live/LiveFeed.h"
#include "live/LiveRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kz;
using namespace kz::test;

namespace {

// The frames the feed reports, by checksum.
class RecordingObserver {
public:
    void follow(LiveFeed& feed)
    {
        QObject::connect(&feed, &LiveFeed::checksumChecked, &feed, [this](int type, bool good) {
            if (good)
                goodTypes << type;
            else
                badTypes << type;
        });
    }

    QList<int> goodTypes;
    QList<int> badTypes;
};

bool pinPort(const QTemporaryDir& home, int number, const QString& device)
{
    if (!QDir(home.path()).mkpath(QStringLiteral("Initial")))
        return false;
    QFile file(home.filePath(QStringLiteral("Initial/Ports.ini")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(
        QStringLiteral("; written by the link test\n%1=%2\n").arg(number).arg(device).toUtf8());
    return true;
}

// Stops a simulator a test left running, whatever way the test ended.
struct ProcessGuard {
    QProcess& process;
    ~ProcessGuard()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

} // namespace

class SerialLinkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(kzsimProgram()).isExecutable(), qPrintable(kzsimProgram()));
    }

    void everyFrameArrivesInOrder_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<bool>("layoutB");
        QTest::addColumn<int>("openDelayMs");

        QTest::newRow("layout A, cooling, three units")
            << "--layout A --units ABC --mode cool --count 60 --seed 7" << false << 0;
        QTest::newRow("layout B, heating, five units")
            << "--layout B --units ABCDE --mode heat --count 60 --seed 11" << true << 0;
        // Enough to fill the pty's queue several times over before the reader catches up.
        QTest::newRow("layout A, long run")
            << "--layout A --units AD --mode dry --count 400 --seed 3" << false << 0;
        // The engineer starts the simulator first and the program later: nothing may be sent
        // into the void meanwhile (longer than the simulator's 2 s of patience at the end).
        QTest::newRow("reader comes late")
            << "--layout A --units B --mode cool --count 8 --seed 1" << false << 2500;
    }

    void everyFrameArrivesInOrder()
    {
        QFETCH(QString, options);
        QFETCH(bool, layoutB);
        QFETCH(int, openDelayMs);
        const QStringList common = options.split(u' ') << QStringLiteral("--fast");

        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString referenceFile = home.filePath(QStringLiteral("reference.bin"));
        const KzsimRun reference = runKzsim(common + QStringList{"--file", referenceFile});
        QVERIFY2(reference.finished && reference.exitCode == 0, reference.err.constData());
        QFile file(referenceFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray sent = file.readAll();
        QByteArray rest;
        const QList<SentFrame> sentFrames = splitFrames(sent, layoutB, &rest);
        QVERIFY(rest.isEmpty());
        QCOMPARE(sentFrames.size(), common.at(common.indexOf("--count") + 1).toInt());

        QProcess simulator;
        ProcessGuard guard{simulator};
        const QString pty = startOnPty(simulator, common);
        QVERIFY2(!pty.isEmpty(), simulator.readAllStandardError().constData());
        QVERIFY(pinPort(home, 1, pty));

        FrameReceiver receiver;
        LiveFeed feed(receiver);
        RecordingObserver observer;
        if (layoutB)
            primeLayoutB(receiver);
        observer.follow(feed);

        QtSerialPort port(home.path());
        QVERIFY(port.setPortNumber(1));
        QVERIFY(port.setSettings(SerialPort::lineSettings));
        QByteArray received;
        connect(&port, &SerialPort::received, this, [&] {
            const QByteArray bytes = port.readAll();
            received += bytes;
            receiver.feed(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        });
        if (openDelayMs > 0) {
            QTest::qWait(openDelayMs);
            QCOMPARE(simulator.state(), QProcess::Running);
        }
        QVERIFY2(port.open(), qPrintable(port.errorString()));

        QTRY_VERIFY_WITH_TIMEOUT(received.size() >= sent.size(), 20000);
        QCOMPARE(received, sent);
        QList<int> sentTypes;
        for (const SentFrame& f : sentFrames)
            sentTypes << f.type;
        QCOMPARE(observer.goodTypes, sentTypes);
        QCOMPARE(observer.badTypes, QList<int>());

        port.close();
        QVERIFY(simulator.waitForFinished(10000));
        QCOMPARE(simulator.exitStatus(), QProcess::NormalExit);
        QCOMPARE(simulator.exitCode(), 0);
    }

    void simulatorKilledWhileOpen()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcess simulator;
        ProcessGuard guard{simulator};
        // Through the simulator's link, which goes with the simulator: the pty's own number may
        // be handed to another test the moment it is free.
        const QString link = home.filePath(QStringLiteral("ttyUnit"));
        const QString pty =
            startOnPty(simulator, {"--seed", "5", "--link", link}); // paced, endless
        QVERIFY2(!pty.isEmpty(), simulator.readAllStandardError().constData());
        QVERIFY(pinPort(home, 1, link));

        QtSerialPort port(home.path());
        QByteArray received;
        connect(&port, &SerialPort::received, this, [&] { received += port.readAll(); });
        QSignalSpy receivedSpy(&port, &SerialPort::received);
        QSignalSpy lostSpy(&port, &SerialPort::connectionLost);
        QVERIFY2(port.open(), qPrintable(port.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(!received.isEmpty(), 10000);

        simulator.kill();
        QVERIFY(simulator.waitForFinished(5000));

        QTRY_COMPARE_WITH_TIMEOUT(lostSpy.count(), 1, 10000);
        QVERIFY(!port.isOpen());
        QVERIFY2(port.errorString().contains(QStringLiteral("COM1")),
                 qPrintable(port.errorString()));
        QVERIFY2(port.errorString().contains(link), qPrintable(port.errorString()));

        // The dead line stays quiet: no second loss, no more receive events.
        const auto receivedAtLoss = receivedSpy.count();
        QTest::qWait(500);
        QCOMPARE(lostSpy.count(), 1);
        QCOMPARE(receivedSpy.count(), receivedAtLoss);

        QVERIFY(port.readAll().isEmpty());
        port.clearInput();
        port.close();
        QVERIFY(!port.isOpen());

        // Reopening through the dead link is not tried here: the killed simulator cannot remove
        // its link, and a test running beside this one may be handed the same pty number, so
        // the link could point at a live line again. A missing device is covered below.
        QCOMPARE(lostSpy.count(), 1);
    }

    // Pause and Start in the program close and reopen the port; the simulator keeps sending to
    // whoever opens the line next.
    void reopenAfterClose()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcess simulator;
        ProcessGuard guard{simulator};
        const QString pty = startOnPty(simulator, {"--fast", "--seed", "8"}); // endless
        QVERIFY2(!pty.isEmpty(), simulator.readAllStandardError().constData());
        QVERIFY(pinPort(home, 1, pty));

        FrameReceiver receiver;
        LiveFeed feed(receiver);
        RecordingObserver observer;
        observer.follow(feed);
        QtSerialPort port(home.path());
        connect(&port, &SerialPort::received, this, [&] {
            const QByteArray bytes = port.readAll();
            receiver.feed(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        });
        QSignalSpy lostSpy(&port, &SerialPort::connectionLost);

        for (int round = 0; round < 2; ++round) {
            observer.goodTypes.clear();
            receiver.resetToIdle();
            QVERIFY2(port.open(), qPrintable(port.errorString()));
            QTRY_VERIFY_WITH_TIMEOUT(observer.goodTypes.size() >= 20, 10000);
            port.close();
            QTest::qWait(300); // long enough for the simulator to notice
        }
        QCOMPARE(lostSpy.count(), 0);
        QCOMPARE(simulator.state(), QProcess::Running);
    }

    void openFailureNamesPortAndDevice_data()
    {
        QTest::addColumn<QString>("pinnedTo"); // relative to the temporary home
        QTest::addColumn<SerialPort::OpenFailure>("kind");
        QTest::newRow("missing device")
            << QStringLiteral("no/such/tty") << SerialPort::OpenFailure::notFound;
        QTest::newRow("not a terminal")
            << QStringLiteral("plain.txt") << SerialPort::OpenFailure::other;
    }

    void openFailureNamesPortAndDevice()
    {
        QFETCH(QString, pinnedTo);
        QFETCH(SerialPort::OpenFailure, kind);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QFile plain(home.filePath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString device = home.filePath(pinnedTo);
        QVERIFY(pinPort(home, 3, device));

        QtSerialPort port(home.path());
        QSignalSpy lostSpy(&port, &SerialPort::connectionLost);
        QVERIFY(port.setPortNumber(3));
        QVERIFY(!port.open());
        QVERIFY(!port.isOpen());
        QVERIFY2(port.errorString().startsWith(QStringLiteral("COM3 (") + device + u')'),
                 qPrintable(port.errorString()));
        QVERIFY(port.errorString().size() > device.size() + 10); // a reason follows
        QCOMPARE(port.lastOpenError().kind, kind);
        QVERIFY(!port.lastOpenError().reason.isEmpty());
        QVERIFY(port.readAll().isEmpty());
        QCOMPARE(lostSpy.count(), 0);
    }

    // A pty stands in for a USB adapter that the system refuses: one another port holds, and
    // one whose permission bits shut the user out (as /dev/ttyUSB0 does a user outside dialout):
    // joining its group helps only where the group may read it.
    void refusedDeviceNamesTheCause_data()
    {
        QTest::addColumn<bool>("heldByAnotherPort");
        QTest::addColumn<int>("mode");
        QTest::addColumn<SerialPort::OpenFailure>("kind");
        QTest::addColumn<QString>("message"); // %1: the pty
        QTest::newRow("in use") << true << 0 << SerialPort::OpenFailure::busy << QString();
        QTest::newRow("group may read")
            << false << 0660 << SerialPort::OpenFailure::permissionDenied
            << QStringLiteral("COM1 (%1): permission denied. Add your user to the group that owns "
                              "the device (dialout) and log in again.");
        QTest::newRow("only root")
            << false << 0 << SerialPort::OpenFailure::permissionDenied
            << QStringLiteral("COM1 (%1): permission denied. Nobody but root may open this "
                              "device; the administrator must change its permissions.");
    }

    void refusedDeviceNamesTheCause()
    {
        QFETCH(bool, heldByAnotherPort);
        QFETCH(int, mode);
        QFETCH(SerialPort::OpenFailure, kind);
        QFETCH(QString, message);
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        QVERIFY(master >= 0);
        const auto closeMaster = qScopeGuard([master] { ::close(master); });
        QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const QString pty = QString::fromLocal8Bit(::ptsname(master));
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QVERIFY(pinPort(home, 1, pty));

        QtSerialPort holder(home.path());
        QtSerialPort port(home.path());
        if (heldByAnotherPort) {
            QVERIFY2(holder.open(), qPrintable(holder.errorString()));
            QVERIFY(!port.open());
        } else {
            // The pty's group is whatever the system's devpts gives; a readable one is set here.
            if (mode & S_IRGRP) {
                const group* readers = ::getgrnam("dialout");
                if (!readers)
                    QSKIP("no group dialout on this system");
                QVERIFY(::chown(qPrintable(pty), static_cast<uid_t>(-1), readers->gr_gid) == 0);
            }
            QVERIFY(::chmod(qPrintable(pty), static_cast<mode_t>(mode)) == 0);
            // Ports.ini must stay readable for the unprivileged user.
            QVERIFY(QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ExeOwner | QFile::ReadOther |
                                                           QFile::ExeOther));
            const UnprivilegedUser user;
            const int probe = ::open(qPrintable(pty), O_RDONLY | O_NOCTTY);
            if (probe >= 0) {
                ::close(probe);
                QSKIP("permission bits do not bind this process (root that cannot drop to "
                      "nobody)");
            }
            QCOMPARE(errno, EACCES);
            QVERIFY(!port.open());
        }
        QVERIFY(!port.isOpen());
        QCOMPARE(port.lastOpenError().kind, kind);
        const QString text = PortOpenMessage::text(port.description(), port.lastOpenError());
        QVERIFY2(text.startsWith(QStringLiteral("COM1 (%1): ").arg(pty)), qPrintable(text));
        if (!message.isEmpty())
            QCOMPARE(text, message.arg(pty));
    }

    void refusesWhatItCannotDo()
    {
        QTemporaryDir home;
        QtSerialPort port(home.path());
        QVERIFY(!port.setPortNumber(17));
        QCOMPARE(port.portNumber(), 1);
        QVERIFY(port.errorString().contains(QStringLiteral("COM17")));
        QVERIFY(!port.setSettings(QStringLiteral("9600,n,8,1")));
        QVERIFY(port.setSettings(QStringLiteral("1200,N,8,1")));
    }
};

QTEST_GUILESS_MAIN(SerialLinkTest)
#include "SerialLinkTest.moc"
