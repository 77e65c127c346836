#pragma once

#include "interchange/source_name.hpp"
#include "store/address_record.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace interchange {

// The header row of an export (RFC 4180): the 18 field names, ended with CR LF.
std::string csvHeader();
// One record as one row: each field's text without its trailing blanks, UTF-8, in double quotes.
std::string formatCsvRow(const store::AddressRecord& record);

// The names of a CSV file. Its header names fields of the record, in any order and case, each at
// most once; a field it leaves out is empty. Rows of empty values are passed over. A file that is
// not UTF-8 is read as Windows-1252. MalformedInput names the line of a quote out of place, a row
// of another length than the header, or a column that is no field.
SourceFile readCsvFile(std::string_view file);

} // namespace interchange
