target_sources(kardello_tests PRIVATE
  shell/error_screen_test.cpp
  shell/close_test.cpp
  shell/kept_letter_test.cpp
  shell/run_test.cpp
)
