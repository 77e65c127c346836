# cmake --install: the commands, their man pages (built from docs/man/*.scd with scdoc), their
# bash completion and the manual; cpack -G DEB: a Debian package of the same.
include(GNUInstallDirs)

install(TARGETS ${KARDELLO_COMMANDS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES docs/manual.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Bash completion, one file a command, each written by the command from its own table of options.
set(completions)
foreach(command ${KARDELLO_COMMANDS})
  set(completion ${CMAKE_CURRENT_BINARY_DIR}/completion/${command})
  add_custom_command(OUTPUT ${completion}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/completion
    COMMAND sh -c [["$1" --bash-completion > "$2.new" && mv "$2.new" "$2"]] sh
            $<TARGET_FILE:${command}> ${completion}
    DEPENDS ${command}
    VERBATIM
    COMMENT "Writing the bash completion of ${command}")
  list(APPEND completions ${completion})
endforeach()
add_custom_target(completions ALL DEPENDS ${completions})
install(FILES ${completions} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

option(KARDELLO_MAN "Build the man pages (needs scdoc)" ON)
if(KARDELLO_MAN)
  find_program(SCDOC scdoc REQUIRED)
  set(man_pages)
  foreach(command ${KARDELLO_COMMANDS})
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/docs/man/${command}.1.scd)
    set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${command}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
      COMMAND sh -c [["$1" < "$2" | gzip -9n > "$3"]] sh ${SCDOC} ${source} ${page}
      DEPENDS ${source}
      VERBATIM
      COMMENT "Building the man page of ${command}")
    list(APPEND man_pages ${page})
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME kardello)
set(CPACK_PACKAGE_VENDOR "Kardello")
set(CPACK_PACKAGE_CONTACT "Kardello developers <kardello@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personal address book for the terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "An address book of up to 500 names, shown as the pages of a book on an 80 x 25 colour
terminal screen and driven by the keyboard; prints labels, lists and letters; imports and
exports vCard and CSV files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the commands link, as dpkg-shlibdeps finds them, and ICU, which the code page
# opens only for a name in another script, where dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(REGEX MATCH "^[0-9]+" icu_major "${ICU_icu-uc_VERSION}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libicu${icu_major}")
set(CPACK_STRIP_FILES ON)
include(CPack)
