target_sources(kardello_core PRIVATE
  src/platform/cp437.cpp
  src/platform/memory_platform.cpp
  src/platform/system_clock.cpp
)
target_sources(kardello_terminal PRIVATE
  src/platform/terminal.cpp
)
