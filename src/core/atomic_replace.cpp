/*
 * Replaces a file by writing a temporary file in the same folder, flushing it and renaming it over
 * the target, so the path holds either the old content or the new. Staying in one folder keeps the
 * rename on one file system; modeFor picks the permissions and writeAll loops over partial writes.
 * Failures return the errno of the first step that failed.
 */
#include "atomic_replace.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tintora {
namespace {

// The folder part of the path: "bells.ini" gives ".", "/bells.ini" gives "/" and "/a/b.ini" gives
// "/a".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The old file's mode, else the one asked for, else 0666 less the process's umask.
mode_t modeFor(const std::string& path, std::optional<unsigned> newFileMode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        return st.st_mode & 07777;
    }
    if (newFileMode) {
        return static_cast<mode_t>(*newFileMode);
    }
    // The umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

} // namespace

int replaceFileAtomically(const std::string& path, std::string_view content,
                          std::optional<unsigned> newFileMode) {
    const std::string folder = folderOf(path);
    std::string temp = folder + "/" + TemporaryFilePrefix + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = 0;
    if (::fchmod(fd, modeFor(path, newFileMode)) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = writeAll(fd, content);
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    // close runs even after an earlier failure so the descriptor is not kept open; its own error
    // counts only if it is the first.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temp.c_str());
        return error;
    }
    // The rename itself must reach the disk too.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

} // namespace tintora
