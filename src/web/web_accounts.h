// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's accounts: names, roles and Argon2id password hashes in a 0600 file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tintora::web {

enum class WebRole { Admin, Viewer };

struct WebAccount {
    std::string name;
    WebRole role = WebRole::Admin;
    std::string hash; // crypto_pwhash_str's text: the algorithm, its costs, the salt and the hash
};

// Letters, digits, '.', '_' and '-', 1 to 32 of them: safe in the file, the log and a page.
bool validAccountName(const std::string& name);

// An Argon2id hash of the password (libsodium's crypto_pwhash_str); empty when memory ran out.
std::string hashPassword(const std::string& password);
// Whether `password` is the one hashed; the hash's own costs are used. Constant in time for a
// name that has no account too (a fixed hash is checked then), so names cannot be guessed.
bool verifyPassword(const std::string& hash, const std::string& password);

// The accounts file: one line per account, "NAME admin|viewer HASH". Written atomically, 0600.
class WebAccounts {
public:
    explicit WebAccounts(std::string path);

    // Reads the file again; false when it exists but cannot be read.
    bool load();
    // Returns 0 or the errno.
    int save() const;

    const std::vector<WebAccount>& accounts() const { return accounts_; }
    const WebAccount* find(const std::string& name) const;
    // Adds or replaces the account.
    void put(WebAccount account);
    bool remove(const std::string& name);

    // The account's role when the name and password are right.
    std::optional<WebRole> check(const std::string& name, const std::string& password) const;

private:
    std::string path_;
    std::vector<WebAccount> accounts_;
};

} // namespace tintora::web
