/*
 * Makes a byte-for-byte copy of a file under the first unused name among path.bad, path.bad.2 and
 * onward. Each candidate is created exclusively, so no existing file is overwritten, and the copy
 * is flushed to disk before its name is returned.
 */
#include "damaged_copy.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace tintora {
namespace {

bool writeAll(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        // Partial writes advance `done` and EINTR retries; an error or a zero-byte write gives up.
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0;
}

} // namespace

std::string keepCopyOfDamagedFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    const std::string content{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) {
        return {};
    }
    for (int n = 1; n < 1000; ++n) {
        const std::string copy = path + ".bad" + (n == 1 ? "" : "." + std::to_string(n));
        // O_EXCL fails with EEXIST on a taken name, which moves on to the next number; any other
        // failure stops.
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return {};
        }
        const bool written = writeAll(fd, content);
        if (::close(fd) != 0 || !written) {
            ::unlink(copy.c_str());
            return {};
        }
        return copy;
    }
    return {};
}

} // namespace tintora
