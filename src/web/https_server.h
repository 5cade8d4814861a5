// SPDX-License-Identifier: GPL-3.0-or-later
// The thin binding of the web page to Qt HttpServer: HTTPS only, every request to one handler.
#pragma once

#include "web/web_types.h"

#include <QAbstractHttpServer>
#include <functional>
#include <string>

namespace tintora::web {

class HttpsServer final : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Handler = std::function<WebResponse(const WebRequest&)>;
    explicit HttpsServer(Handler handler, QObject* parent = nullptr);

    // Reads the PEM certificate and key and listens on the address with TLS only. Returns an
    // empty text, or why it cannot.
    std::string start(const std::string& certificatePath, const std::string& keyPath,
                      const std::string& host, int port);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Handler handler_;
};

} // namespace tintora::web
