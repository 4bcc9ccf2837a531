# calc16 as WebAssembly for a web page: the core, the console pieces the
# screen consoles share, and the page's console; written out with the
# page's own files as one static folder, CALC16_WEB_SITE.
set(CALC16_WEB_SITE "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the static web page is written")

add_executable(calc16-web
  calculator/web_main.cpp
  console/cp1252.cpp
  console/keyboard_line.cpp
  console/line_editor.cpp
  console/screen.cpp
  console/screen_memory.cpp
  console/web/program_url.cpp
  console/web/start_web_task.cpp
  console/web/web_console.cpp
)
target_link_libraries(calc16-web PRIVATE calc16_core)
set_target_properties(calc16-web PROPERTIES
  OUTPUT_NAME calc16
  RUNTIME_OUTPUT_DIRECTORY "${CALC16_WEB_SITE}")
target_link_options(calc16-web PRIVATE
  -sASYNCIFY           # the console waits for the page's events without blocking it
  -sMODULARIZE=1 -sEXPORT_NAME=createCalc16  # one instance a run: "Run again" makes another
  -sEXIT_RUNTIME=1     # the exit code reaches the page
  -sASYNCIFY_STACK_SIZE=16384 -sENVIRONMENT=web -sFILESYSTEM=0 -sINITIAL_MEMORY=2MB -sTOTAL_STACK=256KB)

# The page's own files beside the program.
set(page_files web/index.html web/calc16.css web/console.js share/calc16.svg)
foreach(file ${page_files})
  get_filename_component(name ${file} NAME)
  add_custom_command(TARGET calc16-web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/${file} ${CALC16_WEB_SITE}/${name})
endforeach()

include(CTest)
if(BUILD_TESTING)
  find_program(NODE node REQUIRED)
  find_program(CHROMIUM NAMES chromium chromium-browser REQUIRED)
  add_test(NAME WebPageInChromium
           COMMAND ${NODE} ${PROJECT_SOURCE_DIR}/tests/web/browser_test.mjs ${CALC16_WEB_SITE}
                   ${CHROMIUM} ${PROJECT_SOURCE_DIR}/tests/web)
  set_tests_properties(WebPageInChromium PROPERTIES TIMEOUT 120)
endif()
