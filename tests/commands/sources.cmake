target_sources(kardello_tests PRIVATE
  commands/command_line_test.cpp
  commands/find_names_test.cpp
  commands/program_place_test.cpp
)
