// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop's StatusNotifierWatcher on a private session bus: records the items that register.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <string>

namespace tintora::test {

class StatusNotifierWatcher final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
public:
    ~StatusNotifierWatcher() override;

    // Takes the watcher's name on the bus; empty, or why it could not.
    std::string start(const QString& busAddress);

    bool hostRegistered() const { return true; } // a tray shows the items
    int protocolVersion() const { return 0; }
    QStringList items() const { return items_; }

public slots:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& service);

private:
    QStringList items_;
    QString connectionName_;
};

} // namespace tintora::test
