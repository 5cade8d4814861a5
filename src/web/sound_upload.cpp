// SPDX-License-Identifier: GPL-3.0-or-later
// A sound uploaded through the web page: its name checked, its bytes decoded before it is kept.
#include "web/sound_upload.h"

#include "core/files.h"
#include "sound/engine/decoded_sound.h"
#include "web/web_sessions.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace tintora::web {
namespace {

// Lowers ASCII letters byte by byte, so ".WAV" and ".Mp3" endings match too.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

// The checks run in order and the first problem found is returned: "a/b.txt" fails the character
// check before its ending is looked at.
std::string soundNameProblem(const std::string& fileName) {
    if (fileName.empty() || fileName.size() > 100) {
        return "A sound's file name must have 1 to 100 characters.";
    }
    // Bytes are compared as unsigned, so UTF-8 bytes (0x80 and above) pass and only ASCII control
    // characters, DEL and both slashes are refused.
    if (std::any_of(fileName.begin(), fileName.end(), [](unsigned char c) {
            return c < 0x20 || c == 0x7f || c == '/' || c == '\\';
        })) {
        return "A sound's file name must not hold a folder, a path or control characters.";
    }
    // A leading dot refuses hidden names and, with the slash check, rules out "." and "..".
    if (fileName.front() == '.') {
        return "A sound's file name must not start with a dot.";
    }
    const std::string lower = lowerCase(fileName);
    if (!lower.ends_with(".wav") && !lower.ends_with(".mp3")) {
        return "Only WAV and MP3 sounds can be uploaded.";
    }
    return {};
}

StoredSound storeUploadedSound(const std::string& soundsDir, const UploadedFile& file) {
    // The name check must come first: later steps join the name to the folder and take its last
    // four characters as the ending.
    if (std::string problem = soundNameProblem(file.fileName); !problem.empty()) {
        return {{}, problem};
    }
    // The limit is 10 MiB; shifting right by 20 gives the 10 shown in the message.
    if (file.bytes.size() > MaxSoundUploadBytes) {
        return {{},
                "The sound is larger than " + std::to_string(MaxSoundUploadBytes >> 20) + " MB."};
    }
    ::mkdir(soundsDir.c_str(), 0755);
    // lstat also finds a dangling link or a folder under that name, and any entry at all refuses
    // the upload.
    const std::string target = soundsDir + "/" + file.fileName;
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0) {
        return {{},
                "A sound named " + file.fileName +
                    " exists already: choose it from the list, or upload it under another "
                    "name."};
    }
    // The decoder knows a file by its ending, so the temporary file keeps it.
    const std::string ending = lowerCase(file.fileName.substr(file.fileName.size() - 4));
    // Twelve characters of a random token name the temporary file, and O_EXCL makes the open fail
    // rather than reuse a file that already has that name.
    const std::string temporary =
        soundsDir + "/" + TemporaryFilePrefix + "upload-" + randomToken().substr(0, 12) + ending;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return {{}, "The sound cannot be kept: " + std::string(std::strerror(errno)) + "."};
    }
    // writeAll and close each give 0 or an errno; when both fail, the write's error is the one
    // reported.
    const int written = writeAll(fd, file.bytes);
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (written != 0 || closed != 0) {
        ::unlink(temporary.c_str());
        return {{},
                "The sound cannot be kept: " +
                    std::string(std::strerror(written ? written : closed)) + "."};
    }
    // A file the sound engine cannot decode gives a text in the result, and the file is then
    // removed and refused.
    const sound::DecodeResult decoded = sound::decodeSoundFile(temporary);
    if (std::holds_alternative<std::string>(decoded)) {
        ::unlink(temporary.c_str());
        return {{}, "The file " + file.fileName + " is not a sound that can be played."};
    }
    // A link never replaces a file that appeared meanwhile.
    if (::link(temporary.c_str(), target.c_str()) != 0) {
        // errno is saved before unlink, which could change it.
        const int error = errno;
        ::unlink(temporary.c_str());
        return {{}, "The sound cannot be kept: " + std::string(std::strerror(error)) + "."};
    }
    ::unlink(temporary.c_str());
    // After the link the temporary name is removed, so the sound stays only under its own name.
    return {target, {}};
}

} // namespace tintora::web
