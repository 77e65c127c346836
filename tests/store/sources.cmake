target_sources(kardello_tests PRIVATE
  store/user_data_test.cpp
)
