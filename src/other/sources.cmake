target_sources(kardello_core PRIVATE
  src/other/colour_settings.cpp
  src/other/gift_table.cpp
  src/other/other_functions_menu.cpp
  src/other/reference_displays.cpp
)
