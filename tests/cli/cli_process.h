// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the tintora-cli tests: running the built program and reading tests/cli/data
#pragma once

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tintora::test {

// A file of tests/cli/data.
inline std::string data(const std::string& name) {
    return std::string(TINTORA_CLI_DATA) + "/" + name;
}

inline std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct CliRun {
    int exitStatus = -1;
    std::string out;
    std::string err;
};

inline std::string drained(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        text.append(buffer, n);
    }
    std::fclose(file);
    return text;
}

// Runs the program `all[0]` (a path) with the arguments that follow; its stdout and stderr go to
// temporary files, so a large output cannot block it.
inline CliRun runProgram(std::vector<std::string> all) {
    std::vector<char*> argv;
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileno(out), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fileno(err), STDERR_FILENO);
    CliRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
    } else {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
            run.exitStatus = WEXITSTATUS(status);
        }
    }
    run.out = drained(out);
    run.err = drained(err);
    return run;
}

// Runs the built tintora-cli with `args`.
inline CliRun runCli(const std::vector<std::string>& args) {
    std::vector<std::string> all{TINTORA_CLI};
    all.insert(all.end(), args.begin(), args.end());
    return runProgram(std::move(all));
}

} // namespace tintora::test
