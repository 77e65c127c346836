target_sources(kardello_tests PRIVATE
  other/colour_settings_test.cpp
  other/other_functions_menu_test.cpp
  other/reference_displays_test.cpp
)
