target_sources(kardello_tests PRIVATE
  shell/screen_kit_test.cpp
)
