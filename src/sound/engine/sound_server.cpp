// SPDX-License-Identifier: GPL-3.0-or-later
// The connection to the sound server on libpulse's threaded main loop.
#include "sound/engine/sound_server.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/operation.h>
#include <pulse/thread-mainloop.h>

namespace tintora::sound {

namespace {

void signalStateChange(pa_context*, void* mainloop) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(mainloop), 0);
}

struct OutputListing {
    pa_threaded_mainloop* mainloop = nullptr;
    std::vector<SoundServer::Output> outputs;
};

void addOutput(pa_context*, const pa_sink_info* sink, int last, void* listing) {
    auto* into = static_cast<OutputListing*>(listing);
    if (last == 0 && sink != nullptr) {
        into->outputs.push_back({sink->name != nullptr ? sink->name : "",
                                 sink->description != nullptr ? sink->description : ""});
    }
    pa_threaded_mainloop_signal(into->mainloop, 0);
}

} // namespace

SoundServer::SoundServer()
    : mainloop_(pa_threaded_mainloop_new()) {
    pa_threaded_mainloop_set_name(mainloop_, "tintora-sound");
    pa_threaded_mainloop_start(mainloop_);
}

SoundServer::~SoundServer() {
    pa_threaded_mainloop_stop(mainloop_);
    if (context_ != nullptr) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    pa_threaded_mainloop_free(mainloop_);
}

void SoundServer::lock() {
    pa_threaded_mainloop_lock(mainloop_);
}

void SoundServer::unlock() {
    pa_threaded_mainloop_unlock(mainloop_);
}

std::string SoundServer::connect() {
    lock();
    if (context_ != nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY) {
        unlock();
        return {};
    }
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), "Tintora");
    pa_context_set_state_callback(context_, signalStateChange, mainloop_);
    std::string problem;
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        problem = pa_strerror(pa_context_errno(context_));
    } else {
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context_);
            if (state == PA_CONTEXT_READY) {
                break;
            }
            if (!PA_CONTEXT_IS_GOOD(state)) {
                problem = pa_strerror(pa_context_errno(context_));
                break;
            }
            pa_threaded_mainloop_wait(mainloop_);
        }
    }
    unlock();
    return problem.empty() ? problem : "Cannot connect to the sound server: " + problem;
}

std::vector<SoundServer::Output> SoundServer::outputs() {
    if (!connect().empty()) {
        return {};
    }
    OutputListing listing{mainloop_, {}};
    lock();
    pa_operation* listed = pa_context_get_sink_info_list(context_, addOutput, &listing);
    while (listed != nullptr && pa_operation_get_state(listed) == PA_OPERATION_RUNNING) {
        pa_threaded_mainloop_wait(mainloop_);
    }
    if (listed != nullptr) {
        pa_operation_unref(listed);
    }
    unlock();
    return listing.outputs;
}

} // namespace tintora::sound
