# Every tests/e2e/*_test.sh drives the real program (in tmux) or a real service it prints to:
# bash SCRIPT KARDELLO KARDELLO_INIT SOURCE_DIR. Exit code 77: skipped, the machine cannot run it.
# The screens are checked as they show in a UTF-8 locale, whatever the locale of whoever runs the
# tests; locale_test.sh gives the program others. The screens they compare are golden files under
# e2e/golden/, read through screen_cells; E2E_UPDATE_GOLDEN=1 (scripts/test --update-golden)
# writes them anew.
add_executable(screen_cells ${CMAKE_CURRENT_SOURCE_DIR}/e2e/screen_cells.cpp)
kardello_warnings(screen_cells)
file(GLOB e2e_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/*_test.sh)
foreach(script ${e2e_scripts})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME e2e.${name}
           COMMAND bash ${script} $<TARGET_FILE:kardello> $<TARGET_FILE:kardello-init> ${PROJECT_SOURCE_DIR})
  set_tests_properties(e2e.${name} PROPERTIES LABELS e2e TIMEOUT 180 SKIP_RETURN_CODE 77
                       ENVIRONMENT "LC_ALL=C.UTF-8;E2E_SCREEN_CELLS=$<TARGET_FILE:screen_cells>")
endforeach()
