// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli web enable|disable and web-user add|remove|passwd: the web page's settings and
// accounts.
#include "cli_arguments.h"
#include "commands.h"
#include "shell/app_paths.h"
#include "web/self_signed_certificate.h"
#include "web/web_accounts.h"
#include "web/web_config.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace tintora::cli {
namespace {

// Counted with std::string::size, so it counts bytes of the line as read. A character encoded in
// several bytes counts more than once.
constexpr std::size_t ShortestPassword = 8;

// Creates the settings folder on every call. A creation error is ignored here, so a later read or
// write of a file in it reports the problem instead.
std::string settingsDir() {
    const std::string dir = userConfigDir() + "/Tintora";
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

std::string accountsPath() {
    return web::webFolder(settingsDir()) + "/users";
}

// Always returns 1, so callers can return its result as the exit status.
int failed(const std::string& command, const std::string& why) {
    std::fprintf(stderr, "tintora-cli %s: %s\n", command.c_str(), why.c_str());
    return 1;
}

// One line from the terminal without echo, or from standard input when it is no terminal.
std::optional<std::string> readSecretLine(const char* prompt) {
    // At a terminal the prompt is shown and echo is switched off. From a pipe or file the line is
    // read plainly.
    const bool terminal = ::isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal) {
        // The prompt goes to stderr so that stdout carries only results.
        std::fputs(prompt, stderr);
        std::fflush(stderr);
        ::tcgetattr(STDIN_FILENO, &saved);
        // A copy of the saved settings with only ECHO cleared. TCSAFLUSH also discards input typed
        // before the prompt.
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    // Echo is restored before any return. The newline stands in for the Enter key that was not
    // echoed.
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
    // End of input or a read error gives nothing, which newPassword treats as a missing password.
    if (!read) {
        return std::nullopt;
    }
    // Drops a trailing carriage return from input with CRLF line ends, so "secret\r" is stored as
    // "secret".
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

// The new password, typed twice at a terminal; its problem otherwise.
std::optional<std::string> newPassword(const std::string& command) {
    std::optional<std::string> password = readSecretLine("New password: ");
    // The second prompt appears only at a terminal. Piped input supplies the password once.
    if (password && ::isatty(STDIN_FILENO)) {
        std::optional<std::string> again = readSecretLine("The same again: ");
        // A second line that is missing or different refuses the change before the length check.
        if (!again || *again != *password) {
            failed(command, "the two passwords differ; nothing was changed");
            return std::nullopt;
        }
    }
    // Checked after confirmation, and it also catches a missing password. A 7-character password
    // is refused, an 8-character one is accepted.
    if (!password || password->size() < ShortestPassword) {
        failed(command, "a password needs at least " + std::to_string(ShortestPassword) +
                            " characters (read from the terminal or standard input); nothing "
                            "was changed");
        return std::nullopt;
    }
    return password;
}

int changeAccount(int argc, char** argv, bool adding) {
    // argv[0] is used as the command's name in every message of this function.
    const std::string command = argv[0];
    CliArguments args(argc, argv, {{"--viewer", false}}, 1);
    if (args.operands().empty()) {
        args.fail("which account? (NAME)");
    }
    if (!args.ok()) {
        return args.usageError();
    }
    const std::string name = args.operands().front();
    // The name is checked before the accounts file is read, so a bad name touches nothing.
    if (!web::validAccountName(name)) {
        return failed(command, "an account's name has 1 to 32 letters, digits, '.', '_' or '-'");
    }
    web::WebAccounts accounts(accountsPath());
    // A load failure stops before any prompt or change.
    if (!accounts.load()) {
        return failed(command, "cannot read " + accountsPath());
    }
    const web::WebAccount* existing = accounts.find(name);
    // add requires the account to be absent and passwd requires it to be present. Both checks come
    // before the password prompt, so a wrong name costs no typing.
    if (adding && existing) {
        return failed(command, "the account " + name + " exists already (web-user passwd)");
    }
    if (!adding && !existing) {
        return failed(command, "there is no account " + name);
    }
    const std::optional<std::string> password = newPassword(command);
    if (!password) {
        return 1;
    }
    // The role resolves as follows. --viewer always gives Viewer. passwd without --viewer keeps an
    // existing Viewer. Every other case gives Admin, so add without the flag makes an Admin and
    // passwd on an Admin keeps it Admin.
    web::WebAccount account{name,
                            args.flag("--viewer") ||
                                    (existing && !adding && existing->role == web::WebRole::Viewer)
                                ? web::WebRole::Viewer
                                : web::WebRole::Admin,
                            web::hashPassword(*password)};
    // An empty hash is taken as the hashing failure, and nothing is written.
    if (account.hash.empty()) {
        return failed(command, "the password cannot be hashed (out of memory)");
    }
    accounts.put(std::move(account));
    // save returns an errno-style code, which strerror turns into the message.
    if (const int error = accounts.save(); error != 0) {
        return failed(command, "cannot write " + accountsPath() + ": " + std::strerror(error));
    }
    std::printf("%s %s.\n", adding ? "Added the account" : "Changed the password of", name.c_str());
    return 0;
}

} // namespace

int runWebUserAdd(int argc, char** argv) {
    return changeAccount(argc, argv, true);
}

int runWebUserPasswd(int argc, char** argv) {
    return changeAccount(argc, argv, false);
}

int runWebUserRemove(int argc, char** argv) {
    const std::string command = argv[0];
    CliArguments args(argc, argv, {}, 1);
    if (args.operands().empty()) {
        args.fail("which account? (NAME)");
    }
    if (!args.ok()) {
        return args.usageError();
    }
    web::WebAccounts accounts(accountsPath());
    if (!accounts.load()) {
        return failed(command, "cannot read " + accountsPath());
    }
    // remove reports false for an absent name. The name is not checked with validAccountName here.
    if (!accounts.remove(args.operands().front())) {
        return failed(command, "there is no account " + args.operands().front());
    }
    if (const int error = accounts.save(); error != 0) {
        return failed(command, "cannot write " + accountsPath() + ": " + std::strerror(error));
    }
    std::printf("Removed the account %s.\n", args.operands().front().c_str());
    return 0;
}

int runWebEnable(int argc, char** argv) {
    const std::string command = argv[0];
    CliArguments args(argc, argv, {{"--listen", true}, {"--cert", true}, {"--key", true}});
    // Without --listen the address is web::DefaultListen, which is parsed like any given value.
    const std::string listen = args.value("--listen").value_or(web::DefaultListen);
    // Both checks below record their problem in args before ok() is consulted, so neither stops
    // the other from running.
    if (!web::parseListenAddress(listen)) {
        args.fail("--listen takes ADDRESS:PORT (192.168.1.5:8443, [::1]:8443), not '" + listen +
                  "'");
    }
    // --cert and --key are accepted only together or not at all.
    if (args.value("--cert").has_value() != args.value("--key").has_value()) {
        args.fail("--cert and --key go together");
    }
    if (!args.ok()) {
        return args.usageError();
    }
    const std::string folder = web::webFolder(settingsDir());
    web::WebConfig config;
    config.enabled = true;
    config.listen = listen;
    if (const std::optional<std::string> certificate = args.value("--cert")) {
        std::error_code error;
        // Given paths are stored as absolute paths, so the stored config does not depend on the
        // working directory of whoever reads it. The error code is not examined. The readability
        // check below catches unusable paths.
        config.certificate = std::filesystem::absolute(*certificate, error).string();
        config.key = std::filesystem::absolute(*args.value("--key"), error).string();
        if (::access(config.certificate.c_str(), R_OK) != 0 ||
            ::access(config.key.c_str(), R_OK) != 0) {
            return failed(command, "cannot read the certificate or the key");
        }
    } else {
        config.certificate = folder + "/certificate.pem";
        config.key = folder + "/key.pem";
        // A certificate is made only when either file in the settings folder is unreadable. An
        // existing readable pair is reused as it is.
        if (::access(config.certificate.c_str(), R_OK) != 0 ||
            ::access(config.key.c_str(), R_OK) != 0) {
            const std::string problem = web::makeSelfSignedCertificate(
                config.certificate, config.key, web::computerNames());
            if (!problem.empty()) {
                return failed(command, "cannot make a certificate: " + problem);
            }
            std::printf("Made a certificate for this computer: %s\n", config.certificate.c_str());
        }
    }
    // The config is written only after the certificate steps have succeeded, so a failure there
    // leaves the old config in place.
    if (const int error = web::writeWebConfig(web::webConfigPath(settingsDir()), config);
        error != 0) {
        return failed(command, "cannot write " + web::webConfigPath(settingsDir()) + ": " +
                                   std::strerror(error));
    }
    std::printf(
        "The web page is on: https://%s/ (a running background service starts it at once).\n"
        "Certificate SHA-256 fingerprint: %s\n",
        listen.c_str(), web::certificateFingerprint(config.certificate).c_str());
    // The hint appears only when the accounts file loads and holds no account. A load failure
    // prints nothing.
    web::WebAccounts accounts(folder + "/users");
    if (accounts.load() && accounts.accounts().empty()) {
        std::printf("No account can log in yet: add one with tintora-cli web-user add NAME.\n");
    }
    return 0;
}

int runWebDisable(int argc, char** argv) {
    const CliArguments args(argc, argv, {});
    if (!args.ok()) {
        return args.usageError();
    }
    // The existing config is read first, so listen address and certificate stay as they were and
    // only the enabled flag changes.
    web::WebConfig config = web::readWebConfig(web::webConfigPath(settingsDir()));
    config.enabled = false;
    if (const int error = web::writeWebConfig(web::webConfigPath(settingsDir()), config);
        error != 0) {
        return failed("web disable", std::strerror(error));
    }
    std::printf("The web page is off (a running background service stops it at once).\n");
    return 0;
}

} // namespace tintora::cli
