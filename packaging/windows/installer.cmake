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

# The helper changes PATH, answers the installer's questions about folders
# and carries out what a run decides; the installer runs it from its
# temporary plugins folder and never installs it. The uninstaller, which
# the install puts in its folder as Uninstall.exe, carries out the same
# decisions, with no console window.
add_executable(exercises_helper ${windows_packaging}/helper.cpp)
add_executable(exercises_uninstaller WIN32 ${windows_packaging}/uninstaller.cpp)
foreach(program exercises_helper exercises_uninstaller)
  target_link_libraries(${program} PRIVATE project_options ole32 uuid shell32)
  target_compile_features(${program} PRIVATE cxx_std_17)
  target_compile_definitions(${program} PRIVATE "PRODUCT_NAME=L\"${PROJECT_NAME}\""
                             "PRODUCT_VENDOR=L\"${CPACK_PACKAGE_VENDOR}\"" "PRODUCT_VERSION=L\"${PROJECT_VERSION}\"")
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${installer_dir})
  if(MINGW)
    target_compile_options(${program} PRIVATE -municode)
    target_link_options(${program} PRIVATE -municode -static -s)
  endif()
endforeach()
set(CPACK_EXERCISES_HELPER ${installer_dir}/exercises_helper.exe)
set(CPACK_EXERCISES_UNINSTALLER ${installer_dir}/exercises_uninstaller.exe)
