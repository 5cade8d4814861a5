// SPDX-License-Identifier: GPL-3.0-or-later
// The connection to the sound server (PulseAudio, or PipeWire's PulseAudio server), shared by
// every stream of the process.
#pragma once

#include <string>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;

namespace tintora::sound {

// Owns the sound library's event thread and one connection on it. The connection is made when
// a stream first needs it and made again after the server has gone away. Streams must end
// before their server object.
class SoundServer {
public:
    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Connects unless connected. Returns an empty string, or why the server cannot be reached.
    std::string connect();

    // The server's outputs (its sinks) in its own order: the name that chooses one, and the
    // description people see. Empty when the server cannot be reached.
    struct Output {
        std::string name;
        std::string description;
    };
    std::vector<Output> outputs();

    // For streams: the event thread's lock guards every call into the sound library, and the
    // callbacks run on that thread with the lock held.
    void lock();
    void unlock();
    pa_threaded_mainloop* mainloop() const { return mainloop_; }
    pa_context* context() const { return context_; }

private:
    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
};

} // namespace tintora::sound
