target_sources(kardello_tests PRIVATE
  dates/calendar_test.cpp
  dates/coming_dates_test.cpp
)
