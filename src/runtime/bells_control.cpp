// SPDX-License-Identifier: GPL-3.0-or-later
// The control interface's methods, each checked and passed on to the runtime's priority rule.
#include "runtime/bells_control.h"

#include "core/moment_text.h"
#include "runtime/bell_runtime.h"
#include "runtime/emergency_tones.h"
#include "runtime/ringer_lock.h"
#include "sound/engine/decoded_sound.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace tintora {

namespace {

// A process's name as the kernel keeps it, for the log: who asked.
std::string processName(unsigned pid) {
    // If the comm file cannot be opened or read, name stays empty.
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    // Bytes below 0x20 and DEL are dropped, so a process name cannot break the log line.
    std::erase_if(name, [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    // For example, an empty name gives "process 1234", and "bash" gives "bash (pid 1234)".
    return name.empty() ? "process " + std::to_string(pid)
                        : name + " (pid " + std::to_string(pid) + ")";
}

} // namespace

bool sessionBusAddressKnown() {
    // A bus address counts as known if it is set in the environment or if XDG_RUNTIME_DIR holds a
    // "bus" entry. The error_code keeps exists() from throwing.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return !runtimeDir.isEmpty() &&
           std::filesystem::exists(std::filesystem::path(runtimeDir.toStdString()) / "bus", ec);
}

namespace {

const AlRec* bellNamed(const BellTables& tables, const std::string& name) {
    // Alarms are 1-based. The first bell whose name matches exactly wins, so a duplicate name
    // always resolves to the lower number.
    for (std::int32_t n = 1; n <= tables.AlarmCount; ++n) {
        if (tables.Alarms[n].alname == name) {
            return &tables.Alarms[n];
        }
    }
    return nullptr;
}

} // namespace

BellsControl::BellsControl(BellRuntime& runtime, std::string executableDir, std::string settingsDir,
                           QObject* parent)
    : QObject(parent)
    , runtime_(runtime)
    , executableDir_(std::move(executableDir))
    , settingsDir_(std::move(settingsDir)) {}

// Destruction takes the interface off the bus, so the bus holds no pointer to a destroyed object.
BellsControl::~BellsControl() {
    withdraw();
}

void BellsControl::publish() {
    // publish() can run at start and again on takeover. A second call while published does
    // nothing.
    if (published_) {
        return;
    }
    // An emergency tone must sound the moment it is asked for.
    for (const EmergencyTone& tone : emergencyTones()) {
        // The tones are made ready before any bus check. A process without a session bus still
        // plays them at once through the priority ringer.
        runtime_.player().keepReady(
            emergencyToneBell(tone, emergencyToneFile(tone, settingsDir_, executableDir_)).sound);
    }
    if (!sessionBusAddressKnown()) {
        runtime_.log().WriteLog("No session bus: the control interface is off");
        return;
    }
    bus_ = QDBusConnection::sessionBus();
    if (!bus_.isConnected()) {
        runtime_.log().WriteLog("No session bus: the control interface is off (" +
                                bus_.lastError().message().toStdString() + ")");
        return;
    }
    if (!bus_.registerObject(QString::fromLatin1(BellsObjectPath), this,
                             QDBusConnection::ExportAllSlots)) {
        runtime_.log().WriteLog("The control interface could not be offered on the session bus");
        return;
    }
    // If the name is already held, the object registered just before is removed again, so nothing
    // is left half-offered.
    if (!bus_.registerService(QString::fromLatin1(BellsBusName))) {
        bus_.unregisterObject(QString::fromLatin1(BellsObjectPath));
        runtime_.log().WriteLog("The control interface is off: another program of this user "
                                "holds " +
                                std::string(BellsBusName) + " on the session bus");
        return;
    }
    // The flag is set only after both registrations succeed, so withdraw() undoes only a complete
    // publication.
    published_ = true;
}

void BellsControl::withdraw() {
    if (!published_) {
        return;
    }
    bus_.unregisterService(QString::fromLatin1(BellsBusName));
    bus_.unregisterObject(QString::fromLatin1(BellsObjectPath));
    published_ = false;
}

std::string BellsControl::caller() const {
    // message() and connection() come from QDBusContext and are valid only while a bus call is
    // being handled. caller() is therefore used only inside the exported slots.
    const auto pid = connection().interface()->servicePid(message().service());
    return pid.isValid() ? processName(pid.value()) : "an unknown caller";
}

void BellsControl::refuse(const std::string& why) {
    // The bus call is answered with this error name and text instead of a normal reply.
    sendErrorReply(QString::fromLatin1(BellsRefusedError), QString::fromStdString(why));
}

std::string BellsControl::ringNow(const std::string& asked, unsigned repeatSeconds, bool dedicated,
                                  const std::string& by) {
    RingingBell bell;
    // A stored bell's name takes precedence over a path. The bell's name also selects its zones.
    if (const AlRec* stored = bellNamed(runtime_.tables(), asked)) {
        bell.sound = stored->mu;
        bell.zonesOf = stored->alname;
    } else {
        std::error_code ec;
        const std::filesystem::path file(asked);
        // A relative path would depend on this process's working directory, so only absolute paths
        // are taken.
        if (!file.is_absolute()) {
            return "No bell is named \"" + asked +
                   "\", and a sound file must be named by its absolute path";
        }
        if (!std::filesystem::is_regular_file(file, ec)) {
            return "Unable to find sound file: " + asked;
        }
        bell.sound.wavfile = asked;
        bell.sound.wavtype = SndTypes::Once;
    }
    // A repeat turns the sound into RepeatM and caps the repeat value at 86400. For example,
    // 100000 becomes 86400, while 0 keeps the bell's own sound type.
    if (repeatSeconds > 0) {
        bell.sound.wavtype = SndTypes::RepeatM;
        bell.sound.reptimes = static_cast<std::int32_t>(std::min(repeatSeconds, 86400u));
    }
    // A sound that cannot play is refused now, with the decoder's reason, not merely logged.
    const sound::DecodeResult decoded = sound::decodeSoundFile(bell.sound.wavfile);
    // A string alternative in the result is the decoder's reason for failing, and it becomes the
    // refusal text.
    if (const auto* reason = std::get_if<std::string>(&decoded)) {
        return *reason;
    }
    bell.onDedicatedOutput = dedicated;
    // The priority rule's answer is returned as it is. An empty string means the ring was
    // accepted.
    return runtime_.priority().ringNow(bell, by);
}

std::string BellsControl::startEmergency(const std::string& kind, const std::string& by) {
    const EmergencyTone* tone = findEmergencyTone(kind);
    // An unknown kind is refused with the names accepted.
    if (tone == nullptr) {
        return "No emergency tone is named \"" + kind + "\": lockdown, evacuation or all-clear";
    }
    const std::string file = emergencyToneFile(*tone, settingsDir_, executableDir_);
    runtime_.priority().startEmergency(tone->kind, emergencyToneBell(*tone, file), by);
    // An empty string tells StartEmergency() that nothing was refused.
    return {};
}

void BellsControl::stop(const std::string& by) {
    runtime_.priority().stopAll(by);
}

// Every exported slot names its caller for the log. Any non-empty answer becomes a bus error
// instead of a normal reply.
void BellsControl::RingNow(const QString& bellOrFile, uint repeatSeconds, bool dedicated) {
    const std::string refused =
        ringNow(bellOrFile.toStdString(), repeatSeconds, dedicated, caller());
    if (!refused.empty()) {
        refuse(refused);
    }
}

void BellsControl::Stop() {
    stop(caller());
}

void BellsControl::StartEmergency(const QString& kind) {
    const std::string refused = startEmergency(kind.toStdString(), caller());
    if (!refused.empty()) {
        refuse(refused);
    }
}

QVariantMap BellsControl::Status() {
    QVariantMap status;
    status[QStringLiteral("ringer")] =
        QString::fromStdString(currentRinger(runtime_.bellFile()).value_or("nobody"));
    status[QStringLiteral("sounding")] = QString::fromStdString(runtime_.priority().soundingText());
    status[QStringLiteral("emergency")] =
        QString::fromStdString(runtime_.priority().emergency().value_or(""));
    const BellTables& tables = runtime_.tables();
    QString next;
    // The first schedule entry sits at index 1. Both the count and the vector size are checked,
    // and an alnumber outside 1..AlarmCount leaves next_bell empty.
    if (tables.SchedCount > 0 && tables.AlarmSched.size() > 1) {
        const AlarmSchedT& entry = tables.AlarmSched[1];
        if (entry.alnumber >= 1 && entry.alnumber <= tables.AlarmCount) {
            next = QString::fromStdString(tables.Alarms[entry.alnumber].alname + " at " +
                                          MomentText(entry.altime));
        }
    }
    status[QStringLiteral("next_bell")] = next;
    QStringList problems;
    if (!runtime_.ringerProblem().empty()) {
        problems << QString::fromStdString(runtime_.ringerProblem());
    }
    status[QStringLiteral("problems")] = problems;
    QStringList unreachable;
    // Each unreachable zone becomes one line in the form "zone: reason".
    for (const auto& [zone, why] : runtime_.zones().unreachable()) {
        unreachable << QString::fromStdString(zone + ": " + why);
    }
    status[QStringLiteral("unreachable_zones")] = unreachable;
    return status;
}

// Reload goes through the same path as a file-watch change, so listeners hear bellsReloaded() only
// if the file actually changed.
void BellsControl::Reload() {
    runtime_.readBellsAgain();
}

} // namespace tintora
