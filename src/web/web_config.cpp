// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the web page is on, where it listens and its certificate: web.conf in the settings
// folder.
#include "web/web_config.h"

#include "core/files.h"

#include <charconv>
#include <sstream>
#include <sys/stat.h>

namespace tintora::web {

std::optional<ListenAddress> parseListenAddress(const std::string& text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return std::nullopt;
    }
    std::string host = text.substr(0, colon);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') {
            return std::nullopt;
        }
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string::npos) {
        return std::nullopt; // an IPv6 address needs its brackets
    }
    const std::string portText = text.substr(colon + 1);
    int port = 0;
    // The whole text after the colon must be digits: "", "80x" and "+80" are refused, as are 0 and
    // 70000.
    const auto [end, error] =
        std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (error != std::errc() || end != portText.data() + portText.size() || port < 1 ||
        port > 65535) {
        return std::nullopt;
    }
    return ListenAddress{host, port};
}

// The mkdir result is not looked at, so an existing folder keeps whatever mode it has.
std::string webFolder(const std::string& settingsDir) {
    const std::string folder = settingsDir + "/web";
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

std::string webConfigPath(const std::string& settingsDir) {
    return webFolder(settingsDir) + "/web.conf";
}

std::string webConfigFile(const std::string& settingsDir) {
    return settingsDir + "/web/web.conf";
}

// The read is capped at 64 KiB. Lines without '=' and unknown names are skipped, and a later line
// for the same name wins. Values are taken verbatim, so "enabled=1 " or a CRLF line end is not "1"
// and leaves the page off.
WebConfig readWebConfig(const std::string& path) {
    WebConfig config;
    const WholeFile file = readWholeFile(path, 64 * 1024);
    if (!file.bytes) {
        return config;
    }
    std::istringstream lines(*file.bytes);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (name == "enabled") {
            config.enabled = value == "1";
        } else if (name == "listen") {
            config.listen = value;
        } else if (name == "certificate") {
            config.certificate = value;
        } else if (name == "key") {
            config.key = value;
        }
    }
    return config;
}

// Written in the same name=value lines that readWebConfig reads back.
int writeWebConfig(const std::string& path, const WebConfig& config) {
    const std::string text = "enabled=" + std::string(config.enabled ? "1" : "0") +
                             "\nlisten=" + config.listen + "\ncertificate=" + config.certificate +
                             "\nkey=" + config.key + "\n";
    return replaceFileAtomically(path, text, 0600);
}

} // namespace tintora::web
