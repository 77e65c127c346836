#pragma once

#include "platform/platform.hpp"

namespace platform {

// Local date and time from the C library, so that faketime can pin them in tests.
class SystemClock final : public Clock {
public:
    std::string today() override;
    std::string timeOfDay() override;
    // To the millisecond, so that the clock's minute changes on time.
    std::chrono::milliseconds untilNextMinute() override;
};

} // namespace platform
