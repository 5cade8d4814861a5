// SPDX-License-Identifier: GPL-3.0-or-later
// The web page inside the background service: its settings read, its server started, its log lines.
#pragma once

#include "web/web_config.h"
#include "web/web_control.h"

#include <memory>
#include <string>

namespace tintora {
class BellRuntime;
}

namespace tintora::web {

class HttpsServer;
class WebApp;

struct WebPagePlaces {
    std::string settingsDir; // <config>/Tintora: web/web.conf, web/users, the certificate
    std::string pagesDir;    // the installed page files
    std::string appDir;      // the program folder, with a trailing "/"
};

// Started by the service when web.conf says it is on: listens with HTTPS only and answers through
// the runtime's shared store and control interface. Every problem goes to the log; the bells
// ring on whatever becomes of the web page.
class WebPageService final : public WebControl {
public:
    WebPageService(BellRuntime& runtime, const WebPagePlaces& places);
    ~WebPageService() override;

    // The settings it was started with.
    const WebConfig& config() const { return config_; }

    std::string ringNow(const std::string& bellOrFile, const std::string& by) override;
    std::string startEmergency(const std::string& kind, const std::string& by) override;
    void stop(const std::string& by) override;
    std::string ringer() const override;
    std::vector<std::string> unreachableZones() const override;

private:
    BellRuntime& runtime_;
    WebConfig config_;
    std::unique_ptr<WebApp> app_;
    std::unique_ptr<HttpsServer> server_;
};

} // namespace tintora::web
