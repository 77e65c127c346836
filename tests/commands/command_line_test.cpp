/*
 * Tests the parser that commands share, using an invented command, pick, whose table holds one
 * option of each kind. The table produces the help text and also drives the parsing: each option's
 * take function receives the value and returns a message when it refuses it. The parse helper
 * builds an argv, captures both output streams and returns them with the result. In that result,
 * end is empty when the command may go on, 0 after help and 2 after a usage error.
 */
#include "commands/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A command with one of every kind of option the commands have.
struct Pick {
    bool quiet = false;
    std::string colour, output;
    std::vector<std::string> taken; // in the order given
    // The take functions capture this, so they write to the Pick they were built in. A copy would
    // still write to the original, so each test makes its own Pick in place.
    commands::Command command{
        .name = "pick",
        .synopsis = "Usage: pick [--quiet] [--colour=NAME] [-o FILE] [WHERE]\n",
        .about = "Picks a name.\n",
        .options = {{.name = "quiet",
                     .help = "say nothing",
                     .take =
                         [this](const std::string&) {
                             taken.push_back("quiet");
                             quiet = true;
                             return std::string();
                         }},
                    {.name = "colour",
                     .argument = "NAME",
                     .help = "the colour of the name, red or blue;\nnone: black",
                     .take =
                         [this](const std::string& value) {
                             // Noted before the check, so a refused value is in taken as well,
                             // although colour keeps its old value.
                             taken.push_back("colour=" + value);
                             // The returned text becomes the error message, with the command name
                             // put in front; an empty result means the value was taken.
                             if (value != "red" && value != "blue")
                                 return "no colour '" + value + "'";
                             colour = value;
                             return std::string();
                         }},
                    {.name = "output",
                     .letter = 'o',
                     .argument = "FILE",
                     .help = "write FILE",
                     .take =
                         [this](const std::string& value) {
                             taken.push_back("output=" + value);
                             output = value;
                             return std::string();
                         }},
                    {.name = "everything-at-once", .help = "wider than the column"},
                    {.name = "odd",
                     .verbatim = "      --odd=1   one way\n      --odd=2   another\n"}},
        .notes = "See pick(1).\n",
        .column = 19,
        .operand = true,
        .missing = "",
        .tooMany = "one place at a time, not '{}' too",
    };
};

struct Parsed {
    commands::CommandLine line;
    std::string out, err;
};

// Takes the words by value because argv needs writable strings that outlive the call. getopt_long
// keeps its place in global variables, so the many parses in one process pass only if each one
// starts its scan afresh.
Parsed parse(const commands::Command& command, std::vector<std::string> words) {
    // The name has to go in before the pointers are collected, since an insertion can move the
    // strings. getopt_long also begins its own messages with this word.
    words.insert(words.begin(), "pick");
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    // As for main, a null pointer ends argv and is not part of the count, which is taken from
    // words.
    argv.push_back(nullptr);
    // Both captures have to be ended again below, since GoogleTest allows only one at a time for
    // each stream.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Parsed run{command.parse(static_cast<int>(words.size()), argv.data()), "", ""};
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    return run;
}

TEST(CommandLine, HelpIsGeneratedFromTheTable) {
    const Pick pick;
    // Help starts after 19 characters. "--quiet" with its indent takes 13 and gets 6 blanks, while
    // "--colour=NAME" takes all 19 and, like anything wider, gets a single blank. Further lines of
    // a help text are indented by 19. The verbatim text is copied as it stands, and the entries
    // for help and version are added without being in the table.
    EXPECT_EQ(pick.command.helpText(), "Usage: pick [--quiet] [--colour=NAME] [-o FILE] [WHERE]\n"
                                       "Picks a name.\n"
                                       "\n"
                                       "      --quiet      say nothing\n"
                                       "      --colour=NAME the colour of the name, red or blue;\n"
                                       "                   none: black\n"
                                       "  -o, --output=FILE write FILE\n"
                                       "      --everything-at-once wider than the column\n"
                                       "      --odd=1   one way\n"
                                       "      --odd=2   another\n"
                                       "      --help       show this help and end\n"
                                       "      --version    show the version and end\n"
                                       "\n"
                                       "See pick(1).\n");
    // Parsing ends at --help, so the colour after it, which would be refused, is not reported.
    const Parsed help = parse(pick.command, {"--quiet", "--help", "--colour=green"});
    EXPECT_EQ(help.line.end, 0);
    EXPECT_EQ(help.out, pick.command.helpText());
    EXPECT_EQ(help.err, "");
}

