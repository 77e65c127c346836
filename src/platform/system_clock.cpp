/*
 * Reads the real-time clock afresh on each call and turns it into local date or time text, or the
 * wait until the next minute.
 */
#include "platform/system_clock.hpp"

#include <algorithm>
#include <ctime>

namespace platform {

namespace {

std::string now(const char* format) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // Formats must yield at most 15 characters; the date takes 10.
    char text[16];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

} // namespace

std::string SystemClock::today() {
    return now("%m-%d-%Y");
}
std::string SystemClock::timeOfDay() {
    return now("%H:%M:%S");
}

std::chrono::milliseconds SystemClock::untilNextMinute() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    std::tm local{};
    localtime_r(&t.tv_sec, &local);
    const long intoMinute = local.tm_sec * 1000L + t.tv_nsec / 1'000'000;
    // At second 56.250 this gives 3750; a leap second, 60, would give zero or less, hence the
    // floor of 1.
    return std::chrono::milliseconds(std::max(60'000L - intoMinute, 1L));
}

} // namespace platform
