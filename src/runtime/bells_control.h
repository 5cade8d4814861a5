// SPDX-License-Identifier: GPL-3.0-or-later
// The control interface on the session bus, exported by whichever process rings the bells.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <string>

namespace tintora {

class BellRuntime;

// Whether the session bus can be found (its address is set, or the user's runtime folder has
// one). Without it the bus library would start a bus of its own for the process.
bool sessionBusAddressKnown();

inline constexpr const char* BellsBusName = "org.tintora.Tintora.Bells";
inline constexpr const char* BellsObjectPath = "/org/tintora/Tintora/Bells";
inline constexpr const char* BellsInterface = "org.tintora.Tintora.Bells1";
// The error a refused request answers with; its message says why.
inline constexpr const char* BellsRefusedError = "org.tintora.Tintora.Bells1.Error.Refused";

// Ring now, stop, emergency tones, status and reading the bells again, for desktop tools and
// tintora-cli. Only a process that rings the bells holds the name (publish/withdraw); the session
// bus lets only the same user call it. Every argument is checked: a file must be a sound the
// player can decode, a tone one of the known kinds.
class BellsControl final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tintora.Tintora.Bells1")
public:
    // `executableDir` and `settingsDir` locate the emergency tones.
    BellsControl(BellRuntime& runtime, std::string executableDir, std::string settingsDir,
                 QObject* parent = nullptr);
    ~BellsControl() override;

    // Takes the name on the session bus; the log says when that cannot be done.
    void publish();
    void withdraw();

    // The requests, from this process or the bus; each returns an empty string or why it is
    // refused. `by` names who asked, for the log.
    std::string ringNow(const std::string& bellOrFile, unsigned repeatSeconds, bool dedicated,
                        const std::string& by);
    std::string startEmergency(const std::string& kind, const std::string& by);
    void stop(const std::string& by);

public slots:
    // A bell by its name, or a sound file by its absolute path, now; repeated for
    // `repeatSeconds` when more than 0; on the dedicated output when `dedicated`.
    void RingNow(const QString& bellOrFile, uint repeatSeconds, bool dedicated);
    // Ends what sounds, an emergency tone too.
    void Stop();
    // "lockdown", "evacuation" or "all-clear".
    void StartEmergency(const QString& kind);
    // ringer, sounding, emergency, next_bell, problems.
    QVariantMap Status();
    // Reads the bell file again now.
    void Reload();

private:
    // The process that made the call on the bus.
    std::string caller() const;
    void refuse(const std::string& why);

    BellRuntime& runtime_;
    const std::string executableDir_;
    const std::string settingsDir_;
    QDBusConnection bus_{QStringLiteral("none")};
    bool published_ = false;
};

} // namespace tintora
