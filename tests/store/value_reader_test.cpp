/*
 * Checks how a byte string is split into text values by calling readBoundedText until it finds no
 * more. The table covers quoted and bare values, the characters that may follow a closing quote,
 * the different line ends, Ctrl-Z as the end of the data, and the limit of 255 characters, where
 * the rest of a long value becomes the next one.
 */
#include "store/value_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using store::ValueReader;

// Every value readBoundedText finds, until the data ends.
std::vector<std::string> boundedTexts(std::string_view bytes) {
    ValueReader in(bytes);
    std::vector<std::string> values;
    // The loop tests whether there is a value, not whether it has text: an empty value is
    // collected like the others, and only the end of the data stops the loop.
    while (auto value = in.readBoundedText())
        values.push_back(*value);
    return values;
}

TEST(ValueReader, BoundedTexts) {
    // Longer than the limit by 45. In the quoted case the second value is those 45 characters and
    // the closing quote, 46 in all, because the rest is read as a bare value.
    const std::string longText(300, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {"quoted values, each on a line", "\"a\"\r\n\"b c\"\r\n", {"a", "b c"}},
        {"blanks before a value are skipped, inside quotes they stay", "  \" a \"\r\n", {" a "}},
        {"after the closing quote blanks and tabs, then a comma", "\"a\" \t,\"b\"", {"a", "b"}},
        {"a comma and a line end after a quote: the comma ends the value, the line end another",
         "\"a\",\r\n\"b\"",
         {"a", "", "b"}},
        {"any other character after the quote starts the next value", "\"a\"b\r\n", {"a", "b"}},
        {"a bare value runs to a comma or line end; its blanks belong to it",
         "a b ,c\td\r\n",
         {"a b ", "c\td"}},
        {"a quoted value runs over line ends", "\"a\r\nb\"", {"a\r\nb"}},
        {"a value without its closing quote runs to the end", "\"abc", {"abc"}},
        {"CR LF, CR, LF and LF CR are one line end each",
         "\"a\"\r\n\"b\"\r\"c\"\n\"d\"\n\r\"e\"",
         {"a", "b", "c", "d", "e"}},
        {"LFs after a line end belong to it", "\"a\"\r\n\n\n\"b\"", {"a", "b"}},
        {"a second CR is an empty line, an empty value", "\"a\"\r\r\"b\"", {"a", "", "b"}},
        {"so is a second CR LF", "\"a\"\r\n\r\n\"b\"", {"a", "", "b"}},
        {"and an LF CR CR", "\"a\"\n\r\r\"b\"", {"a", "", "b"}},
        {"Ctrl-Z ends the data", "\"a\"\r\n\x1a\"b\"\r\n", {"a"}},
        {"at most 255 characters: the rest of a quoted value is the next value, its quote too",
         "\"" + longText + "\"\r\n\"b\"",
         {longText.substr(0, 255), longText.substr(255) + "\"", "b"}},
        {"and of a bare value",
         longText + ",b",
         {longText.substr(0, 255), longText.substr(255), "b"}},
        {"exactly 255 characters are one value",
         "\"" + longText.substr(0, 255) + "\"\r\n",
         {longText.substr(0, 255)}},
        {"blanks and line ends alone hold no value but empty lines", "  ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(boundedTexts(c.bytes), c.values);
    }
}

} // namespace
