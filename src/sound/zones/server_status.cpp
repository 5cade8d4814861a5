// SPDX-License-Identifier: GPL-3.0-or-later
// Server.GetStatus over a zone's control port, read with Qt's JSON parser.
#include "sound/zones/server_status.h"

#include "sound/zones/zone_socket.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <unistd.h>

namespace tintora::sound::zones {
namespace {

// Only the problem is set; every other field keeps its default, so callers must check problem
// before using rate or channels.
StreamReport failed(const std::string& problem) {
    StreamReport report;
    report.problem = problem;
    return report;
}

// Cap on the answer size passed to exchangeLine, so a server that keeps sending cannot grow the
// buffer without limit.
constexpr std::size_t MaxAnswerBytes = 4 * 1024 * 1024;

int portOf(const QString& hostAndPort) {
    const int colon = hostAndPort.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const int port = colon < 0 ? 0 : hostAndPort.mid(colon + 1).toInt(&ok);
    return ok ? port : 0;
}

// Every client of every group that plays the stream.
void countSpeakers(const QJsonArray& groups, StreamReport& report) {
    // Only groups playing the stream found by ReadStreamReport count, and only their connected
    // clients; a missing latency reads as 0.
    const QString id = QString::fromStdString(report.streamId);
    for (const QJsonValue& group : groups) {
        if (group[QLatin1String("stream_id")].toString() != id) {
            continue;
        }
        for (const QJsonValue& client : group[QLatin1String("clients")].toArray()) {
            if (!client[QLatin1String("connected")].toBool()) {
                continue;
            }
            ++report.speakers;
            report.maxLatencyMs =
                std::max(report.maxLatencyMs,
                         client[QLatin1String("config")][QLatin1String("latency")].toInt());
        }
    }
}

} // namespace

// Missing members in a bad document read as empty objects, so a parse error and a wrong-shaped
// answer both end in the same check below.
StreamReport ReadStreamReport(std::string_view answer, const Zone& zone) {
    StreamReport report;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(answer.data(), static_cast<qsizetype>(answer.size())), &error);
    const QJsonObject server =
        document.object()[QLatin1String("result")][QLatin1String("server")].toObject();
    if (error.error != QJsonParseError::NoError || server.isEmpty()) {
        report.problem = "the control port did not answer as a Snapcast server does";
        return report;
    }
    // The first stream whose uri has scheme tcp and whose host port equals the zone's source port
    // decides the report; later streams are not looked at.
    for (const QJsonValue& stream : server[QLatin1String("streams")].toArray()) {
        const QJsonObject uri = stream[QLatin1String("uri")].toObject();
        if (uri[QLatin1String("scheme")].toString() != QLatin1String("tcp") ||
            portOf(uri[QLatin1String("host")].toString()) != zone.sourcePort) {
            continue;
        }
        const QJsonObject query = uri[QLatin1String("query")].toObject();
        report.streamId = stream[QLatin1String("id")].toString().toStdString();
        const QString codec = query[QLatin1String("codec")].toString();
        // "48000:16:2" splits into "48000", "16" and "2": rate 48000 (allowed 8000 to 192000), 16
        // bits, 2 channels.
        const QStringList format =
            query[QLatin1String("sampleformat")].toString().split(QLatin1Char(':'));
        // The checks run in this order and only the first failing one is reported.
        if (query[QLatin1String("mode")].toString() != QLatin1String("server")) {
            report.problem =
                "its stream " + report.streamId + " is not a tcp source in server mode";
        } else if (codec != QLatin1String("pcm")) {
            report.problem = "its stream " + report.streamId + " is sent as " +
                             codec.toStdString() + ", not pcm (codec=pcm)";
        } else if (format.size() != 3 || format[1] != QLatin1String("16") ||
                   format[0].toInt() < 8000 || format[0].toInt() > 192000 ||
                   format[2].toInt() < 1 || format[2].toInt() > 2) {
            report.problem = "its stream " + report.streamId +
                             " is not 16-bit mono or stereo (sampleformat=RATE:16:2)";
        } else {
            report.rate = format[0].toInt();
            report.channels = format[2].toInt();
            // chunk_ms comes as a string; missing, 0 or above 1000 falls back to 20 ms.
            const int chunk = query[QLatin1String("chunk_ms")].toString().toInt();
            report.chunkMs = chunk > 0 && chunk <= 1000 ? chunk : 20;
            // Speakers are counted only for a stream that passed every check.
            countSpeakers(server[QLatin1String("groups")].toArray(), report);
        }
        return report;
    }
    report.problem = "it has no tcp source on port " + std::to_string(zone.sourcePort);
    return report;
}

StreamReport QueryStreamReport(const Zone& zone, std::chrono::milliseconds limit) {
    const Connection connection = connectTo(zone.host, zone.controlPort, limit);
    // The connection is either a reason string or an open socket descriptor.
    if (const auto* why = std::get_if<std::string>(&connection)) {
        return failed("control port " + *why);
    }
    const int socket = std::get<int>(connection);
    // One JSON-RPC request line ended by CRLF; the same time limit that applied to connecting
    // applies to the exchange.
    const LineAnswer answer =
        exchangeLine(socket, "{\"id\":1,\"jsonrpc\":\"2.0\",\"method\":\"Server.GetStatus\"}\r\n",
                     limit, MaxAnswerBytes);
    ::close(socket);
    // The socket was already closed above, so it is released whether or not the exchange
    // succeeded.
    if (!answer.failed.empty()) {
        return failed("control port: " + answer.failed);
    }
    return ReadStreamReport(answer.text, zone);
}

} // namespace tintora::sound::zones
