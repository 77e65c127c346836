target_sources(kardello_core PRIVATE
  src/shell/cover.cpp
  src/shell/error_screen.cpp
  src/shell/start_up.cpp
)
