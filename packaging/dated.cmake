# Read by CPack before it makes each package (CPACK_PROJECT_CONFIG_FILE, set
# in CMakeLists.txt): the package's date, SOURCE_DATE_EPOCH, as it stands
# now or else as CMake configured it (CPACK_EXERCISES_EPOCH). The archive
# generators and the Debian one date every member with it, and MinGW's
# strip, which CPack runs as it stages the files, stamps it in a Windows
# program in place of the time it runs.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_EXERCISES_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_EXERCISES_EPOCH})
endif()
