# Included by the top-level CMakeLists.txt, for Windows: beside the zip, an
# installer (NSIS; Debian package nsis) that puts the programs' folder on
# PATH and whose uninstaller takes it off again. It is the project's own
# script, installer.nsi, which CPack fills in and runs makensis on, a
# warning failing the build. CPack looks for its template, NSIS.template.in,
# in CMAKE_MODULE_PATH before its own, and finds the script there under
# that name.
set(x86_programs "ProgramFiles(x86)")
find_program(MAKENSIS_PROGRAM makensis PATHS "$ENV{ProgramFiles}/NSIS" "$ENV{${x86_programs}}/NSIS")
if(NOT MAKENSIS_PROGRAM)
  message(STATUS "No makensis: the Windows package is the zip alone")
  return()
endif()
set(windows_packaging ${CMAKE_CURRENT_LIST_DIR})
list(APPEND CPACK_GENERATOR NSIS)
set(installer_dir ${CMAKE_CURRENT_BINARY_DIR}/installer)
configure_file(${windows_packaging}/installer.nsi ${installer_dir}/NSIS.template.in COPYONLY)
list(PREPEND CMAKE_MODULE_PATH ${installer_dir})
set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS -WX)
# the exit statuses, which the script reads from here as it is built
set(CPACK_EXERCISES_STATUSES ${windows_packaging}/statuses.h)

# The helper changes PATH and answers the installer's questions about
# folders; the installer runs it from its temporary plugins folder and
# never installs it.
add_executable(exercises_helper ${windows_packaging}/helper.cpp)
target_link_libraries(exercises_helper PRIVATE project_options)
target_compile_features(exercises_helper PRIVATE cxx_std_17)
target_compile_definitions(exercises_helper PRIVATE "PRODUCT_NAME=L\"${PROJECT_NAME}\""
                           "PRODUCT_VENDOR=L\"${CPACK_PACKAGE_VENDOR}\"")
set_target_properties(exercises_helper PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${installer_dir})
if(MINGW)
  target_compile_options(exercises_helper PRIVATE -municode)
  target_link_options(exercises_helper PRIVATE -municode -static -s)
endif()
set(CPACK_EXERCISES_HELPER ${installer_dir}/exercises_helper.exe)
# the manual pages in the Start menu: a line of the script for each
if(GROFF_PROGRAM)
  list(TRANSFORM programs PREPEND "!insertmacro page " OUTPUT_VARIABLE page_lines)
  list(JOIN page_lines "\n  " CPACK_EXERCISES_PAGES)
endif()
