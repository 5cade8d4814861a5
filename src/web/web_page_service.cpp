// SPDX-License-Identifier: GPL-3.0-or-later
// The web page inside the background service: its settings read, its server started, its log lines.
#include "web/web_page_service.h"

#include "runtime/bell_runtime.h"
#include "runtime/bells_control.h"
#include "runtime/ringer_lock.h"
#include "web/https_server.h"
#include "web/web_app.h"
#include "web/web_config.h"

#include <unistd.h>

namespace tintora::web {

// Everything is set up in the constructor: the settings are read before the body runs, and each
// way of failing logs one line (or none when the page is off) and returns with server_ left empty.
// A failed start can leave app_ built but never reached.
WebPageService::WebPageService(BellRuntime& runtime, const WebPagePlaces& places)
    : runtime_(runtime)
    , config_(readWebConfig(webConfigFile(places.settingsDir))) {
    const WebConfig& config = config_;
    // A page switched off returns before anything is built or logged, so the destructor logs
    // nothing either.
    if (!config.enabled) {
        return;
    }
    LogSink& log = runtime.log();
    // Only a listen text that parses into host and port goes on; anything else costs one log line
    // and the service runs without a page.
    const std::optional<ListenAddress> address = parseListenAddress(config.listen);
    if (!address) {
        log.WriteLog("Web page not started: '" + config.listen + "' is not ADDRESS:PORT");
        return;
    }
    // The accounts file and the scratch space both live in this folder, which webFolder derives
    // from the settings folder.
    const std::string folder = webFolder(places.settingsDir);
    // The app gets *this as its control, so every ring, stop or emergency from the page passes
    // through the overrides below into the runtime's control.
    app_ = std::make_unique<WebApp>(WebAppParts{.store = runtime.store(),
                                                .clock = runtime.store().clock(),
                                                .log = log,
                                                .control = *this,
                                                .accountsPath = folder + "/users",
                                                .pagesDir = places.pagesDir,
                                                .appDir = places.appDir,
                                                .scratchDir = folder});
    // The handler captures this and reaches app_ on each request; server_ is declared after app_,
    // so it is destroyed first.
    auto server = std::make_unique<HttpsServer>(
        [this](const WebRequest& request) { return app_->handle(request); });
    // start reports failure as text and success as an empty text.
    const std::string problem =
        server->start(config.certificate, config.key, address->host, address->port);
    // On failure the local server is dropped at return, so server_ stays empty.
    if (!problem.empty()) {
        log.WriteLog("Web page not started: " + problem);
        return;
    }
    // Only a server that started is kept, which is what the destructor tests before logging.
    server_ = std::move(server);
    log.WriteLog("Web page started on https://" + config.listen + "/");
}

WebPageService::~WebPageService() {
    if (server_) {
        runtime_.log().WriteLog("Web page stopped");
    }
}

// The page names only a bell or file and who asked; the other two arguments are always 0 and false
// here. An empty result means accepted, as control() reads it.
std::string WebPageService::ringNow(const std::string& bellOrFile, const std::string& by) {
    return runtime_.control().ringNow(bellOrFile, 0, false, by);
}

std::string WebPageService::startEmergency(const std::string& kind, const std::string& by) {
    return runtime_.control().startEmergency(kind, by);
}

void WebPageService::stop(const std::string& by) {
    runtime_.control().stop(by);
}

// Each unreachable zone becomes one line, its name and reason joined by ": ", for example "hall"
// with "no answer" gives "hall: no answer".
std::vector<std::string> WebPageService::unreachableZones() const {
    std::vector<std::string> zones;
    for (const auto& [zone, why] : runtime_.zones().unreachable()) {
        zones.push_back(zone + ": " + why);
    }
    return zones;
}

// When this process rings the bells, it names itself with its own pid. Otherwise the bell file is
// asked who holds it, and a fixed text stands for nobody.
std::string WebPageService::ringer() const {
    if (runtime_.ringing()) {
        return "the background service (pid " + std::to_string(::getpid()) + ")";
    }
    return currentRinger(runtime_.bellFile())
        .value_or("nobody (no background service and no window rings these bells)");
}

} // namespace tintora::web
