// SPDX-License-Identifier: GPL-3.0-or-later
// A private Snapcast server (loopback, free ports) and its clients playing into the audio sandbox.
#pragma once

#include "sound/zones/zone.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace tintora::test {

// Starts `snapserver` with a configuration of its own in a temporary folder: everything bound to
// 127.0.0.1 on free ports, HTTP off, one tcp source in server mode with codec=pcm
// (48000:16:2) named after the zone, and the given buffer; then one `snapclient` per sink of the
// private sound server (`--player pulse`, the sink as its sound card). Ends only what it started.
class SnapcastSandbox {
public:
    SnapcastSandbox(std::string zoneName, int bufferMs);
    ~SnapcastSandbox();
    SnapcastSandbox(const SnapcastSandbox&) = delete;
    SnapcastSandbox& operator=(const SnapcastSandbox&) = delete;

    // Starts the server and a client per sink, and waits until each client plays the stream.
    // Empty, or why not.
    std::string start(const std::vector<std::string>& sinks);
    // The server alone (its clients connect again by themselves); empty, or why not.
    std::string startServer();
    void killServer();
    // Ends the clients and starts them again, as a speaker's service manager would: a
    // snapclient 0.26 that lost its server can hang in its reconnection for good.
    void restartClients();
    // Waits until `count` clients play the stream; false after `seconds`.
    bool waitForSpeakers(int count, int seconds);

    sound::zones::Zone zone() const { return zone_; }
    // What the server and the clients logged, for a failure's message.
    std::string logs() const;
    const std::string& folder() const { return folder_; }

private:
    sound::zones::Zone zone_;
    std::string folder_;
    int streamPort_ = 0;
    pid_t server_ = -1;
    std::vector<std::string> sinks_;
    std::vector<pid_t> clients_;
};

} // namespace tintora::test
