#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace commands {

// What a shell's completion offers for an option's value or an operand.
enum class Completion { nothing, files, directories };

// One option of a command: what getopt_long takes, what --help says of it and what it does.
struct Option {
    const char* name;               // "output": --output
    char letter = 0;                // 'o': -o as well; 0: none
    std::string_view argument = {}; // "FILE": it takes a value, --output=FILE; empty: a switch
    // What --help says, from the command's column on; a "\n" goes on below, at the column.
    std::string_view help = {};
    // Takes the value ("" for a switch) into the command's settings; returns why it cannot, for a
    // usage error, or "".
    std::function<std::string(const std::string& value)> take = {};
    // The option's whole lines of --help, indent included, where they are not one label and its
    // help (export's --format, one line for each value); replaces the generated ones.
    std::string_view verbatim = {};
    Completion completeValue = Completion::nothing;
};

// Sets `to` when the switch is given.
std::function<std::string(const std::string&)> setFlag(bool& to);
// Keeps the option's value in `to`.
template <class T> std::function<std::string(const std::string&)> keepValue(T& to) {
    return [&to](const std::string& value) {
        to = T(value);
        return std::string();
    };
}

// What a command line leaves once its options are taken: the operands, or the status to end
// with at once (after --help, --version or a usage error).
struct CommandLine {
    std::optional<int> end;
    std::vector<std::string> operands;
};

// One command, described once: its usage line, its help and options, and how many operands it
// takes. Everything it says goes through stdio, so that a program links no iostreams, and
// through platform::terminalText: a name or path from a file never reaches the terminal as a
// control code.
struct Command {
    std::string_view name;            // "kardello-import"
    std::string_view synopsis = {};   // "Usage: kardello-import [--dry-run] [--strict] FILE\n"
    std::string_view about = {};      // the help before the options
    std::vector<Option> options = {}; // --help and --version come after them, on every command
    std::string_view notes = {};      // the help after the options
    int column = 0;                   // where an option's help starts; at least one blank after it
    bool operand = false;             // takes one operand
    bool manyOperands = false;        // takes any number of operands
    std::string_view missing = {};    // the usage error when the operand is needed and not given
    std::string_view tooMany = {};    // the usage error for more operands; {} is the first extra
    Completion completeOperand = Completion::nothing;

    // Takes the options in their order; --help and --version end at once, and so does
    // --bash-completion, which --help does not name: the build writes each command's completion
    // with it. The first option that cannot be taken, or a wrong count of operands, is a usage
    // error.
    CommandLine parse(int argc, char** argv) const;
    std::string helpText() const;
    // A bash completion script for the command: its options, and their values and operands as
    // completeValue and completeOperand say.
    std::string bashCompletion() const;

    // The message (if any), then the usage and a hint, on standard error: returns 2.
    int usageError(const std::string& message) const;
    int showHelp() const;    // returns 0
    int showVersion() const; // returns 0
    // "NAME: message" on standard error: returns 1.
    int fail(const std::string& message) const;
    // "NAME: message" on standard error, where the command goes on.
    void warn(const std::string& message) const;
    // One line of a report on standard output.
    void tell(const std::string& line) const;
};

} // namespace commands
