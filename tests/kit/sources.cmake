target_sources(kardello_tests PRIVATE
  kit/line_entry_test.cpp
  kit/progress_screen_test.cpp
  kit/screen_kit_test.cpp
)
