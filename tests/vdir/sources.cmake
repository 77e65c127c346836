target_sources(kardello_tests PRIVATE
  vdir/sync_plan_test.cpp
  vdir/sync_state_test.cpp
  vdir/sync_test.cpp
)
