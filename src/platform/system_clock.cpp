#include "platform/system_clock.hpp"

#include <ctime>

namespace platform {

namespace {

std::string now(const char* format) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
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

} // namespace platform
