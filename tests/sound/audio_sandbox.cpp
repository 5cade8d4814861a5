// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the audio-sandbox fixture: starts the private server, exports its variables, stops it
#include "audio_sandbox.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace tintora::test {

namespace {

// Wraps text in single quotes for the shell. Each embedded quote becomes '\'', which ends the
// quoted run, adds an escaped quote and starts a new run, so it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// The sandbox that last started its server. start sets it, and the destructor clears it only if it
// still points at the object being destroyed.
AudioSandbox* currentSandbox = nullptr;

// Starts with a space so it can be appended straight after the AUDIO_SANDBOX_DIR assignment in a
// command line.
std::string serverChoice(AudioSandbox::Server server) {
    return std::string(" AUDIO_SANDBOX_SERVER=") +
           (server == AudioSandbox::Server::PipeWire ? "pipewire" : "pulseaudio");
}

} // namespace

AudioSandbox::~AudioSandbox() {
    stop();
    if (currentSandbox == this) {
        currentSandbox = nullptr;
    }
}

AudioSandbox* AudioSandbox::current() {
    return currentSandbox;
}

// Runs the fixture script through the shell, with both variables set for that command alone and
// stderr merged into stdout. The output is read in 4096-byte pieces until end of file. Status is
// the exit code, or -1 when popen fails or the child did not exit normally, for example when a
// signal ended it.
std::string AudioSandbox::run(const std::string& args, int* status) {
    const std::string command = "AUDIO_SANDBOX_DIR=" + shellQuoted(folder_ + "/server") +
                                serverChoice(server_) + " " + shellQuoted(TINTORA_AUDIO_SANDBOX) +
                                " " + args + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        *status = -1;
        return "cannot run " + command;
    }
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        output += buffer.data();
    }
    const int raw = pclose(pipe);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

std::string AudioSandbox::start() {
    // mkdtemp overwrites the trailing XXXXXX in place, so the template must be a writable array
    // rather than a literal.
    char pattern[] = "/tmp/tintora-sound-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return "cannot create a temporary folder";
    }
    folder_ = pattern;
    int status = 0;
    const std::string output = run("start", &status);
    if (status != 0) {
        return "audio-sandbox start failed: " + output;
    }
    // Set only once the start command succeeded, so stop and the destructor run the stop command
    // only for a server that started.
    running_ = true;
    currentSandbox = this;
    // export NAME='VALUE' lines
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        // Skips lines that do not begin with "export ", lines without an '=', and lines too short
        // to hold a quote on each side of the value.
        if (line.rfind("export ", 0) != 0 || eq == std::string::npos || line.size() < eq + 3) {
            continue;
        }
        const std::string name = line.substr(7, eq - 7);
        // Drops the quote after '=' and the final character. For export PULSE_SERVER='unix:/x', eq
        // is 19, the name is PULSE_SERVER, and the value is substr(21, 7), which gives unix:/x.
        const std::string value = line.substr(eq + 2, line.size() - eq - 3);
        setenv(name.c_str(), value.c_str(), 1);
    }
    // The sound library finds the server through PULSE_SERVER, so without it the sandbox is
    // useless.
    if (std::getenv("PULSE_SERVER") == nullptr) {
        return "audio-sandbox printed no PULSE_SERVER: " + output;
    }
    // Should this process die without stopping the server, a watchdog stops it.
    const std::string watchdog =
        "(while kill -0 " + std::to_string(getpid()) +
        " 2>/dev/null; do sleep 1; done; AUDIO_SANDBOX_DIR=" + shellQuoted(folder_ + "/server") +
        serverChoice(server_) + " " + shellQuoted(TINTORA_AUDIO_SANDBOX) + " stop; rm -rf " +
        shellQuoted(folder_) + ") </dev/null >/dev/null 2>&1 &";
    // The trailing & puts the subshell in the background, so system returns once it is launched.
    // The subshell polls this process with kill -0 every second, then stops the server and removes
    // the folder.
    if (std::system(watchdog.c_str()) != 0) {
        return "cannot start the sound server's watchdog";
    }
    return {};
}

// Safe to call twice, since running_ is cleared first; the destructor relies on this. The stop
// command's status is ignored, and remove_all reports through ec instead of throwing.
void AudioSandbox::stop() {
    if (!running_) {
        return;
    }
    running_ = false;
    int status = 0;
    run("stop", &status);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

bool AudioSandbox::removeSink(const std::string& sink) {
    int status = 0;
    // The sink name is quoted, so the script receives it as one argument.
    run("remove-sink " + shellQuoted(sink), &status);
    return status == 0;
}

void useMissingSoundServer() {
    // The client configuration is pointed at a file that does not exist either.
    setenv("PULSE_SERVER", "unix:/nonexistent/tintora-no-sound-server", 1);
    setenv("PULSE_CLIENTCONFIG", "/nonexistent/client.conf", 1);
}

} // namespace tintora::test
