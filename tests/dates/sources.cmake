target_sources(kardello_tests PRIVATE
  dates/coming_dates_test.cpp
)
