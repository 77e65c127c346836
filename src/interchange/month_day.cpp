#include "interchange/month_day.hpp"

#include "interchange/ascii_letters.hpp"

#include "store/address_record.hpp"
#include "store/reference_tables.hpp"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iterator>

namespace interchange {

namespace {

// Birthdays and anniversaries are both measured against the width of the birthday field.
constexpr int kFieldWidth = store::fieldWidth(store::fieldNumber(store::Field::birthday));

bool isValid(const MonthDay& d) {
    // Range first: chrono leaves a month or day beyond 255 unspecified.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return false;
    // Without a year, February 29 is a birthday like any other: a leap year takes it.
    const std::chrono::year year{d.year.value_or(2000)};
    return std::chrono::year_month_day{year, std::chrono::month(static_cast<unsigned>(d.month)),
                                       std::chrono::day(static_cast<unsigned>(d.day))}
        .ok();
}

std::optional<MonthDay> valid(MonthDay d) {
    if (d.year && (*d.year < kFirstYear || *d.year > kLastYear || *d.year == kNoYearMarker))
        d.year.reset();
    if (!isValid(d)) return std::nullopt;
    return d;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// ASCII told without the call of isalpha, which every date's month name asked at each letter.
bool isLetter(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) return (b | 0x20) >= 'a' && (b | 0x20) <= 'z';
    return std::isalpha(b) != 0;
}

// Reads the text left to right; every read takes what it matched.
class Scanner {
public:
    explicit Scanner(std::string_view text) : rest_(text) {}

    bool atEnd() const { return rest_.empty(); }
    bool take(char c) {
        if (rest_.empty() || rest_.front() != c) return false;
        rest_.remove_prefix(1);
        return true;
    }
    bool takeBlanks() {
        const std::size_t n = rest_.find_first_not_of(' ');
        const std::size_t taken = n == std::string_view::npos ? rest_.size() : n;
        rest_.remove_prefix(taken);
        return taken > 0;
    }
    // min to max digits, and no digit after them.
    std::optional<int> number(std::size_t min, std::size_t max) {
        std::size_t n = 0;
        while (n < rest_.size() && isDigit(rest_[n]))
            ++n;
        if (n < min || n > max) return std::nullopt;
        return digits(n);
    }
    // Exactly n digits, whatever follows them.
    std::optional<int> fixed(std::size_t n) {
        if (rest_.size() < n) return std::nullopt;
        for (std::size_t i = 0; i < n; ++i)
            if (!isDigit(rest_[i])) return std::nullopt;
        return digits(n);
    }
    std::string_view word() {
        std::size_t n = 0;
        while (n < rest_.size() && isLetter(rest_[n]))
            ++n;
        const std::string_view w = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return w;
    }

private:
    // The number of the n digits that begin the rest (at most 4: no overflow), taken.
    int digits(std::size_t n) {
        int value = 0;
        for (const char c : rest_.substr(0, n))
            value = value * 10 + (c - '0');
        rest_.remove_prefix(n);
        return value;
    }

    // A view into the caller's text, which must outlive the scanner. Copying a Scanner is cheap
    // and keeps a place to go back to.
    std::string_view rest_;
};

// A month's name, its first three letters, or Sept.
int monthOfWord(std::string_view word) {
    // Only names of the word's length are compared.
    if (word.size() < 3) return 0;
    for (int m = 0; m < 12; ++m)
        if (const std::string_view name = store::MonthTable[m].name;
            (word.size() == name.size() && sameLetters(word, name)) ||
            (word.size() == 3 && sameLetters(word, name.substr(0, 3))))
            return m + 1;
    return sameLetters(word, "Sept") ? 9 : 0;
}

std::optional<int> year(Scanner& s) {
    return s.number(4, 4);
}

// What may follow a month and day in words: nothing, or a year after a blank or a comma.
std::optional<MonthDay> withYear(Scanner& s, MonthDay d) {
    // "June 1" ends here and is valid, but "June 1," and "June 1 " are refused: a comma or blank
    // must lead to a year. "June 1st1970" is refused because nothing parts the day from the year.
    const bool comma = s.take(',');
    const bool blanks = s.takeBlanks();
    if (s.atEnd()) return comma || blanks ? std::nullopt : valid(d);
    if (!comma && !blanks) return std::nullopt;
    d.year = year(s);
    if (!d.year || !s.atEnd()) return std::nullopt;
    return valid(d);
}

std::optional<MonthDay> readNamedMonth(Scanner& s) {
    MonthDay d;
    d.month = monthOfWord(s.word());
    if (d.month == 0) return std::nullopt;
    s.take('.');
    if (!s.takeBlanks()) return std::nullopt;
    const auto day = s.number(1, 2);
    if (!day) return std::nullopt;
    d.day = *day;
    // The word after the day is read once, and taken only when it is a suffix.
    Scanner copy = s;
    const std::string_view after = copy.word();
    for (std::string_view suffix : {"st", "nd", "rd", "th"})
        if (sameLetters(after, suffix)) {
            s = copy;
            break;
        }
    return withYear(s, d);
}

// The month comes first: "6/1" is June 1, and "13/1" is refused by valid instead of being turned
// round.
std::optional<MonthDay> readNumbers(Scanner& s) {
    MonthDay d;
    const auto month = s.number(1, 2);
    if (!month || !s.take('/')) return std::nullopt;
    const auto day = s.number(1, 2);
    if (!day) return std::nullopt;
    d.month = *month;
    d.day = *day;
    if (s.take('/')) {
        d.year = year(s);
        if (!d.year) return std::nullopt;
    }
    if (!s.atEnd()) return std::nullopt;
    return valid(d);
}

// "5 Jan", "5. January 1970", "5 Jan, 1970": the day first, as most of the world writes it.
std::optional<MonthDay> readDayFirst(Scanner& s) {
    MonthDay d;
    const auto day = s.number(1, 2);
    if (!day) return std::nullopt;
    d.day = *day;
    s.take('.');
    if (!s.takeBlanks()) return std::nullopt;
    d.month = monthOfWord(s.word());
    if (d.month == 0) return std::nullopt;
    s.take('.');
    return withYear(s, d);
}

} // namespace

std::optional<MonthDay> readMonthDay(std::string_view text) {
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) {
        Scanner s(text);
        if (const auto date = readNamedMonth(s)) return date;
        return text.starts_with('-') ? readVcardDate(text) : std::nullopt; // "--0105"
    }
    // "1 June" fails at the missing slash and goes to readDayFirst. "1970-06-01" fails in both,
    // since neither takes a first number of four digits, and is left to readVcardDate.
    for (const auto read : {readNumbers, readDayFirst}) {
        Scanner s(text);
        if (const auto date = read(s)) return date;
    }
    return readVcardDate(text); // "1970-01-05", as a card or a spreadsheet writes it
}

