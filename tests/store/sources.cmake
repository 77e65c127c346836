target_sources(kardello_tests PRIVATE
  support/store_fixture.cpp
  store/alphabetize_test.cpp
  store/book_change_test.cpp
  store/book_files_test.cpp
  store/book_lock_test.cpp
  store/commit_test.cpp
  store/hostile_folder_test.cpp
  store/demo_book_test.cpp
  store/file_batch_test.cpp
  store/file_io_test.cpp
  store/filing_search_test.cpp
  store/hard_link_test.cpp
  store/record_file_test.cpp
  store/sort_index_test.cpp
  store/torn_tail_test.cpp
  store/new_book_test.cpp
  store/user_data_test.cpp
  store/value_reader_test.cpp
)

set_source_files_properties(store/demo_book_test.cpp PROPERTIES
  COMPILE_DEFINITIONS "KARDELLO_DEMO_DIR=\"${PROJECT_SOURCE_DIR}/examples/demo\"")

# Writes examples/demo: see the comment at its top.
add_executable(kardello_make_demo ${PROJECT_SOURCE_DIR}/examples/demo/make_demo_book.cpp)
target_link_libraries(kardello_make_demo PRIVATE kardello_core)
kardello_warnings(kardello_make_demo)

# A torn append through real system calls: the fault test's driver and shim, and the export.
add_test(NAME store.torn_append
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/store/torn_append_test.sh
                 $<TARGET_FILE:kardello_fault_driver> $<TARGET_FILE:kardello_fault_shim>
                 $<TARGET_FILE_DIR:kardello-export> ${PROJECT_SOURCE_DIR}/examples/demo)
