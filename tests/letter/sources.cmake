target_sources(kardello_tests PRIVATE
  support/letter_fixture.cpp
  letter/letter_editing_test.cpp
  letter/letter_editor_test.cpp
  letter/letter_file_test.cpp
  letter/letter_print_test.cpp
)

# Expected printouts, byte for byte.
set_source_files_properties(letter/letter_print_test.cpp PROPERTIES
  COMPILE_DEFINITIONS "KARDELLO_LETTER_PRINTOUTS_DIR=\"${CMAKE_CURRENT_SOURCE_DIR}/letter/printouts\";KARDELLO_DEMO_DIR=\"${PROJECT_SOURCE_DIR}/examples/demo\"")