TEST(CommandLine, TakesOptionsInTheirOrder) {
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> taken;
        std::vector<std::string> operands;
    };
    // A value may be attached to its option or be the next word. "--q" is enough for quiet,
    // whereas "--o" would fit both output and odd. After "--" everything is an operand, so the
    // "--quiet" there is not taken as an option.
    const Case cases[] = {
        {{}, {}, {}},
        {{"here"}, {}, {"here"}},
        {{"--colour=red", "-o", "a.txt", "--quiet", "here"},
         {"colour=red", "output=a.txt", "quiet"},
         {"here"}},
        {{"-ob.txt", "--colour", "blue", "--output=c.txt"},
         {"output=b.txt", "colour=blue", "output=c.txt"},
         {}},
        // A unique beginning of a name is the option; operands and options in any order.
        {{"--col=red", "there", "--q"}, {"colour=red", "quiet"}, {"there"}},
        {{"--", "--quiet"}, {}, {"--quiet"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        // A new Pick for each case, as taken would otherwise keep the options of the case before.
        Pick pick;
        const Parsed run = parse(pick.command, c.words);
        EXPECT_EQ(run.line.end, std::nullopt) << run.err;
        EXPECT_EQ(pick.taken, c.taken);
        EXPECT_EQ(run.line.operands, c.operands);
        EXPECT_EQ(run.out + run.err, "");
    }
}

TEST(CommandLine, UsageErrorsEndWithTheUsageAndAHint) {
    struct Case {
        std::vector<std::string> words;
        const char* said; // before the usage
    };
    // Parsing stops at the first error, so 'green' is reported and 'pink' is not; of three
    // operands the second is named, being the first too many. The last four texts are worded by
    // the C library, so they depend on the one in use.
    const Case cases[] = {
        // The first value that cannot be taken, before a later one.
        {{"--colour=green", "--colour=pink"}, "pick: no colour 'green'\n"},
        {{"--quiet", "--colour=", "here"}, "pick: no colour ''\n"},
        {{"a", "b", "c"}, "pick: one place at a time, not 'b' too\n"},
        // getopt_long says these itself.
        {{"--loud"}, "pick: unrecognized option '--loud'\n"},
        {{"-o"}, "pick: option requires an argument -- 'o'\n"},
        {{"--quiet=yes"}, "pick: option '--quiet' doesn't allow an argument\n"},
        {{"-x"}, "pick: invalid option -- 'x'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        Pick pick;
        const Parsed run = parse(pick.command, c.words);
        EXPECT_EQ(run.line.end, 2);
        // Whatever the error, the synopsis from the table and the hint follow it, all on the error
        // stream.
        EXPECT_EQ(run.err, std::string(c.said) +
                               "Usage: pick [--quiet] [--colour=NAME] [-o FILE] [WHERE]\n"
                               "Try 'pick --help'.\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(CommandLine, AnOperandItNeedsIsAsked) {
    Pick pick;
    // With a text here the operand is required, and leaving it out is a usage error that starts
    // with this text.
    pick.command.missing = "where? Name the place";
    const Parsed run = parse(pick.command, {"--quiet"});
    EXPECT_EQ(run.line.end, 2);
    EXPECT_EQ(run.err, "pick: where? Name the place\n"
                       "Usage: pick [--quiet] [--colour=NAME] [-o FILE] [WHERE]\n"
                       "Try 'pick --help'.\n");

    // And a command of no operands names the first one given.
    pick.command.operand = false;
    // The braces are replaced by the word that was too many. The text in missing is still set from
    // above, but it is not reported here because operands were given.
    pick.command.tooMany = "unexpected argument '{}'";
    const Parsed extra = parse(pick.command, {"here", "there"});
    EXPECT_EQ(extra.line.end, 2);
    EXPECT_TRUE(extra.err.starts_with("pick: unexpected argument 'here'\n")) << extra.err;
}

} // namespace
