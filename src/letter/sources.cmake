target_sources(kardello_core PRIVATE
  src/letter/letter_editing.cpp
)
