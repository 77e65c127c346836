target_sources(kardello_tests PRIVATE
  interchange/ascii_letters_test.cpp
  interchange/card_groups_test.cpp
  interchange/card_update_test.cpp
  interchange/csv_test.cpp
  interchange/demo_round_trip_test.cpp
  interchange/formats_test.cpp
  interchange/import_plan_test.cpp
  interchange/month_day_test.cpp
  interchange/phone_cards_test.cpp
  interchange/round_trip.cpp
  interchange/utf16_text_test.cpp
  interchange/vcard_test.cpp
)
set_source_files_properties(interchange/phone_cards_test.cpp PROPERTIES
  COMPILE_DEFINITIONS "KARDELLO_CARDS_DIR=\"${CMAKE_CURRENT_SOURCE_DIR}/interchange/cards\"")
set_source_files_properties(interchange/demo_round_trip_test.cpp PROPERTIES
  COMPILE_DEFINITIONS "KARDELLO_DEMO_DIR=\"${PROJECT_SOURCE_DIR}/examples/demo\"")

# The command lines, and export and import end to end, read back by vobject and Python's csv:
# Debian's python3 holds python3-vobject.
find_program(KARDELLO_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
add_test(NAME interchange.commands
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/interchange/commands_test.sh
                 $<TARGET_FILE_DIR:kardello> ${PROJECT_SOURCE_DIR} ${KARDELLO_PYTHON})
set_tests_properties(interchange.commands PROPERTIES TIMEOUT 120)
