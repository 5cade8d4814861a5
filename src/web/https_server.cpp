// SPDX-License-Identifier: GPL-3.0-or-later
// The thin binding of the web page to Qt HttpServer: HTTPS only, every request to one handler.
#include "web/https_server.h"

#include "web/form_data.h"

#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

namespace tintora::web {
namespace {

// Methods not listed come through as "OTHER" for the handler to answer.
std::string methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    default:
        return "OTHER";
    }
}

// An IPv4-mapped IPv6 address is given in dotted IPv4 form, so the same client reads the same over
// either protocol.
std::string peerAddress(const QHostAddress& address) {
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4).toString().toStdString() : address.toString().toStdString();
}

WebRequest plainRequest(const QHttpServerRequest& request) {
    WebRequest plain;
    plain.method = methodName(request.method());
    // The path is fully decoded, so "%20" arrives as a space.
    plain.path = request.url().path(QUrl::FullyDecoded).toStdString();
    // As a form is read: "+" is a space there.
    plain.query = parseUrlEncoded(request.url().query(QUrl::FullyEncoded).toStdString());
    for (const auto& [name, value] : request.headers()) {
        // Header names are lowercased so the handler can look them up one way; for a repeated
        // header the last value wins.
        plain.headers[name.toLower().toStdString()] = value.toStdString();
    }
    plain.body = request.body().toStdString();
    plain.address = peerAddress(request.remoteAddress());
    return plain;
}

} // namespace

HttpsServer::HttpsServer(Handler handler, QObject* parent)
    : QAbstractHttpServer(parent)
    , handler_(std::move(handler)) {}

std::string HttpsServer::start(const std::string& certificatePath, const std::string& keyPath,
                               const std::string& host, int port) {
    QFile certificateFile(QString::fromStdString(certificatePath));
    QFile keyFile(QString::fromStdString(keyPath));
    if (!certificateFile.open(QIODevice::ReadOnly)) {
        return "cannot read the certificate " + certificatePath;
    }
    if (!keyFile.open(QIODevice::ReadOnly)) {
        return "cannot read the key " + keyPath;
    }
    // The certificate's validity is checked only after the key has been read.
    const QSslCertificate certificate(&certificateFile, QSsl::Pem);
    // The key is tried as EC, then as RSA; seek(0) is needed because the first attempt read the
    // file. No passphrase is given, so an encrypted key is refused.
    QSslKey key(&keyFile, QSsl::Ec, QSsl::Pem);
    if (key.isNull()) {
        keyFile.seek(0);
        key = QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem);
    }
    if (certificate.isNull()) {
        return "the certificate " + certificatePath + " is not a PEM certificate";
    }
    if (key.isNull()) {
        return "the key " + keyPath + " is not a PEM key (EC or RSA, without a passphrase)";
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    // TLS 1.2 or later only, set up before listening so that every connection uses it.
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    sslSetup(configuration);
    // The host must be a literal IP address; QHostAddress does no name lookup and is null for
    // anything else.
    const QHostAddress address(QString::fromStdString(host));
    if (address.isNull()) {
        return "'" + host + "' is not an IP address";
    }
    // listen gives the bound port, or 0 when it fails; the port is cut to 16 bits.
    if (listen(address, static_cast<quint16>(port)) == 0) {
        return "cannot listen on " + host + ":" + std::to_string(port) +
               " (in use, or not an address of this computer)";
    }
    return {};
}

bool HttpsServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // Every request goes to the one handler, whose whole answer is built before anything is
    // written.
    const WebResponse response = handler_(plainRequest(request));
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.status));
    for (const auto& [name, value] : response.headers) {
        responder.writeHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    // Content-Length is always the byte size of the body.
    responder.writeHeader("Content-Length", QByteArray::number(qsizetype(response.body.size())));
    responder.writeBody(QByteArray::fromStdString(response.body));
    // Returning true marks every request as handled.
    return true;
}

void HttpsServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    // Answers with 404 Not Found.
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

} // namespace tintora::web
