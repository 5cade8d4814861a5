// SPDX-License-Identifier: GPL-3.0-or-later
// Notices changes another process makes to a file (the bell file, the settings).
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <optional>
#include <string>
#include <sys/types.h>

namespace tintora {

// What tells one version of a file from another without reading it.
struct FileSignature {
    bool exists = false;
    bool readable = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNanos = 0;
    long long changedNanos = 0;

    bool operator==(const FileSignature&) const = default;
};

FileSignature fileSignature(const std::string& path);

// Watches one file, also when editors replace it by renaming a new file over it: the file and
// its folder are watched, and the file's signature is compared every recheckMs in case a watch
// event is missed (network folders, a watch limit). A change is reported once things have been
// quiet for settleMs, so a file written in several steps is read whole.
class FileWatcher final : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultRecheckMs = 2000;
    static constexpr int DefaultSettleMs = 150;

    explicit FileWatcher(std::string path, int recheckMs = DefaultRecheckMs,
                         int settleMs = DefaultSettleMs, QObject* parent = nullptr);

    // The file as it is now counts as known: own writes are not reported back.
    void acceptCurrent();

signals:
    // The file differs from the version last known (or was removed, or became readable).
    void changed();

private:
    void watchAgain();
    void check();

    std::string path_;
    FileSignature known_;
    QFileSystemWatcher watcher_;
    QTimer recheck_;
    QTimer settle_;
};

} // namespace tintora
