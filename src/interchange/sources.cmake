target_sources(kardello_core PRIVATE
  src/interchange/code_page_text.cpp
  src/interchange/csv.cpp
  src/interchange/export_book.cpp
  src/interchange/import_plan.cpp
  src/interchange/month_day.cpp
  src/interchange/source_name.cpp
  src/interchange/vcard.cpp
  src/interchange/vcard_lines.cpp
)
