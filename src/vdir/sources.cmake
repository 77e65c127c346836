target_sources(kardello_core PRIVATE
  src/vdir/apply_sync.cpp
  src/vdir/folder.cpp
  src/vdir/record_card.cpp
  src/vdir/sync_book.cpp
  src/vdir/sync_groups.cpp
  src/vdir/sync_plan.cpp
  src/vdir/sync_state.cpp
)
