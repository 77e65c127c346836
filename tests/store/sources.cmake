target_sources(kardello_tests PRIVATE
  support/store_fixture.cpp
  store/alphabetize_test.cpp
  store/record_file_test.cpp
  store/sort_index_test.cpp
  store/user_data_test.cpp
)
