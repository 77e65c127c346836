target_sources(kardello_core PRIVATE
  src/editor/add_flow.cpp
  src/editor/edit_flow.cpp
  src/editor/field_layout.cpp
  src/editor/form_editor.cpp
)
