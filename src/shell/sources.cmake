target_sources(kardello_core PRIVATE
  src/shell/command_line.cpp
  src/shell/cover.cpp
  src/shell/error_screen.cpp
  src/shell/start_up.cpp
)
