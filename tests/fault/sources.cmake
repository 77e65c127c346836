# The fault test: a driver that runs one save on a book through the in-memory machine, and a
# preloaded library that fails or kills one of its file operations.
add_executable(kardello_fault_driver ${CMAKE_CURRENT_SOURCE_DIR}/fault/fault_driver.cpp
                                     ${CMAKE_CURRENT_SOURCE_DIR}/support/editor_fixture.cpp
                                     ${CMAKE_CURRENT_SOURCE_DIR}/support/keys.cpp)
target_include_directories(kardello_fault_driver PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kardello_fault_driver PRIVATE kardello_core)
kardello_warnings(kardello_fault_driver)

add_library(kardello_fault_shim MODULE ${CMAKE_CURRENT_SOURCE_DIR}/fault/fault_shim.cpp)
target_link_libraries(kardello_fault_shim PRIVATE dl)
# The shim must not carry the sanitizer runtime: it is preloaded before everything.
target_compile_options(kardello_fault_shim PRIVATE -fno-sanitize=all)
target_link_options(kardello_fault_shim PRIVATE -fno-sanitize=all)

add_test(NAME fault.every_file_operation
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/fault/fault_test.sh
                 $<TARGET_FILE:kardello_fault_driver> $<TARGET_FILE:kardello_fault_shim>
                 ${PROJECT_SOURCE_DIR}/examples/demo)
set_tests_properties(fault.every_file_operation PROPERTIES TIMEOUT 900)
