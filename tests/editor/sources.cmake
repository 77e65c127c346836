target_sources(kardello_tests PRIVATE
  support/editor_fixture.cpp
  editor/add_flow_test.cpp
  editor/edit_flow_test.cpp
  editor/form_editor_test.cpp
)
