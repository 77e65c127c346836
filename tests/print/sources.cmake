target_sources(kardello_tests PRIVATE
  support/print_fixture.cpp
  print/address_label_test.cpp
  print/book_prints_test.cpp
  print/order_form_test.cpp
  print/phone_list_test.cpp
  print/printer_failure_test.cpp
  print/printer_output_test.cpp
  print/printing_notice_test.cpp
  print/selection_menu_test.cpp
  print/total_listing_test.cpp
)

# Expected printouts, byte for byte.
set_source_files_properties(print/phone_list_test.cpp print/total_listing_test.cpp
  print/order_form_test.cpp print/address_label_test.cpp PROPERTIES
  COMPILE_DEFINITIONS "KARDELLO_PRINTOUTS_DIR=\"${CMAKE_CURRENT_SOURCE_DIR}/print/printouts\"")
set_source_files_properties(print/book_prints_test.cpp PROPERTIES COMPILE_DEFINITIONS
  "KARDELLO_PRINTOUTS_DIR=\"${CMAKE_CURRENT_SOURCE_DIR}/print/printouts\";KARDELLO_DEMO_DIR=\"${PROJECT_SOURCE_DIR}/examples/demo\"")
