target_sources(kardello_core PRIVATE
  src/store/address_record.cpp
  src/store/alphabetize.cpp
  src/store/book.cpp
  src/store/book_change.cpp
  src/store/book_lock.cpp
  src/store/commit.cpp
  src/store/commit_journal.cpp
  src/store/file_batch.cpp
  src/store/file_io.cpp
  src/store/new_book.cpp
  src/store/record_file.cpp
  src/store/reference_tables.cpp
  src/store/regular_file.cpp
  src/store/sort_index.cpp
  src/store/user_data.cpp
  src/store/value_reader.cpp
)
