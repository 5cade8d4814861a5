// SPDX-License-Identifier: GPL-3.0-or-later
// A private sound server with null sinks for the sound tests, one per test process
#pragma once

#include <string>

namespace tintora::test {

// A private PulseAudio server (or PipeWire with its PulseAudio server) with null sinks (bell_a and
// bell_b, both "Bell Speakers", and the default office, "Office Speakers"), run by
// tests/fixtures/audio-sandbox in a folder of its own, so that test processes running side by
// side each have their own server.
class AudioSandbox {
public:
    enum class Server { PulseAudio, PipeWire };

    explicit AudioSandbox(Server server = Server::PulseAudio)
        : server_(server) {}
    ~AudioSandbox();
    AudioSandbox(const AudioSandbox&) = delete;
    AudioSandbox& operator=(const AudioSandbox&) = delete;

    // Starts the server and exports its variables into this process's environment (before any
    // sound library connects). Returns an empty string, or why it could not start.
    std::string start();
    void stop();
    // Unloads a sink, as when a sound card is unplugged. Returns false when that failed.
    bool removeSink(const std::string& sink);

    // The sandbox this process started last, if any.
    static AudioSandbox* current();

private:
    std::string run(const std::string& args, int* status);

    Server server_;
    std::string folder_; // private temporary folder; the server's state lives beneath it
    bool running_ = false;
};

// Points this process at a sound server socket where no server listens.
void useMissingSoundServer();

} // namespace tintora::test
