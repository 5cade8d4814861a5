// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the timedated clock setter against a stand-in on a private D-Bus bus
#include "clock/system_clock_setter.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QObject>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

// The D-Bus path of the setter, against a stand-in for timedated on a private bus of the test's
// own: the system bus, and with it the real clock, is never reached.
namespace tintora::clock {
namespace {

using namespace std::chrono_literals;

// The fake answers SetTime on the test's private bus and records each call. When refuse is set,
// sendErrorReply from QDBusContext replaces the normal empty reply with AccessDenied.
class FakeTimedated : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.timedate1")

public:
    struct Call {
        qlonglong usec;
        bool relative;
        bool interactive;
    };
    std::vector<Call> calls;
    bool refuse = false;

public slots:
    // The slot name and argument types must match the call the setter makes, or the bus finds no
    // such method.
    void SetTime(qlonglong usec, bool relative, bool interactive) {
        calls.push_back({usec, relative, interactive});
        if (refuse) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Permission denied"));
        }
    }
};

class TimedatedSetterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // --nofork keeps the daemon a child of the QProcess, and --print-address=1 writes the bus
        // address on standard output, where its first line is read.
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon.waitForStarted(10'000)) << "dbus-daemon (package dbus-daemon) "
                                                      "could not start";
        ASSERT_TRUE(daemon.waitForReadyRead(10'000)) << "dbus-daemon printed no address";
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        client = QDBusConnection::connectToBus(address, QStringLiteral("client"));
        ASSERT_TRUE(client.isConnected()) << client.lastError().message().toStdString();
    }

    void TearDown() override {
        // Both named connections are dropped before the daemon goes, and a daemon that ignores
        // terminate is killed.
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        daemon.terminate();
        if (!daemon.waitForFinished(10'000)) {
            daemon.kill();
            daemon.waitForFinished();
        }
    }

    // This registers the fake at the object path and claims the well-known name. A test that does
    // not call it finds no timedated on the bus.
    void serve() {
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("service"));
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/timedate1"), &fake,
                                           QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.timedate1")));
    }

    // The call blocks its thread, as on the exchange's worker; this thread serves the fake.
    ClockSetResult step(std::chrono::nanoseconds offset) {
        ClockSetResult result;
        std::atomic<bool> done = false;
        // The worker blocks in stepBy while this thread runs the event loop through qWait. That is
        // what lets the "service" connection, made on this thread, deliver SetTime to the fake.
        // The wait is bounded at 30 s before the join.
        std::thread worker([&] {
            result = TimedatedClockSetter(client).stepBy(offset);
            done = true;
        });
        for (int i = 0; i < 3000 && !done; ++i) {
            QTest::qWait(10);
        }
        worker.join();
        return result;
    }

    QProcess daemon;
    QString address;
    // "none" names a connection that was never opened, so it stays disconnected until SetUp
    // assigns the real one.
    QDBusConnection client{QStringLiteral("none")};
    FakeTimedated fake;
};

TEST_F(TimedatedSetterTest, AsksForARelativeInteractiveStep) {
    serve();
    const ClockSetResult result = step(-1'234'567'891ns);
    EXPECT_TRUE(result.set) << result.message;
    ASSERT_EQ(fake.calls.size(), 1u);
    // -1,234,567,891 ns is -1,234,567.891 µs. The expected -1,234,568 shows the value is rounded
    // to the nearest microsecond, not cut toward zero.
    EXPECT_EQ(fake.calls[0].usec, -1'234'568);
    EXPECT_TRUE(fake.calls[0].relative);
    EXPECT_TRUE(fake.calls[0].interactive);
}

TEST_F(TimedatedSetterTest, RefusalsMeanNoRight) {
    serve();
    fake.refuse = true;
    const ClockSetResult refused = step(1s);
    EXPECT_FALSE(refused.set);
    EXPECT_EQ(refused.message, "no right to set the clock (timedated: Permission denied)");

    // With the name released, the call finds no timedated. Its error still begins with the "no
    // right" prefix, followed by the bus's own text.
    QDBusConnection::connectToBus(address, QStringLiteral("service"))
        .unregisterService(QStringLiteral("org.freedesktop.timedate1"));
    const ClockSetResult absent = step(1s);
    EXPECT_FALSE(absent.set);
    EXPECT_EQ(absent.message.rfind("no right to set the clock (timedated: ", 0), 0u)
        << absent.message;

    // A connection that never reached a bus gives the fixed "no system bus" reason without any
    // call being made.
    const ClockSetResult noBus =
        TimedatedClockSetter(QDBusConnection(QStringLiteral("none"))).stepBy(1s);
    EXPECT_FALSE(noBus.set);
    EXPECT_EQ(noBus.message, "no right to set the clock (no system bus)");
}

} // namespace
} // namespace tintora::clock

#include "timedated_setter_test.moc"
