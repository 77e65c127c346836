target_sources(kardello_tests PRIVATE
  support/browse_fixture.cpp
  browse/book_page_test.cpp
  browse/navigation_test.cpp
  browse/detail_panel_test.cpp
)
