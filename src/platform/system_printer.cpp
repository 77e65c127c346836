#include "platform/system_printer.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kBufferBytes = 4096;

} // namespace

SystemPrinter::SystemPrinter(std::filesystem::path bookDir, const char* destination)
    : path_(destination != nullptr && *destination != '\0' ? std::filesystem::path(destination)
                                                           : bookDir / "printout.txt") {}

SystemPrinter::~SystemPrinter() {
    if (fd_ >= 0) ::close(fd_);
}

PrinterStatus SystemPrinter::beginJob() {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    return fd_ < 0 ? PrinterStatus::ioError : PrinterStatus::ready;
}

PrinterStatus SystemPrinter::send(unsigned char byte) {
    buffer_ += static_cast<char>(byte);
    return buffer_.size() < kBufferBytes ? PrinterStatus::ready : flushBuffer();
}

PrinterStatus SystemPrinter::endJob() {
    PrinterStatus status = flushBuffer();
    if (fd_ >= 0 && ::close(fd_) != 0 && status == PrinterStatus::ready)
        status = PrinterStatus::ioError;
    fd_ = -1;
    return status;
}

PrinterStatus SystemPrinter::flushBuffer() {
    std::string_view left = buffer_;
    while (!left.empty()) {
        const ssize_t n = ::write(fd_, left.data(), left.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            buffer_.clear();
            return PrinterStatus::ioError;
        }
        left.remove_prefix(static_cast<std::size_t>(n));
    }
    buffer_.clear();
    return PrinterStatus::ready;
}

} // namespace platform
