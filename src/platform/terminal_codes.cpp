#include "platform/terminal_codes.hpp"

#include "platform/terminal_curses.hpp"

#include <cstring>

namespace platform {

namespace {

std::string code(const char* name) {
    const char* text = tigetstr(name);
    if (text == nullptr || text == reinterpret_cast<char*>(-1)) return {};
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        // "$<5>" is a delay for slow terminals, not bytes to send.
        if (p[0] == '$' && p[1] == '<')
            if (const char* end = std::strchr(p, '>')) {
                p = end;
                continue;
            }
        out += *p;
    }
    return out;
}

bool flag(const char* name) {
    return tigetflag(name) > 0;
}

} // namespace

TerminalCodes terminalCodes(std::string_view term) {
    TerminalCodes c;
    c.cup = code("cup");
    c.home = code("home");
    c.hpa = code("hpa");
    c.vpa = code("vpa");
    c.cuf = code("cuf");
    c.cuf1 = code("cuf1");
    c.cub = code("cub");
    c.cub1 = code("cub1");
    c.cr = code("cr");
    c.cud1 = code("cud1");
    c.clear = code("clear");
    c.el = code("el");
    c.ech = code("ech");
    c.sgr0 = code("sgr0");
    c.sgr = code("sgr");
    c.bold = code("bold");
    c.blink = code("blink");
    c.rev = code("rev");
    c.setaf = code("setaf");
    c.setab = code("setab");
    c.smacs = code("smacs");
    c.rmacs = code("rmacs");
    c.rep = code("rep");
    c.smam = code("smam");
    c.rmam = code("rmam");
    const bool colours = tigetnum("colors") > 0 && !c.setab.empty();
    c.eraseInBackground = !colours || flag("bce") || term.starts_with("tmux");
    c.autoMargin = flag("am");
    c.marginGlitch = flag("xenl");
    c.moveInAttributes = flag("msgr");
    return c;
}

std::string expand(const std::string& code, int p1, int p2) {
    if (code.empty()) return {};
    const char* text = tiparm(code.c_str(), p1, p2);
    return text != nullptr ? text : std::string{};
}

std::string expandAttributes(const std::string& sgr, bool reverse, bool blink, bool bold,
                             bool lineDrawing) {
    if (sgr.empty()) return {};
    // standout, underline, reverse, blink, dim, bold, invisible, protected, line drawing
    const char* text =
        tiparm(sgr.c_str(), 0, 0, int{reverse}, int{blink}, 0, int{bold}, 0, 0, int{lineDrawing});
    return text != nullptr ? text : std::string{};
}

} // namespace platform
