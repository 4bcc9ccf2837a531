# Where calc16 goes when installed, by the GNU conventions, and its Debian
# packages: calc16 (terminal and stream) and calc16-window.
include(GNUInstallDirs)

set(CALC16_MAINTAINER "calc16 maintainers <maintainers@calc16.invalid>"
    CACHE STRING "The packages' Maintainer field")

# Compressed without a timestamp, so the packages come out the same each time.
function(calc16_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
calc16_gzip(${PROJECT_SOURCE_DIR}/share/calc16.1 ${PROJECT_BINARY_DIR}/calc16.1.gz)
calc16_gzip(${PROJECT_SOURCE_DIR}/share/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_target(calc16_documents ALL
  DEPENDS ${PROJECT_BINARY_DIR}/calc16.1.gz ${PROJECT_BINARY_DIR}/changelog.gz)
# calc16-window(1) is the same page.
file(CREATE_LINK calc16.1.gz ${PROJECT_BINARY_DIR}/calc16-window.1.gz SYMBOLIC)

install(TARGETS calc16 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT calc16)
install(FILES ${PROJECT_BINARY_DIR}/calc16.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT calc16)
install(FILES share/calc16.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT calc16)
install(FILES share/calc16.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT calc16)

set(packages calc16)
if(TARGET calc16-window)
  list(APPEND packages calc16-window)
  install(TARGETS calc16-window RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT calc16-window)
  install(FILES ${PROJECT_BINARY_DIR}/calc16-window.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT calc16-window)
  install(FILES share/calc16-window.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
          COMPONENT calc16-window)
endif()
foreach(package IN LISTS packages)
  install(FILES share/copyright ${PROJECT_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${package})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME calc16)
set(CPACK_PACKAGE_VENDOR "the calc16 developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${packages})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CALC16_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack_checks.cmake")
set(CPACK_DEBIAN_CALC16_PACKAGE_NAME calc16)
# CPack indents the lines after the first itself.
set(CPACK_DEBIAN_CALC16_DESCRIPTION "whole-number calculator in 16-bit signed arithmetic
calc16 asks for two whole numbers and an operation, cycle after cycle, and
shows the result in 16-bit two's complement arithmetic. Numbers are entered
in decimal or in hexadecimal with a dollar sign. It runs at a terminal or
from a script, and reports a bad entry with a numbered run-time error.")
set(CPACK_DEBIAN_CALC16-WINDOW_PACKAGE_NAME calc16-window)
set(CPACK_DEBIAN_CALC16-WINDOW_PACKAGE_DEPENDS "calc16 (= ${PROJECT_VERSION})")
# Qt's own Wayland plugin: without it a Wayland desktop runs the window
# through XWayland.
set(CPACK_DEBIAN_CALC16-WINDOW_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_CALC16-WINDOW_DESCRIPTION "whole-number calculator in 16-bit arithmetic, desktop window
calc16-window is the calc16 calculator in a console window of its own: an
80 by 25 character screen with its own break keys, an inactive state after
the dialogue ends, and a message box for run-time errors.")
include(CPack)
