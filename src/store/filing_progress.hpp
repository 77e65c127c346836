#pragma once

#include <string_view>

namespace store {

// The family names a filing scan compared one record with, in the order it compared them.
class ScannedNames {
public:
    virtual ~ScannedNames() = default;
    virtual int size() const = 0;
    virtual std::string_view operator[](int i) const = 0;
};

// What an alphabetizing run reports while it files names, for a screen to show.
class FilingProgress {
public:
    virtual ~FilingProgress() = default;
    // The run has checked that it can file and begins.
    virtual void begin() = 0;
    // The family name of the record being filed.
    virtual void filing(std::string_view familyName) = 0;
    // The names it was compared with, once its place is found. A report that needs only some of
    // them overrides this; the others take each one in turn.
    virtual void compared(const ScannedNames& names) {
        for (int i = 0; i < names.size(); ++i)
            comparing(names[i]);
    }
    virtual void comparing(std::string_view) {}
    // Every name is filed; the names last reported are still valid here.
    virtual void end() {}
};

// For filing where nobody watches: commands without a screen.
class SilentFiling final : public FilingProgress {
public:
    void begin() override {}
    void filing(std::string_view) override {}
    void compared(const ScannedNames&) override {}
};

} // namespace store
