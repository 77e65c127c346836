#pragma once

#include "platform/platform.hpp"

#include <filesystem>
#include <string>

namespace platform {

// The printer as the environment names it in KARDELLO_PRINTER: unset or empty, the file
// printout.txt in the book's directory; otherwise a file or device path. Each job is appended.
class SystemPrinter final : public PrinterPort {
public:
    SystemPrinter(std::filesystem::path bookDir, const char* destination);
    ~SystemPrinter() override;
    SystemPrinter(const SystemPrinter&) = delete;
    SystemPrinter& operator=(const SystemPrinter&) = delete;

    PrinterStatus beginJob() override;
    PrinterStatus send(unsigned char byte) override;
    PrinterStatus endJob() override;

private:
    PrinterStatus flushBuffer();

    std::filesystem::path path_;
    int fd_ = -1;
    std::string buffer_;
};

} // namespace platform
