// SPDX-License-Identifier: GPL-3.0-or-later
// One running copy per user: the lock file, the local server and the "_Restore" hand-off
#include "shell/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <unistd.h>

namespace tintora {
namespace {

constexpr int AnswerTimeoutMs = 5000;
// A first copy that has just taken the lock may still be on its way to listening.
constexpr int ConnectTimeoutMs = 5000;
const QByteArray RestoreLine = QByteArrayLiteral("_Restore\n");
const QByteArray AnswerLine = QByteArrayLiteral("OK\n");

} // namespace

SingleInstance::SingleInstance(const QString& runtimeFolder)
    : serverPath_(QDir(runtimeFolder).filePath(QStringLiteral("Tintora-%1").arg(getuid())))
    , lock_(serverPath_ + QStringLiteral(".lock")) {
    lock_.setStaleLockTime(0); // a lock is stale only when its process is gone
}

SingleInstance::~SingleInstance() {
    if (server_ != nullptr) {
        server_->close();
    }
}

bool SingleInstance::anotherCopyRuns() {
    QDir().mkpath(QFileInfo(serverPath_).absolutePath());
    if (!lock_.tryLock(0)) {
        sendRestore();
        return true;
    }
    QLocalServer::removeServer(serverPath_); // a socket file left by a copy that crashed
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(serverPath_)) {
        // Without the server a later start could not reach this copy, but this one still runs.
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] { acceptConnections(); });
    return false;
}

bool SingleInstance::sendRestore() const {
    QElapsedTimer elapsed;
    elapsed.start();
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(serverPath_);
        if (socket.waitForConnected(1000)) {
            break;
        }
        if (elapsed.elapsed() > ConnectTimeoutMs) {
            return false;
        }
        QThread::msleep(100);
    }
    socket.write(RestoreLine);
    if (!socket.waitForBytesWritten(AnswerTimeoutMs)) {
        return false;
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(AnswerTimeoutMs)) {
            return false;
        }
    }
    return socket.readLine() == AnswerLine;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine() == RestoreLine && onRestore_) {
                    onRestore_();
                }
                socket->write(AnswerLine);
                socket->flush();
            }
        });
    }
}

} // namespace tintora