std::string monthDayText(const MonthDay& date) {
    // Written in one string: every date of a file is written so.
    char dayDigits[16], yearDigits[16];
    const auto digits = [](char(&out)[16], int n) {
        return std::string_view(
            out, static_cast<std::size_t>(std::to_chars(out, std::end(out), n).ptr - out));
    };
    const std::string_view day = digits(dayDigits, date.day);
    const std::string_view year = date.year ? digits(yearDigits, *date.year) : "";
    const std::size_t tail = 1 + day.size() + (year.empty() ? 0 : 1 + year.size());
    std::string_view name = store::MonthTable[date.month - 1].name;
    if (static_cast<int>(name.size() + tail) > kFieldWidth) name = name.substr(0, 3);
    std::string text;
    text.reserve(name.size() + tail);
    text.append(name).append(" ").append(day);
    if (!year.empty()) text.append(" ").append(year);
    return text;
}

namespace {

// --MMDD or YYYYMMDD, with `separator` between the parts.
// n in `width` digits, as %0*d writes it, without snprintf: every card of an export has two dates.
void appendNumber(std::string& out, int n, int width) {
    char digits[16];
    int length = 0;
    // The quick path fills the places from the last to the first: 5 in two digits becomes "05". A
    // number outside the range goes to snprintf, which widens instead of cutting: 12345 in four
    // digits keeps all five.
    if (n < 0 || n >= (width == 2 ? 100 : 10000)) {
        length = std::snprintf(digits, sizeof digits, "%0*d", width, n);
    } else {
        for (int i = width - 1; i >= 0; --i, n /= 10)
            digits[i] = static_cast<char>('0' + n % 10);
        length = width;
    }
    out.append(digits, static_cast<std::size_t>(length));
}

std::string dateText(const MonthDay& date, const char* separator) {
    std::string text;
    if (date.year) {
        appendNumber(text, *date.year, 4);
        text += separator;
    } else {
        // The two hyphens stand for the year and its separator, so June 1 becomes --0601 or
        // --06-01.
        text += "--";
    }
    appendNumber(text, date.month, 2);
    text += separator;
    appendNumber(text, date.day, 2);
    return text;
}

} // namespace

std::string vcardDate(const MonthDay& date) {
    return dateText(date, "");
}

std::string isoDate(const MonthDay& date) {
    return dateText(date, "-");
}

std::optional<MonthDay> readVcardDate(std::string_view value) {
    // A time after the date is left out; a loop, where find_first_of asks memchr at each byte.
    for (std::size_t i = 0; i < value.size(); ++i)
        if (value[i] == 'T' || value[i] == 't') value = value.substr(0, i);
    Scanner s(value);
    MonthDay d;
    if (s.take('-')) {
        if (!s.take('-')) return std::nullopt;
    } else {
        d.year = s.fixed(4);
        if (!d.year) return std::nullopt;
        s.take('-');
    }
    const auto month = s.fixed(2);
    s.take('-');
    const auto day = s.fixed(2);
    if (!month || !day || !s.atEnd()) return std::nullopt;
    d.month = *month;
    d.day = *day;
    return valid(d);
}

} // namespace interchange
