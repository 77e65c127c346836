target_sources(kardello_tests PRIVATE
  shell/error_screen_test.cpp
  shell/close_test.cpp
  shell/kept_letter_test.cpp
  shell/line_entry_test.cpp
  shell/progress_screen_test.cpp
  shell/run_test.cpp
  shell/screen_kit_test.cpp
)
