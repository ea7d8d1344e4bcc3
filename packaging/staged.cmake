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
