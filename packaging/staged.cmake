# Run by CPack once it has staged a package's files in
# CPACK_TEMPORARY_DIRECTORY, before it packs them (CPACK_PRE_BUILD_SCRIPTS,
# set in CMakeLists.txt), so that the package holds the same bytes however
# the checkout and the build went. The files' modes are made those that git
# and the install mean, whatever umask the checkout and the build had:
# rw-r--r--, and rwxr-xr-x for programs, scripts and folders.
if(CMAKE_HOST_UNIX)
  # X: execute for folders and for files that some user can execute
  execute_process(COMMAND chmod -R u=rwX,go=rX ${CPACK_TEMPORARY_DIRECTORY} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "The modes of the files staged in ${CPACK_TEMPORARY_DIRECTORY} cannot be set")
  endif()
endif()

# The NSIS generator writes the uninstaller's lines for the staged files and
# folders in the order the file system lists them (on ext4 an order of each
# file system's own), unless they are set: here, in name order, each folder
# after the folders and files in it.
if(CPACK_GENERATOR STREQUAL "NSIS")
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${CPACK_TEMPORARY_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY}/*)
  file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE ${CPACK_TEMPORARY_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY}/*)
  list(REMOVE_ITEM folders ${files})
  list(SORT files)
  list(SORT folders ORDER DESCENDING)
  set(CPACK_NSIS_DELETE_FILES)
  foreach(file IN LISTS files)
    string(REPLACE "/" "\\" file "${file}")
    string(APPEND CPACK_NSIS_DELETE_FILES "  Delete \"$INSTDIR\\${file}\"\n")
  endforeach()
  set(CPACK_NSIS_DELETE_DIRECTORIES)
  foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" folder "${folder}")
    string(APPEND CPACK_NSIS_DELETE_DIRECTORIES "  RMDir \"$INSTDIR\\${folder}\"\n")
  endforeach()
endif()
