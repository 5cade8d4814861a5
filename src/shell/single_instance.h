// SPDX-License-Identifier: GPL-3.0-or-later
// One running copy per user: a later start asks the first to show its window and ends
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

namespace tintora {

// One running copy per user: a lock file and a local server "Tintora-<uid>" in the runtime
// folder. A later start finds the lock taken, sends "_Restore" to the server, waits for the
// answer and ends.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // The runtime folder ($XDG_RUNTIME_DIR, else a private folder Qt picks).
    explicit SingleInstance(const QString& runtimeFolder);
    ~SingleInstance() override;

    // True when another copy runs: it has then been asked to show its window (or could not be
    // reached, which counts the same). False when this copy is the first; it then listens.
    bool anotherCopyRuns();

    // Called for every "_Restore" that arrives, before it is answered.
    void setRestoreHandler(std::function<void()> handler) { onRestore_ = std::move(handler); }

    QString serverName() const { return serverPath_; }

    static constexpr const char* RestoreMessage = "_Restore";

private:
    bool sendRestore() const;
    void acceptConnections();

    QString serverPath_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
    std::function<void()> onRestore_;
};

} // namespace tintora
