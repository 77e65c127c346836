target_sources(kardello_tests PRIVATE
  dates/calendar_test.cpp
  dates/coming_dates_test.cpp
)

# The calendar export read by vobject, python-icalendar with dateutil, and khal where installed.
find_program(KARDELLO_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
add_test(NAME dates.calendar_readers
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/dates/calendar_readers_test.sh
                 $<TARGET_FILE_DIR:kardello> ${PROJECT_SOURCE_DIR} ${KARDELLO_PYTHON})
set_tests_properties(dates.calendar_readers PROPERTIES TIMEOUT 60)
