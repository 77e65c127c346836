#pragma once

#include "platform/platform.hpp"

#include <array>
#include <chrono>
#include <string>
#include <string_view>

namespace kit {
class ScreenKit;
}

namespace print {

// How long a job may wait before the screen says that it prints.
constexpr std::chrono::milliseconds kNoticeAfter{500};

// What the screen does while a printout waits on its printer: after a moment the status line
// says where it prints and that Esc stops it, the clock keeps its minute, and from then on Esc
// stops the job (other keys are dropped); a closing window stops it at once. The status line is
// given back when the printout ends.
class PrintingNotice final : public platform::PrintWatch {
public:
    explicit PrintingNotice(kit::ScreenKit& screen) : screen_(screen) {}
    ~PrintingNotice() override { end(); }
    PrintingNotice(const PrintingNotice&) = delete;
    PrintingNotice& operator=(const PrintingNotice&) = delete;

    bool goOn(std::string_view destination, std::chrono::milliseconds waited) override;
    // Puts back what the status line showed.
    void end();
    // The signal of a window that closed while the job waited, or 0.
    int closeSignal() const { return closeSignal_; }

private:
    void show(std::string_view destination);

    kit::ScreenKit& screen_;
    bool shown_ = false;
    std::string minuteShown_;
    std::array<unsigned char, platform::kColumns> savedText_{};
    std::array<platform::Attr, platform::kColumns> savedColours_{};
    int closeSignal_ = 0;
};

// The status line's text: " Printing to DESTINATION ... Esc stops ", DESTINATION without the |
// of a command and cut short to fit in 79 columns.
std::string noticeText(std::string_view destination);

} // namespace print
