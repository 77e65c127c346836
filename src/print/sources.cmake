target_sources(kardello_core PRIVATE
  src/print/address_label.cpp
  src/print/book_prints.cpp
  src/print/label_run.cpp
  src/print/order_form.cpp
  src/print/phone_list.cpp
  src/print/printer_output.cpp
  src/print/printer_ready_box.cpp
  src/print/printing_notice.cpp
  src/print/selection_menu.cpp
  src/print/total_listing.cpp
)
