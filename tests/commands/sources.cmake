target_sources(kardello_tests PRIVATE
  commands/command_line_test.cpp
  commands/find_names_test.cpp
  commands/program_place_test.cpp
)

# The bash completion the build writes from each command's table.
add_test(NAME commands.completion
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/commands/completion_test.sh $<TARGET_FILE_DIR:kardello>)
