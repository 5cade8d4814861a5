// SPDX-License-Identifier: GPL-3.0-or-later
// A request and a response of the web page, free of any HTTP library.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tintora::web {

struct WebRequest {
    std::string method; // "GET", "POST", ...
    std::string path;   // decoded, without the query
    std::map<std::string, std::string> query;
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
    std::string address; // the peer's IP address

    // The header's value, or an empty text.
    std::string header(const std::string& lowerCaseName) const {
        const auto found = headers.find(lowerCaseName);
        return found == headers.end() ? std::string() : found->second;
    }
};

struct WebResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

} // namespace tintora::web
