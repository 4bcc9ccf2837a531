# Read by cpack as it starts. Without dpkg-shlibdeps, cpack would write
# packages that name none of the libraries they need, with no more than a
# warning: `apt install` would then not bring Qt.
find_program(CALC16_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT CALC16_DPKG_SHLIBDEPS)
  message(FATAL_ERROR "dpkg-shlibdeps is missing, so the packages would name none of the "
                      "libraries they need; install dpkg-dev (bash tools/install-deps)")
endif()
