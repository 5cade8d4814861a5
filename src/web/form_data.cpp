// SPDX-License-Identifier: GPL-3.0-or-later
// The fields of a submitted form: URL-encoded, or multipart with files.
#include "web/form_data.h"

#include <cctype>

namespace tintora::web {
namespace {

// Case-insensitive; -1 marks a character that is not a hex digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The value of `name="..."` in a header line, or nothing.
std::optional<std::string> quotedParameter(const std::string& header, const std::string& name) {
    // Searching for "; name=\"" rather than "name=\"" keeps "name" from matching inside
    // "filename=\"". The value ends at the next quote, and escaped quotes are not handled.
    const std::string key = name + "=\"";
    std::size_t at = header.find("; " + key);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    at += 2 + key.size();
    const std::size_t end = header.find('"', at);
    if (end == std::string::npos) {
        return std::nullopt;
    }
    return header.substr(at, end - at);
}

// Each part is the delimiter, CRLF, headers up to a blank line, then content up to CRLF and the
// next delimiter; a delimiter followed by "--" ends the body. Any break in this shape rejects the
// whole form.
std::optional<FormData> parseMultipart(const std::string& boundary, const std::string& body) {
    FormData form;
    const std::string delimiter = "--" + boundary;
    std::size_t at = body.find(delimiter);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    for (;;) {
        at += delimiter.size();
        if (body.compare(at, 2, "--") == 0) {
            return form;
        }
        if (body.compare(at, 2, "\r\n") != 0) {
            return std::nullopt;
        }
        at += 2;
        const std::size_t headersEnd = body.find("\r\n\r\n", at);
        if (headersEnd == std::string::npos) {
            return std::nullopt;
        }
        const std::string headers = body.substr(at, headersEnd - at);
        const std::size_t contentStart = headersEnd + 4;
        // The CRLF before the next delimiter belongs to the delimiter, not to the content.
        const std::size_t next = body.find("\r\n" + delimiter, contentStart);
        if (next == std::string::npos) {
            return std::nullopt;
        }
        std::string content = body.substr(contentStart, next - contentStart);
        // A part without a name rejects the whole form.
        const std::optional<std::string> name = quotedParameter(headers, "name");
        if (!name) {
            return std::nullopt;
        }
        if (const std::optional<std::string> fileName = quotedParameter(headers, "filename")) {
            // An empty file input sends filename="" with no content and is left out of files. For
            // a repeated name, the later part wins.
            if (!fileName->empty() || !content.empty()) {
                form.files[*name] = UploadedFile{*fileName, std::move(content)};
            }
        } else {
            form.fields[*name] = std::move(content);
        }
        // Steps past the CRLF so that `at` points at the next delimiter.
        at = next + 2;
    }
}

} // namespace

std::string urlDecode(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // In form encoding '+' stands for a space.
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            // For example "%41" gives 4 * 16 + 1 = 65, which is 'A'.
            decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::string urlEncode(const std::string& text) {
    static const char* const Digits = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Letters, digits and "-._~" pass through; any other byte becomes %XX from its high and
        // low four bits, e.g. a space becomes "%20" and '/' becomes "%2F".
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += Digits[byte >> 4];
            encoded += Digits[byte & 15];
        }
    }
    return encoded;
}

std::map<std::string, std::string> parseUrlEncoded(const std::string& text) {
    std::map<std::string, std::string> fields;
    std::size_t at = 0;
    // With "<=", the piece after a final '&' (or an empty text) is still visited; it is empty and
    // skipped.
    while (at <= text.size()) {
        std::size_t end = text.find('&', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string pair = text.substr(at, end - at);
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            // A pair without '=' gives its whole text as the name, with an empty value; for a
            // repeated name the last pair wins.
            fields[urlDecode(pair.substr(0, equals))] =
                equals == std::string::npos ? std::string() : urlDecode(pair.substr(equals + 1));
        }
        at = end + 1;
    }
    return fields;
}

std::optional<FormData> parseForm(const std::string& contentType, const std::string& body) {
    // starts_with lets parameters such as "; charset=UTF-8" follow the type.
    if (contentType.starts_with("application/x-www-form-urlencoded")) {
        return FormData{parseUrlEncoded(body), {}};
    }
    const std::string multipart = "multipart/form-data; boundary=";
    if (contentType.starts_with(multipart)) {
        std::string boundary = contentType.substr(multipart.size());
        // A quoted boundary loses its first and last characters.
        if (!boundary.empty() && boundary.front() == '"' && boundary.size() > 2) {
            boundary = boundary.substr(1, boundary.size() - 2);
        }
        // An empty boundary, or one over 200 characters, rejects the form.
        if (boundary.empty() || boundary.size() > 200) {
            return std::nullopt;
        }
        return parseMultipart(boundary, body);
    }
    return std::nullopt;
}

} // namespace tintora::web
