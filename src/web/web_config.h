// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the web page is on, where it listens and its certificate: web.conf in the settings
// folder.
#pragma once

#include <optional>
#include <string>

namespace tintora::web {

inline constexpr const char* DefaultListen = "127.0.0.1:8443";

struct ListenAddress {
    std::string host; // an IPv4 or IPv6 address, without brackets
    int port = 0;
};

// "ADDRESS:PORT" or "[V6]:PORT" with a port from 1 to 65535; nothing when it is not one.
std::optional<ListenAddress> parseListenAddress(const std::string& text);

struct WebConfig {
    bool enabled = false;
    std::string listen = DefaultListen;
    std::string certificate; // PEM files, absolute paths
    std::string key;

    friend bool operator==(const WebConfig&, const WebConfig&) = default;
};

// The folder of the web page's files: <settings folder>/web, made 0700 when missing.
std::string webFolder(const std::string& settingsDir);
std::string webConfigPath(const std::string& settingsDir);
// The same path, without making the folder.
std::string webConfigFile(const std::string& settingsDir);

// The file's settings; the defaults (off) when it is missing or unreadable.
WebConfig readWebConfig(const std::string& path);
// Written atomically, 0600. Returns 0 or the errno.
int writeWebConfig(const std::string& path, const WebConfig& config);

} // namespace tintora::web
