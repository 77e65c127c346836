/*
 * Turns the terminfo description in force into owned strings and flags, so setupterm must have
 * succeeded first. Each string passes through capability, which strips the delays. Parameterised
 * ones keep their % codes until expand or expandAttributes fills them in, and an empty code
 * expands to an empty string.
 */
#include "platform/terminal_codes.hpp"

#include "platform/terminal_terminfo.hpp"

#include <cstring>

namespace platform {

namespace {

bool flag(const char* name) {
    // tigetflag gives -1 for a name that is no boolean capability, which a plain truth test would
    // take as set.
    return tigetflag(name) > 0;
}

} // namespace

std::string capability(const char* name) {
    const char* text = tigetstr(name);
    // Null means the terminal lacks the capability, -1 that the name is no string capability.
    if (text == nullptr || text == reinterpret_cast<char*>(-1)) return {};
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        // "$<5>" is a delay for slow terminals, not bytes to send.
        if (p[0] == '$' && p[1] == '<')
            if (const char* end = std::strchr(p, '>')) {
                // Left on the '>', which the loop's ++p steps over: "a$<5>b" gives "ab".
                p = end;
                continue;
            }
        out += *p;
    }
    return out;
}

TerminalCodes terminalCodes(std::string_view term) {
    TerminalCodes c;
    c.cup = capability("cup");
    c.home = capability("home");
    c.hpa = capability("hpa");
    c.vpa = capability("vpa");
    c.cuf = capability("cuf");
    c.cuf1 = capability("cuf1");
    c.cub = capability("cub");
    c.cub1 = capability("cub1");
    c.cr = capability("cr");
    c.cud1 = capability("cud1");
    c.clear = capability("clear");
    c.el = capability("el");
    c.ech = capability("ech");
    c.sgr0 = capability("sgr0");
    c.sgr = capability("sgr");
    c.bold = capability("bold");
    c.blink = capability("blink");
    c.rev = capability("rev");
    c.setaf = capability("setaf");
    c.setab = capability("setab");
    c.smacs = capability("smacs");
    c.rmacs = capability("rmacs");
    c.rep = capability("rep");
    c.smam = capability("smam");
    c.rmam = capability("rmam");
    const bool colours = tigetnum("colors") > 0 && !c.setab.empty();
    c.eraseInBackground = !colours || flag("bce") || term.starts_with("tmux");
    c.autoMargin = flag("am");
    c.marginGlitch = flag("xenl");
    c.moveInAttributes = flag("msgr");
    return c;
}

std::string expand(const std::string& code, int p1, int p2) {
    if (code.empty()) return {};
    // With xterm's cup, whose %i counts from one, 4 and 9 give row 5, column 10.
    const char* text = tiparm(code.c_str(), p1, p2);
    return text != nullptr ? text : std::string{};
}

std::string expandAttributes(const std::string& sgr, bool reverse, bool blink, bool bold,
                             bool lineDrawing) {
    if (sgr.empty()) return {};
    // standout, underline, reverse, blink, dim, bold, invisible, protected, line drawing
    const char* text =
        tiparm(sgr.c_str(), 0, 0, int{reverse}, int{blink}, 0, int{bold}, 0, 0, int{lineDrawing});
    // Copied out, since tiparm's next call reuses its buffer.
    return text != nullptr ? text : std::string{};
}

} // namespace platform
