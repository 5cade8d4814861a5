// SPDX-License-Identifier: GPL-3.0-or-later
// The connection to the sound server (PulseAudio, or PipeWire's PulseAudio server), shared by
// every stream of the process.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_time_event;

namespace tintora::sound {

// Owns the sound library's event thread and one connection on it. Connecting starts at once and
// never holds up the caller's thread for long: a server that hangs is given up on after
// ConnectLimit, and the list of outputs is kept up to date on the event thread. The connection is
// made again after the server has gone away. Streams must end before their server object.
class SoundServer {
public:
    static constexpr std::chrono::milliseconds ConnectLimit{2000};

    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Something that needs the connection. Told once, on the event thread with the lock held,
    // unless cancelled first.
    class Waiter {
    public:
        virtual void serverReady() = 0;
        virtual void serverFailed(const std::string& problem) = 0;

    protected:
        ~Waiter() = default;
    };

    // With the lock held: true when connected now (the waiter is not told); otherwise connects
    // unless that is under way, and tells the waiter later.
    bool connectFor(Waiter& waiter);
    // With the lock held.
    void cancel(Waiter& waiter);

    // The server's outputs (its sinks) in its own order: the name that chooses one, and the
    // description people see. Empty when the server cannot be reached. Waits briefly for a list
    // never known yet; not at all while the server is known not to answer.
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
    struct Events;
    friend struct Events;

    bool ready() const;
    bool connecting() const;
    void startConnecting();
    void dropContext();
    void tellWaiters(const std::string& problem);
    void listOutputs();
    // With the lock held: waits until `done()` or until `limit` has passed.
    template <typename Done>
    void waitAtMost(std::chrono::milliseconds limit, Done done);

    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_time_event* connectLimit_ = nullptr;
    std::vector<Waiter*> waiters_;
    std::string lastProblem_;

    std::vector<Output> outputs_;
    std::vector<Output> listing_;
    bool outputsKnown_ = false;
    bool listingPending_ = false;
    bool listAgain_ = false;
    bool unanswered_ = false; // a wait for the server ran out; no one waits again until it answers
};

} // namespace tintora::sound
