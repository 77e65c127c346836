#include "platform/system_disk.hpp"

#include "platform/run_failure.hpp"

#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>

namespace platform {

std::uint64_t SystemDisk::freeBytes() {
    struct statvfs fs {};
    if (::statvfs(dir_.c_str(), &fs) != 0)
        throw RunFailure("cannot tell the free space of " + dir_.string() + ": " +
                         std::strerror(errno));
    // What an ordinary user may still write, not what is kept for the system.
    return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

} // namespace platform
