# calc16 as WebAssembly for a web page: the core, what the screen consoles
# share, and the page's console; written out with the
# page's own files as one static folder, CALC16_WEB_SITE.
set(CALC16_WEB_SITE "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the static web page is written")

add_library(calc16_web STATIC
  console/web/program_url.cpp
  console/web/start_web_task.cpp
  console/web/web_console.cpp
)
target_link_libraries(calc16_web PUBLIC calc16_screen calc16_calculator)

# A page in `site`: the program, its screen memory from `screen_memory`,
# and the page's own files beside it.
function(calc16_web_page target site screen_memory)
  add_executable(${target} programs/web_main.cpp ${screen_memory})
  target_link_libraries(${target} PRIVATE calc16_web)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME calc16 RUNTIME_OUTPUT_DIRECTORY "${site}")
  target_link_options(${target} PRIVATE
    -sASYNCIFY           # the console waits for the page's events without blocking it
    -sMODULARIZE=1 -sEXPORT_NAME=createCalc16  # one instance a run: "Run again" makes another
    -sEXIT_RUNTIME=1     # the exit code reaches the page
    -sALLOW_MEMORY_GROWTH=1  # a paste takes up to 1 MiB, twice while it is added to what waits
    -sSINGLE_FILE=1      # the module inside calc16.js: the page runs opened from the file system too
    # Compiled while the page's script runs, so that the screen has the focus
    # before the page has loaded: a screen reader then starts in the screen,
    # not reading the page from its top with the keys as its own.
    -sWASM_ASYNC_COMPILATION=0
    -sASYNCIFY_STACK_SIZE=16384 -sENVIRONMENT=web -sFILESYSTEM=0 -sINITIAL_MEMORY=2MB -sTOTAL_STACK=256KB)
  # Copied whenever they change, not only when the program is linked again.
  set(copies)
  foreach(file web/index.html web/calc16.css web/console.js share/calc16.svg)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${site}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/${file} ${site}/${name}
      DEPENDS ${PROJECT_SOURCE_DIR}/${file})
    list(APPEND copies ${site}/${name})
  endforeach()
  add_custom_target(${target}-files ALL DEPENDS ${copies})
  add_dependencies(${target} ${target}-files)
endfunction()

calc16_web_page(calc16-web "${CALC16_WEB_SITE}" console/screen/screen_memory.cpp)

include(CTest)
if(BUILD_TESTING)
  # The page again, with a screen allocation that fails: run-time error 203.
  calc16_web_page(calc16-web-no-screen-memory "${CMAKE_CURRENT_BINARY_DIR}/no-screen-memory"
                  tests/e2e/no_screen_memory.cpp)
  find_program(NODE node REQUIRED)
  find_program(CHROMIUM NAMES chromium chromium-browser REQUIRED)
  add_test(NAME WebPageInChromium
           COMMAND ${NODE} ${PROJECT_SOURCE_DIR}/tests/web/browser_test.mjs ${CALC16_WEB_SITE}
                   ${CHROMIUM} ${PROJECT_SOURCE_DIR}/tests/web ${CMAKE_CURRENT_BINARY_DIR}/no-screen-memory)
  # A temporary folder of its own, which it must leave empty.
  set(browser_tmp "${CMAKE_CURRENT_BINARY_DIR}/browser-test-tmp")
  file(MAKE_DIRECTORY "${browser_tmp}")
  set_tests_properties(WebPageInChromium PROPERTIES TIMEOUT 120 ENVIRONMENT "TMPDIR=${browser_tmp}")

  # The page as a person hears it through Orca, in Chromium on an X server
  # of its own; Orca runs once for each user.
  foreach(tool orca speech-dispatcher Xvfb xdotool matchbox-window-manager dbus-run-session)
    find_program(page_orca_${tool} ${tool} REQUIRED)
  endforeach()
  find_program(SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  add_test(NAME PageWithOrca
           COMMAND ${SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/tests/web/orca_test.py ${CALC16_WEB_SITE} ${CHROMIUM})
  set_tests_properties(PageWithOrca PROPERTIES RUN_SERIAL TRUE TIMEOUT 300)
endif()
