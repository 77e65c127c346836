target_sources(kardello_core PRIVATE
  src/commands/command_completion.cpp
  src/commands/command_line.cpp
  src/commands/export_run.cpp
  src/commands/find_names.cpp
  src/commands/open_book.cpp
  src/commands/program_place.cpp
)
