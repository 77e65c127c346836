target_sources(kardello_tests PRIVATE
  support/letter_fixture.cpp
  letter/letter_editing_test.cpp
  letter/letter_editor_test.cpp
  letter/letter_file_test.cpp
  letter/letter_places_test.cpp
  letter/letter_print_test.cpp
)

# Expected printouts, byte for byte.
set_source_files_properties(letter/letter_print_test.cpp PROPERTIES
  COMPILE_DEFINITIONS "KARDELLO_LETTER_PRINTOUTS_DIR=\"${CMAKE_CURRENT_SOURCE_DIR}/letter/printouts\";KARDELLO_DEMO_DIR=\"${PROJECT_SOURCE_DIR}/examples/demo\"")

# A letter saved into a folder, killed at each file operation by the fault test's shim.
add_executable(kardello_letter_save_driver ${CMAKE_CURRENT_SOURCE_DIR}/letter/letter_save_driver.cpp
                                           ${CMAKE_CURRENT_SOURCE_DIR}/support/keys.cpp)
target_include_directories(kardello_letter_save_driver PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kardello_letter_save_driver PRIVATE kardello_core)
kardello_warnings(kardello_letter_save_driver)
add_test(NAME letter.killed_save
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/letter/killed_save_test.sh
                 $<TARGET_FILE:kardello_letter_save_driver> $<TARGET_FILE:kardello_fault_shim>
                 ${PROJECT_SOURCE_DIR}/examples/demo)
set_tests_properties(letter.killed_save PROPERTIES TIMEOUT 300)
