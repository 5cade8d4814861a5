// SPDX-License-Identifier: GPL-3.0-or-later
// Notices changes another process makes to a file (the bell file, the settings).
#include "runtime/file_watcher.h"

#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace tintora {

namespace {

// Seconds and nanoseconds become one count so that times compare as one number; e.g. 2 s and 5 ns
// give 2000000005.
long long nanos(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

} // namespace

FileSignature fileSignature(const std::string& path) {
    FileSignature signature;
    struct stat info {};
    // A path that cannot be stat'ed gives the all-default signature, so two missing states compare
    // equal and are not reported as a change.
    if (::stat(path.c_str(), &info) != 0) {
        return signature;
    }
    signature.exists = true;
    // Readability is part of the signature, so a permission change alone counts as a change.
    signature.readable = ::access(path.c_str(), R_OK) == 0;
    signature.device = info.st_dev;
    // Device and inode tell a file renamed over the path from the old one, even when its size and
    // times match.
    signature.inode = info.st_ino;
    signature.size = info.st_size;
    signature.modifiedNanos = nanos(info.st_mtim);
    signature.changedNanos = nanos(info.st_ctim);
    return signature;
}

FileWatcher::FileWatcher(std::string path, int recheckMs, int settleMs, QObject* parent)
    : QObject(parent)
    , path_(std::move(path))
    , known_(fileSignature(path_)) {
    // Single-shot and restarted by each event, so a burst of events yields one check settleMs
    // after the last of them.
    settle_.setSingleShot(true);
    settle_.setInterval(settleMs);
    connect(&settle_, &QTimer::timeout, this, &FileWatcher::check);
    const auto soon = [this] { settle_.start(); };
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, soon);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, soon);
    recheck_.setInterval(recheckMs);
    // The periodic recheck calls check directly, without the settle delay.
    connect(&recheck_, &QTimer::timeout, this, &FileWatcher::check);
    recheck_.start();
    watchAgain();
}

void FileWatcher::acceptCurrent() {
    known_ = fileSignature(path_);
    watchAgain();
}

void FileWatcher::watchAgain() {
    // A replaced or removed file drops out of the watch; the folder stays.
    const QString file = QString::fromStdString(path_);
    const QString folder = QFileInfo(file).absolutePath();
    // The folder is watched so that a file created or renamed into place is seen; paths are added
    // only when they exist.
    if (!watcher_.directories().contains(folder) && QFileInfo::exists(folder)) {
        watcher_.addPath(folder);
    }
    if (!watcher_.files().contains(file) && QFileInfo::exists(file)) {
        watcher_.addPath(file);
    }
}

void FileWatcher::check() {
    // Re-adding first picks up a file replaced or created since the last check.
    watchAgain();
    const FileSignature now = fileSignature(path_);
    // Events for other files in the folder end here, because their signature for this path is
    // unchanged.
    if (now == known_) {
        return;
    }
    known_ = now;
    emit changed();
}

} // namespace tintora
