/*
 * Works out the wait for the next minute from a clock's own time text.
 */
#include "platform/platform.hpp"

#include <algorithm>

namespace platform {

std::chrono::milliseconds Clock::untilNextMinute() {
    const std::string time = timeOfDay(); // HH:MM:SS
    const int seconds = time.size() >= 8 ? (time[6] - '0') * 10 + (time[7] - '0') : 0;
    // Second 0 waits 60 and second 59 waits 1, never zero.
    return std::chrono::seconds(60 - std::clamp(seconds, 0, 59));
}

} // namespace platform
