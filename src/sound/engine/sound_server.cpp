// SPDX-License-Identifier: GPL-3.0-or-later
// The connection to the sound server on libpulse's threaded main loop.
#include "sound/engine/sound_server.h"

#include <algorithm>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop-api.h>
#include <pulse/operation.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

namespace tintora::sound {

namespace {

// How long a caller waits for the list of outputs when it has never been known: it comes in a
// millisecond from a server that answers.
constexpr std::chrono::milliseconds OutputsLimit{1000};

// Prefix of every failure message that waiters and lastProblem_ get when the connection cannot be
// made or kept.
const char* const CannotConnect = "Cannot connect to the sound server: ";

// A time event `delay` from now on the loop's clock.
pa_time_event* timeEventIn(pa_threaded_mainloop* mainloop, std::chrono::milliseconds delay,
                           pa_time_event_cb_t call, void* data) {
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(mainloop);
    timeval when{};
    pa_gettimeofday(&when);
    // The delay is turned into microseconds for the library's clock: 2000 ms gives 2000 × 1000 =
    // 2,000,000 µs after the current time.
    pa_timeval_add(&when, static_cast<pa_usec_t>(delay.count()) * PA_USEC_PER_MSEC);
    return api->time_new(api, &when, call, data);
}

// Takes the pointer by reference and nulls it, so a second call on the same field does nothing.
void freeTimeEvent(pa_threaded_mainloop* mainloop, pa_time_event*& event) {
    if (event != nullptr) {
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(mainloop);
        api->time_free(event);
        event = nullptr;
    }
}

} // namespace

// The library's callbacks; each runs on the event thread with the lock held.
struct SoundServer::Events {
    static void stateChanged(pa_context* context, void* data) {
        auto& server = *static_cast<SoundServer*>(data);
        // Signalled on every state change, so that a caller blocked in waitAtMost wakes and checks
        // its condition again.
        pa_threaded_mainloop_signal(server.mainloop_, 0);
        const pa_context_state_t state = pa_context_get_state(context);
        if (state == PA_CONTEXT_READY) {
            freeTimeEvent(server.mainloop_, server.connectLimit_);
            // From here on, any change to the sinks makes outputsChanged list them again.
            pa_context_set_subscribe_callback(context, outputsChanged, &server);
            if (pa_operation* op =
                    pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK, nullptr, nullptr)) {
                pa_operation_unref(op);
            }
            server.listOutputs();
            // An empty problem tells every waiter that the server is ready.
            server.tellWaiters({});
        } else if (!PA_CONTEXT_IS_GOOD(state)) {
            freeTimeEvent(server.mainloop_, server.connectLimit_);
            // A lost or refused connection also forgets the outputs, so outputs() reports an empty
            // list.
            server.outputsKnown_ = false;
            server.outputs_.clear();
            server.tellWaiters(CannotConnect + std::string(pa_strerror(pa_context_errno(context))));
        }
    }

    // A server that accepted the connection but does not answer (stopped, or hung).
    static void connectTookTooLong(pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
        auto& server = *static_cast<SoundServer*>(data);
        // Clearing the field also keeps dropContext from freeing this event a second time.
        server.connectLimit_ = nullptr; // a time event that has fired is freed by the caller
        // The timer can fire even though the connection became ready in the meantime; nothing is
        // given up then.
        if (server.ready()) {
            return;
        }
        server.dropContext();
        // Whole seconds by integer division: a ConnectLimit of 2000 ms reads "2 s".
        server.tellWaiters(CannotConnect + std::string("it did not answer within ") +
                           std::to_string(ConnectLimit.count() / 1000) + " s");
    }

    static void outputsChanged(pa_context*, pa_subscription_event_type_t, std::uint32_t,
                               void* data) {
        static_cast<SoundServer*>(data)->listOutputs();
    }

    static void outputListed(pa_context*, const pa_sink_info* sink, int last, void* data) {
        auto& server = *static_cast<SoundServer*>(data);
        // While `last` is zero, each sink is added to listing_. Any other call ends the listing,
        // and only a positive `last` replaces outputs_, so a failed listing keeps the previous
        // list.
        if (last == 0 && sink != nullptr) {
            server.listing_.push_back({sink->name != nullptr ? sink->name : "",
                                       sink->description != nullptr ? sink->description : ""});
            return;
        }
        server.listingPending_ = false;
        if (last > 0) {
            server.outputs_ = std::move(server.listing_);
            server.outputsKnown_ = true;
            server.unanswered_ = false;
        }
        server.listing_.clear();
        // Wakes outputs(), which may be waiting for the list.
        pa_threaded_mainloop_signal(server.mainloop_, 0);
        // A change reported while this listing was under way is listed again now.
        if (server.listAgain_) {
            server.listOutputs();
        }
    }
};

SoundServer::SoundServer()
    : mainloop_(pa_threaded_mainloop_new()) {
    pa_threaded_mainloop_set_name(mainloop_, "tintora-sound");
    // The event thread runs before the first connect, so the connect below must hold the lock like
    // any other call into the library.
    pa_threaded_mainloop_start(mainloop_);
    // Connected ahead of the first bell, so that it does not wait for the server.
    lock();
    startConnecting();
    unlock();
}

SoundServer::~SoundServer() {
    // Stopping the thread first means no callback runs while the context and its timer are torn
    // down. Waiters are dropped without being told.
    pa_threaded_mainloop_stop(mainloop_);
    waiters_.clear();
    dropContext();
    pa_threaded_mainloop_free(mainloop_);
}

