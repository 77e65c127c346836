target_sources(kardello_core PRIVATE
  src/shell/cover.cpp
  src/shell/cover_text.cpp
  src/shell/error_screen.cpp
  src/shell/start_up.cpp
)
