#pragma once

#include <string_view>

namespace store {

// What an alphabetizing run reports while it files names, for a screen to show.
class FilingProgress {
public:
    virtual ~FilingProgress() = default;
    // The run has checked that it can file and begins.
    virtual void begin() = 0;
    // The family name of the record being filed, and of each one it is compared with.
    virtual void filing(std::string_view familyName) = 0;
    virtual void comparing(std::string_view familyName) = 0;
    // Every name is filed; the names last reported are still valid here.
    virtual void end() {}
};

// For filing where nobody watches: commands without a screen.
class SilentFiling final : public FilingProgress {
public:
    void begin() override {}
    void filing(std::string_view) override {}
    void comparing(std::string_view) override {}
};

} // namespace store
