#pragma once

#include "platform/platform.hpp"

#include <filesystem>

namespace platform {

// The free space of the file system that holds a directory, from statvfs.
class SystemDisk final : public Disk {
public:
    explicit SystemDisk(std::filesystem::path dir) : dir_(std::move(dir)) {}
    std::uint64_t freeBytes() override;

private:
    std::filesystem::path dir_;
};

} // namespace platform
