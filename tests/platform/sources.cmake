# The terminal backend's pure parts: key decoding and colour pairs.
target_sources(kardello_tests PRIVATE
  platform/terminal_colours_test.cpp
  platform/terminal_keys_test.cpp
)
target_link_libraries(kardello_tests PRIVATE kardello_terminal)
