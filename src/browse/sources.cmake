target_sources(kardello_core PRIVATE
  src/browse/book_page.cpp
  src/browse/detail_panel.cpp
  src/browse/navigation.cpp
)
