// SPDX-License-Identifier: GPL-3.0-or-later
// The fields of a submitted form: URL-encoded, or multipart with files.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace tintora::web {

struct UploadedFile {
    std::string fileName; // as the browser sent it: untrusted
    std::string bytes;
};

struct FormData {
    std::map<std::string, std::string> fields;
    std::map<std::string, UploadedFile> files;

    std::string field(const std::string& name) const {
        const auto found = fields.find(name);
        return found == fields.end() ? std::string() : found->second;
    }
};

// "%41+b" -> "A b".
std::string urlDecode(const std::string& text);
// Every byte but letters, digits and "-._~" as %XX, for a value in a link.
std::string urlEncode(const std::string& text);
// "a=1&b=2" into its fields.
std::map<std::string, std::string> parseUrlEncoded(const std::string& text);
// The form of a POST body with the given Content-Type; nothing when it is malformed.
std::optional<FormData> parseForm(const std::string& contentType, const std::string& body);

} // namespace tintora::web
