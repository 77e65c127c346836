# The code page, the terminal backend's pure parts (key decoding, colours, glyphs, the screen
# encoder) and the real printer.
target_sources(kardello_tests PRIVATE
  platform/code_page/code_page_text_test.cpp
  platform/code_page/near_letters_test.cpp
  platform/screen_encoder_test.cpp
  platform/system_printer_test.cpp
  platform/terminal_colours_test.cpp
  platform/terminal_glyphs_test.cpp
  platform/terminal_input_test.cpp
  platform/terminal_keys_test.cpp
  platform/terminal_text_test.cpp
)
target_link_libraries(kardello_tests PRIVATE kardello_terminal)
