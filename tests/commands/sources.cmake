target_sources(kardello_tests PRIVATE
  commands/command_line_test.cpp
)
