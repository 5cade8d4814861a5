// SPDX-License-Identifier: GPL-3.0-or-later
// The private Snapcast server and clients: configuration, processes, waiting for the speakers.
#include "snapcast_sandbox.h"

#include "sound/zones/server_status.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tintora::test {
namespace {

// A port nobody listens on now (bound to 0 and let go).
int freePort() {
    // Binding to port 0 on loopback lets the kernel choose an unused port. getsockname reads it
    // back and ntohs converts it from network byte order. The socket is closed before returning,
    // so the port is only known to be free at that moment.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Everything the child needs is made before the fork: this process has threads, so the child
// may only call what is safe after a fork (no allocation) until it has replaced itself.
pid_t spawn(const std::vector<std::string>& args, const std::string& logFile) {
    // The argv pointers point into the strings of `args`, which stay alive until execvp has copied
    // them into the new program.
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    // Both descriptors are close-on-exec. The dup2 copies made in the child do not carry that
    // flag, so only stdout and stderr reach the program.
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = ::fork();
    // In the child, stdout goes to /dev/null and stderr to the log. If execvp fails, _exit(127)
    // ends the child without flushing the parent's buffers or running its exit handlers.
    if (pid == 0) {
        ::dup2(null, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(log);
    ::close(null);
    return pid;
}

// SIGCONT comes first so that a stopped process also acts on SIGTERM. waitpid reaps the process,
// and the -1 makes any later call a no-op, for example the destructor after killServer().
void end(pid_t& pid) {
    if (pid > 0) {
        ::kill(pid, SIGCONT);
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

} // namespace

SnapcastSandbox::SnapcastSandbox(std::string zoneName, int bufferMs) {
    zone_.name = std::move(zoneName);
    zone_.host = "127.0.0.1";
    zone_.bufferMs = bufferMs;
}

// Clients are ended before the server. The error_code keeps a failed folder removal from throwing
// out of the destructor.
SnapcastSandbox::~SnapcastSandbox() {
    for (pid_t& client : clients_) {
        end(client);
    }
    end(server_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

std::string SnapcastSandbox::start(const std::vector<std::string>& sinks) {
    // mkdtemp rewrites the XXXXXX in place, so `pattern` then holds the new folder's name.
    char pattern[] = "/tmp/tintora-snapcast-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        return "cannot create a temporary folder";
    }
    folder_ = pattern;
    // Three separate ports are used: the tcp source the zone sends audio to, the [tcp] control
    // port for status queries, and the [stream] port the clients join.
    zone_.sourcePort = freePort();
    zone_.controlPort = freePort();
    streamPort_ = freePort();
    // The temporary ofstream is flushed and closed at the end of this statement, before snapserver
    // reads the file.
    std::ofstream(folder_ + "/snapserver.conf")
        << "[server]\ndatadir = " << folder_ << "/data\n"
        << "[http]\nenabled = false\n"
        << "[tcp]\nenabled = true\nbind_to_address = 127.0.0.1\nport = " << zone_.controlPort
        << "\n[stream]\nbind_to_address = 127.0.0.1\nport = " << streamPort_
        << "\nsource = tcp://127.0.0.1:" << zone_.sourcePort << "?name=" << zone_.name
        << "&mode=server&codec=pcm&sampleformat=48000:16:2\nbuffer = " << zone_.bufferMs
        << "\n[logging]\nsink = stderr\n";
    std::filesystem::create_directories(folder_ + "/data");
    if (std::string why = startServer(); !why.empty()) {
        return why;
    }
    sinks_ = sinks;
    restartClients();
    // This waits up to 20 s for at least as many playing speakers as sinks given.
    if (!waitForSpeakers(static_cast<int>(sinks.size()), 20)) {
        return "the snapclients did not join the stream (see " + folder_ + ")";
    }
    return {};
}

std::string SnapcastSandbox::startServer() {
    server_ =
        spawn({"snapserver", "-c", folder_ + "/snapserver.conf"}, folder_ + "/snapserver.log");
    // There are up to 100 tries, each a query of up to 500 ms followed by a 100 ms pause. The
    // server is ready at the first answer that reports no problem.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (sound::zones::QueryStreamReport(zone_, std::chrono::milliseconds(500))
                .problem.empty()) {
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "snapserver did not answer (see " + folder_ + "/snapserver.log)";
}

void SnapcastSandbox::killServer() {
    end(server_);
}

void SnapcastSandbox::restartClients() {
    for (pid_t& client : clients_) {
        end(client);
    }
    clients_.clear();
    // Each client gets its own instance number, 1, 2, …, and a host ID of "tintora-" followed by
    // its sink, so the server keeps them apart.
    int instance = 1;
    for (const std::string& sink : sinks_) {
        clients_.push_back(
            spawn({"snapclient", "-h", "127.0.0.1", "-p", std::to_string(streamPort_), "--player",
                   "pulse", "-s", sink, "--hostID", "tintora-" + sink, "-i",
                   std::to_string(instance++), "--logsink", "stderr"},
                  folder_ + "/client-" + sink + ".log"));
    }
}

std::string SnapcastSandbox::logs() const {
    std::string text;
    // Only the .log files in the folder are gathered, each after a "--- NAME" line, in directory
    // order.
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        if (entry.path().extension() == ".log") {
            std::ifstream file(entry.path());
            text += "--- " + entry.path().filename().string() + "\n" +
                    std::string(std::istreambuf_iterator<char>(file), {});
        }
    }
    return text;
}

// Polls every 200 ms after each query. An answer that reports a problem counts as not ready, and
// more speakers than `count` also pass.
bool SnapcastSandbox::waitForSpeakers(int count, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        const auto report = sound::zones::QueryStreamReport(zone_, std::chrono::milliseconds(500));
        if (report.problem.empty() && report.speakers >= count) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

} // namespace tintora::test
