target_sources(kardello_tests PRIVATE
  letter/letter_editing_test.cpp
  letter/letter_file_test.cpp
  letter/letter_print_test.cpp
)
