target_sources(kardello_core PRIVATE
  src/letter/letter_editing.cpp
  src/letter/letter_editor.cpp
  src/letter/letter_file.cpp
  src/letter/letter_places.cpp
  src/letter/letter_print.cpp
)
