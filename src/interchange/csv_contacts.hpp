#pragma once

#include "interchange/source_name.hpp"

#include <optional>
#include <string>
#include <vector>

namespace interchange {

// What a column of an address book's CSV export gives.
struct ContactColumn {
    enum class Role {
        unused, // of no use to the book (E-mail Address, Web Page)
        name,   // a component of N: family, given, middle, prefix, suffix
        formattedName,
        phoneticName, // the reading of the family (0) or given (1) name
        nickname,
        organization, // a component of ORG: company, department
        jobTitle,
        spouse,
        birthday,
        anniversary,
        birthYear,
        birthMonth,
        birthDay,
        note,
        address,      // a component of ADR, of the address `group`
        addressLabel, // the kind of Google's address `group`
        phone,        // a number of the kind `type`, or of Google's number `group`
        phoneLabel,
        event, // Google's dates, of the kind its label gives
        eventLabel,
        relation, // Google's related people
        relationLabel,
        groups, // Google's Labels (and Group Membership), Outlook's Categories
    };
    Role role = Role::unused;
    std::size_t part = 0;   // the component
    std::string group = {}; // "home", "work", "other", or Google's number: "2" of "Phone 2 - Value"
    std::string type = {};  // of a telephone: home, work, cell, fax, or nothing
};

// The columns of the CSV export of Google Contacts (both its formats), Outlook or Thunderbird, by
// their header names in any case. Nothing when the header names no column that only these
// programs write.
std::optional<std::vector<ContactColumn>> contactColumns(const std::vector<std::string>& header);

// A row read as the card it describes would be (readCard): names, addresses, telephone numbers
// by kind, dates and notes land as a vCard's do, and what is left out is told alike.
SourceName readContactRow(const std::vector<ContactColumn>& columns, int line,
                          const std::vector<std::string>& values);

} // namespace interchange
