target_sources(kardello_core PRIVATE
  src/interchange/ascii_letters.cpp
  src/interchange/card_reader.cpp
  src/interchange/card_update.cpp
  src/interchange/card_values.cpp
  src/interchange/csv.cpp
  src/interchange/csv_contacts.cpp
  src/interchange/export_book.cpp
  src/interchange/formats.cpp
  src/interchange/import_file.cpp
  src/interchange/import_plan.cpp
  src/interchange/month_day.cpp
  src/interchange/source_name.cpp
  src/interchange/vcard.cpp
  src/interchange/vcard_lines.cpp
  src/interchange/vcard_syntax.cpp
)
