target_sources(kardello_core PRIVATE
  src/kit/line_entry.cpp
  src/kit/print_selection.cpp
  src/kit/progress_screen.cpp
  src/kit/screen_kit.cpp
)
