target_sources(kardello_core PRIVATE
  src/platform/code_page/code_page_text.cpp
  src/platform/code_page/cp437.cpp
  src/platform/code_page/latin_letters.cpp
  src/platform/code_page/near_letters.cpp
  src/platform/code_page/utf8.cpp
  src/platform/memory_platform.cpp
  src/platform/platform.cpp
  src/platform/system_clock.cpp
  src/platform/system_disk.cpp
  src/platform/system_printer.cpp
  src/platform/terminal_text.cpp
)
target_sources(kardello_terminal PRIVATE
  src/platform/screen_encoder.cpp
  src/platform/terminal.cpp
  src/platform/terminal_codes.cpp
  src/platform/terminal_colours.cpp
  src/platform/terminal_events.cpp
  src/platform/terminal_glyphs.cpp
  src/platform/terminal_input.cpp
  src/platform/terminal_keyboard.cpp
  src/platform/terminal_keys.cpp
  src/platform/terminal_restore.cpp
  src/platform/terminal_screen.cpp
  src/platform/terminal_setup.cpp
)
