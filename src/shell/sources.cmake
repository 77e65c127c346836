target_sources(kardello_core PRIVATE
  src/shell/cover.cpp
  src/shell/error_screen.cpp
  src/shell/line_entry.cpp
  src/shell/progress_screen.cpp
  src/shell/screen_kit.cpp
  src/shell/start_up.cpp
)
