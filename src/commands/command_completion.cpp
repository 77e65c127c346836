#include "commands/command_line.hpp"

#include <algorithm>

namespace commands {

namespace {

// Reads the word being completed into $cur, and into $prev the option whose value it is, if any.
constexpr std::string_view kWords = R"(    local cur=${COMP_WORDS[COMP_CWORD]} prev= prefix=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()
    # Where COMP_WORDBREAKS holds "=" (bash's default), --opt=VALUE comes as three words.
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == --*=* ]]; then
        prev=${cur%%=*} prefix=${cur%%=*}= cur=${cur#*=}
    fi
)";

// Offers the options named in WORDS for a word that begins with "-"; one that takes a value is
// offered with its "=", and the cursor stays after it.
constexpr std::string_view kOptions = R"(    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "WORDS" -- "$cur")
        if [[ ${#COMPREPLY[@]} == 1 && ${COMPREPLY[0]} == *= ]]; then
            compopt -o nospace 2>/dev/null || true
        fi
        return 0
    fi
)";

// The lines that fill COMPREPLY with what `kind` offers for $cur, and end.
std::string offer(Completion kind, const std::string& indent) {
    if (kind == Completion::nothing) return indent + "return 0\n";
    return indent + "mapfile -t COMPREPLY < <(compgen " +
           (kind == Completion::files ? "-f" : "-d") + " -- \"$cur\")\n" + indent +
           "COMPREPLY=(\"${COMPREPLY[@]/#/$prefix}\")\n" + indent +
           "compopt -o filenames 2>/dev/null || true\n" + indent + "return 0\n";
}

} // namespace

std::string Command::bashCompletion() const {
    std::string function = "_" + std::string(name);
    std::replace(function.begin(), function.end(), '-', '_');
    std::string words, values;
    for (const Option& o : options) {
        words += std::string("--") + o.name + (o.argument.empty() ? " " : "= ");
        if (o.argument.empty()) continue;
        values += "    " + (o.letter ? std::string("-") + o.letter + " | " : std::string()) + "--" +
                  o.name + ")\n" + offer(o.completeValue, "        ") + "        ;;\n";
    }
    std::string optionLines(kOptions);
    optionLines.replace(optionLines.find("WORDS"), 5, words + "--help --version");
    return "# bash completion of " + std::string(name) + ", as `" + std::string(name) +
           " --bash-completion` writes it from the\n# command's own table of options.\n" +
           function + "() {\n" + std::string(kWords) + "    case $prev in\n" + values +
           "    esac\n" + optionLines + offer(completeOperand, "    ") + "}\ncomplete -F " +
           function + " " + std::string(name) + "\n";
}

} // namespace commands
