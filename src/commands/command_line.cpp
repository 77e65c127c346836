/*
 * Turns a command's table of options into its getopt_long parse, its help text and its exit
 * statuses. parse runs the options' take functions in command-line order and returns either a
 * status to end with or the operands. Help and messages pass through say, while the completion
 * script is written directly. Status 0 means the text asked for was shown, 1 a failure and 2 a
 * usage error.
 */
#include "commands/command_line.hpp"

#include "platform/terminal_text.hpp"

#include <algorithm>
#include <cstdio>
#include <getopt.h>

namespace commands {

namespace {

const Option kHelp{.name = "help", .help = "show this help and end"};
const Option kVersion{.name = "version", .help = "show the version and end"};

void say(std::FILE* to, const std::string& text) {
    std::fputs(platform::terminalText(text).c_str(), to);
}

// The letter prefix and the blanks that replace it are both six characters wide, so long names
// line up. With letter o, name output, argument FILE and column 24, the label has 19 characters
// and gets 5 blanks; a label that reaches the column still gets one.
std::string helpLines(const Option& option, int column) {
    // Returned as it stands, so the text has to bring its own final newline.
    if (!option.verbatim.empty()) return std::string(option.verbatim);
    std::string label = option.letter ? std::string("  -") + option.letter + ", " : "      ";
    label += std::string("--") + option.name;
    if (!option.argument.empty()) label += "=" + std::string(option.argument);
    const int blanks = std::max(1, column - static_cast<int>(label.size()));
    std::string lines = label + std::string(static_cast<std::size_t>(blanks), ' ');
    for (char c : option.help)
        lines += c == '\n' ? "\n" + std::string(static_cast<std::size_t>(column), ' ')
                           : std::string(1, c);
    return lines + "\n";
}

} // namespace

std::function<std::string(const std::string&)> setFlag(bool& to) {
    // The function keeps a reference, so the flag has to outlive the option that holds it.
    return [&to](const std::string&) {
        to = true;
        return std::string();
    };
}

CommandLine Command::parse(int argc, char** argv) const {
    // getopt_long's codes for the long options: above every letter.
    constexpr int kFirst = 256;
    // Codes follow the options' indexes: with three options they get 256 to 258, and help, version
    // and completion get 259 to 261.
    const int help = kFirst + static_cast<int>(options.size()), version = help + 1,
              completion = version + 1;
    std::vector<option> longOptions;
    std::string letters;
    for (const Option& o : options) {
        longOptions.push_back({o.name, o.argument.empty() ? no_argument : required_argument,
                               nullptr, kFirst + static_cast<int>(longOptions.size())});
        if (o.letter)
            letters +=
                o.argument.empty() ? std::string(1, o.letter) : std::string(1, o.letter) + ":";
    }
    longOptions.push_back({kHelp.name, no_argument, nullptr, help});
    longOptions.push_back({kVersion.name, no_argument, nullptr, version});
    longOptions.push_back({"bash-completion", no_argument, nullptr, completion});
    longOptions.push_back({nullptr, 0, nullptr, 0});

    optind = 0; // afresh, whatever parsed before
    for (int c;
         (c = getopt_long(argc, argv, letters.c_str(), longOptions.data(), nullptr)) != -1;) {
        if (c == help) return {showHelp(), {}};
        if (c == version) return {showVersion(), {}};
        if (c == completion) {
            std::fputs(bashCompletion().c_str(), stdout);
            return {0, {}};
        }
        // A long option's code gives its index back, 257 meaning the second option; a short one
        // comes as its letter and is looked up. The '?' that reports an error is looked up the
        // same way, so no option may use it as its letter.
        const auto given = c >= kFirst
                               ? options.begin() + (c - kFirst)
                               : std::find_if(options.begin(), options.end(), [c](const Option& o) {
                                     return o.letter != 0 && o.letter == c;
                                 });
        // Else getopt_long has said what is wrong.
        if (given == options.end()) return {usageError(""), {}};
        if (!given->take) continue;
        // Options before this one have already stored their values, so the settings may be partly
        // filled when a usage error ends the parse.
        if (const std::string why = given->take(optarg ? optarg : ""); !why.empty())
            return {usageError(why), {}};
    }
    std::vector<std::string> operands(argv + optind, argv + argc);
    if (operands.empty() && !missing.empty()) return {usageError(std::string(missing)), {}};
    // With one operand allowed and a and b given, most is 1 and operands[1], b, is the one named.
    // With manyOperands the limit equals the count and cannot be exceeded.
    if (const std::size_t most = manyOperands ? operands.size()
                                 : operand    ? 1
                                              : 0;
        operands.size() > most) {
        std::string why(tooMany);
        if (const std::size_t at = why.find("{}"); at != std::string::npos)
            why.replace(at, 2, operands[most]);
        return {usageError(why), {}};
    }
    return {std::nullopt, std::move(operands)};
}

std::string Command::helpText() const {
    std::string text = std::string(synopsis) + std::string(about) + "\n";
    for (const Option& option : options)
        text += helpLines(option, column);
    return text + helpLines(kHelp, column) + helpLines(kVersion, column) + "\n" +
           std::string(notes);
}

int Command::usageError(const std::string& message) const {
    if (!message.empty()) say(stderr, std::string(name) + ": " + message + "\n");
    say(stderr, std::string(synopsis) + "Try '" + std::string(name) + " --help'.\n");
    return 2;
}

int Command::showHelp() const {
    say(stdout, helpText());
    return 0;
}

int Command::showVersion() const {
    say(stdout, std::string(name) + " " KARDELLO_VERSION "\n");
    return 0;
}

int Command::fail(const std::string& message) const {
    warn(message);
    return 1;
}

void Command::warn(const std::string& message) const {
    say(stderr, std::string(name) + ": " + message + "\n");
}

void Command::tell(const std::string& line) const {
    say(stdout, line + "\n");
}

} // namespace commands
