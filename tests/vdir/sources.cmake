target_sources(kardello_tests PRIVATE
  vdir/sync_plan_test.cpp
  vdir/sync_state_test.cpp
  vdir/sync_test.cpp
)
set_source_files_properties(vdir/sync_plan_test.cpp PROPERTIES
  COMPILE_DEFINITIONS "KARDELLO_CARDS_DIR=\"${CMAKE_CURRENT_SOURCE_DIR}/interchange/cards\"")
