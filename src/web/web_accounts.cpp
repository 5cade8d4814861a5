// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's accounts: names, roles and Argon2id password hashes in a 0600 file.
#include "web/web_accounts.h"

#include "core/files.h"

#include <algorithm>
#include <cerrno>
#include <sodium.h>
#include <sstream>

namespace tintora::web {
namespace {

// Costs of the interactive level: about 64 MiB and a tenth of a second on a small computer, so
// that a login does not hold the service's bells up for long.
constexpr unsigned long long OpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr std::size_t MemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

// Only Admin is written as "admin"; every other role is saved as "viewer", the two words load
// accepts.
const char* roleWord(WebRole role) {
    return role == WebRole::Admin ? "admin" : "viewer";
}

// A hash to check a password against when the name has no account.
const std::string& standInHash() {
    // Made once on first use and then reused, so checking a name without an account still costs
    // one Argon2id verification, as a known name does.
    static const std::string hash = hashPassword("no account has this password");
    return hash;
}

} // namespace

bool validAccountName(const std::string& name) {
    // Plain ASCII ranges are compared, so spaces, accented letters and anything that would split a
    // line of the accounts file are refused: "bell-admin_2" passes, "main office" does not.
    return !name.empty() && name.size() <= 32 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    });
}

std::string hashPassword(const std::string& password) {
    // sodium_init may be called again and again; a negative result means the library cannot be
    // used, and an empty hash is returned.
    if (sodium_init() < 0) {
        return {};
    }
    // crypto_pwhash_STRBYTES includes the terminating NUL, so the filled buffer converts straight
    // to a std::string.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(), OpsLimit, MemLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return {};
    }
    return hash;
}

bool verifyPassword(const std::string& hash, const std::string& password) {
    // A hash that would not fit in that buffer with its NUL cannot be a crypto_pwhash_str text, so
    // it is refused before any verification.
    if (sodium_init() < 0 || hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) {
        return false;
    }
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

WebAccounts::WebAccounts(std::string path)
    : path_(std::move(path)) {}

// The list is cleared first, so a failed read leaves no accounts, while a missing file counts as
// success with none.
bool WebAccounts::load() {
    accounts_.clear();
    const WholeFile file = readWholeFile(path_, 1024 * 1024);
    if (!file.bytes) {
        return file.error == ENOENT;
    }
    std::istringstream lines(*file.bytes);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        WebAccount account;
        std::string role;
        // Lines with fewer than three words, a bad name or another role are skipped; words after
        // the hash are ignored, and duplicate names are all kept, with find returning the first.
        if (words >> account.name >> role >> account.hash && validAccountName(account.name) &&
            (role == "admin" || role == "viewer")) {
            account.role = role == "admin" ? WebRole::Admin : WebRole::Viewer;
            accounts_.push_back(std::move(account));
        }
    }
    return true;
}

int WebAccounts::save() const {
    std::string text;
    for (const WebAccount& account : accounts_) {
        text += account.name + ' ' + roleWord(account.role) + ' ' + account.hash + '\n';
    }
    // Lines are written in the list's order, so loading after a save gives the same accounts in
    // the same order.
    return replaceFileAtomically(path_, text, 0600);
}

const WebAccount* WebAccounts::find(const std::string& name) const {
    const auto found = std::find_if(accounts_.begin(), accounts_.end(),
                                    [&](const WebAccount& a) { return a.name == name; });
    return found == accounts_.end() ? nullptr : &*found;
}

// Replaces the first account of that name in place, keeping its position in the file, or appends a
// new one.
void WebAccounts::put(WebAccount account) {
    const auto found = std::find_if(accounts_.begin(), accounts_.end(),
                                    [&](const WebAccount& a) { return a.name == account.name; });
    if (found != accounts_.end()) {
        *found = std::move(account);
    } else {
        accounts_.push_back(std::move(account));
    }
}

bool WebAccounts::remove(const std::string& name) {
    // Removes every account of that name; true when at least one was removed.
    return std::erase_if(accounts_, [&](const WebAccount& a) { return a.name == name; }) > 0;
}

std::optional<WebRole> WebAccounts::check(const std::string& name,
                                          const std::string& password) const {
    const WebAccount* account = find(name);
    // The password is verified even when no account has the name, so both cases cost one hash
    // check; a role is returned only when the account exists and the password matches.
    const bool right = verifyPassword(account ? account->hash : standInHash(), password);
    if (account && right) {
        return account->role;
    }
    return std::nullopt;
}

} // namespace tintora::web