void SoundServer::lock() {
    pa_threaded_mainloop_lock(mainloop_);
}

void SoundServer::unlock() {
    pa_threaded_mainloop_unlock(mainloop_);
}

bool SoundServer::ready() const {
    return context_ != nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY;
}

bool SoundServer::connecting() const {
    // Connecting is any good state that is not READY yet.
    return context_ != nullptr && PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) && !ready();
}

// Afterwards either connecting, or failed with lastProblem_ saying why.
void SoundServer::startConnecting() {
    // Any earlier context and its timer are dropped first, so there is at most one connection.
    dropContext();
    lastProblem_.clear();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), "Tintora");
    pa_context_set_state_callback(context_, Events::stateChanged, this);
    const bool started =
        pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
    // The failure may already have been reported by stateChanged, which sets lastProblem_; that
    // message is kept.
    if (!started || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_))) {
        if (lastProblem_.empty()) {
            lastProblem_ = CannotConnect + std::string(pa_strerror(pa_context_errno(context_)));
        }
        return;
    }
    // The give-up timer runs only for a connect that actually got under way.
    connectLimit_ = timeEventIn(mainloop_, ConnectLimit, Events::connectTookTooLong, this);
}

void SoundServer::dropContext() {
    freeTimeEvent(mainloop_, connectLimit_);
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    // The listing flags are reset as well, so the next listOutputs sends a new request instead of
    // waiting for one on the old context.
    outputsKnown_ = false;
    outputs_.clear();
    listing_.clear();
    listingPending_ = false;
    listAgain_ = false;
}

void SoundServer::tellWaiters(const std::string& problem) {
    lastProblem_ = problem;
    pa_threaded_mainloop_signal(mainloop_, 0);
    // The list is swapped out before any waiter is called, so a waiter that calls connectFor or
    // cancel changes a fresh list and not the one being walked.
    std::vector<Waiter*> told;
    told.swap(waiters_);
    for (Waiter* waiter : told) {
        if (problem.empty()) {
            waiter->serverReady();
        } else {
            waiter->serverFailed(problem);
        }
    }
}

bool SoundServer::connectFor(Waiter& waiter) {
    if (ready()) {
        return true;
    }
    if (!connecting()) {
        startConnecting();
        // lastProblem_ was cleared by startConnecting, so a non-empty value here means the connect
        // failed at once.
        if (!lastProblem_.empty()) {
            // Refused at once: told from the event loop like any other answer.
            waiters_.push_back(&waiter);
            // The answer is deferred so that the waiter is never told from inside connectFor
            // itself.
            pa_mainloop_api_once(
                pa_threaded_mainloop_get_api(mainloop_),
                [](pa_mainloop_api*, void* data) {
                    auto& server = *static_cast<SoundServer*>(data);
                    // Tells nothing if a later connect succeeded, or if the waiters were already
                    // told or cancelled.
                    if (!server.ready() && !server.waiters_.empty()) {
                        server.tellWaiters(server.lastProblem_);
                    }
                },
                this);
            return false;
        }
    }
    waiters_.push_back(&waiter);
    return false;
}

void SoundServer::cancel(Waiter& waiter) {
    // Removes every entry for this waiter; a waiter that is not listed changes nothing.
    std::erase(waiters_, &waiter);
}

template <typename Done>
void SoundServer::waitAtMost(std::chrono::milliseconds limit, Done done) {
    // Expiry lives on this stack frame; the timer is freed before returning, so its callback
    // cannot reach it after that.
    struct Expiry {
        pa_threaded_mainloop* mainloop;
        bool passed = false;
    } expiry{mainloop_};
    pa_time_event* event = timeEventIn(
        mainloop_, limit,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
            auto& e = *static_cast<Expiry*>(data);
            e.passed = true;
            pa_threaded_mainloop_signal(e.mainloop, 0);
        },
        &expiry);
    // Waiting releases the lock until a signal and then takes it back. Any callback may signal, so
    // the condition is checked again after each wake-up.
    while (!done() && !expiry.passed) {
        pa_threaded_mainloop_wait(mainloop_);
    }
    freeTimeEvent(mainloop_, event);
}

void SoundServer::listOutputs() {
    // Only one listing runs at a time; a request made during one is remembered and run when it
    // ends.
    if (listingPending_) {
        listAgain_ = true;
        return;
    }
    listAgain_ = false;
    listing_.clear();
    // If the request cannot be made, no listing is pending and the next change tries again.
    if (pa_operation* op = pa_context_get_sink_info_list(context_, Events::outputListed, this)) {
        listingPending_ = true;
        pa_operation_unref(op);
    }
}

std::vector<SoundServer::Output> SoundServer::outputs() {
    lock();
    // A connection that was dropped or refused is started again here.
    if (!ready() && !connecting()) {
        startConnecting();
    }
    // Example: with a hung server, the first call waits 1000 ms and sets unanswered_. Later calls
    // return at once until outputListed clears it.
    if (!outputsKnown_ && !unanswered_) {
        // Listed as soon as the connection is made.
        waitAtMost(OutputsLimit, [this] { return outputsKnown_ || (!ready() && !connecting()); });
        unanswered_ = !outputsKnown_ && (ready() || connecting());
    }
    // The list is copied under the lock, because the event thread replaces outputs_.
    std::vector<Output> known = outputs_;
    unlock();
    return known;
}

} // namespace tintora::sound
