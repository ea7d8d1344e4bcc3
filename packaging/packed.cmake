# Run by CPack once it has made a package, the file CPACK_PACKAGE_FILES
# names (CPACK_POST_BUILD_SCRIPTS, set in CMakeLists.txt), dated by
# dated.cmake and with its files' modes set by staged.cmake. CPack 3.25
# still leaves in it what varies from one build to another: in a zip and a
# tarball the builder's user and group, and the members in the order the
# file system lists the staged files (on ext4 an order of each file
# system's own); in a Debian package the modes of its own three members, as
# the umask made them. So a zip and a .deb go through Debian's
# strip-nondeterminism (the members in name order, no owner, the date,
# modes 644 or 755), and the source tarball is packed again from the staged
# files by GNU tar (name order, owned by root, the date) and gzip -n (no
# name or time). Where a tool is missing, the package is left as CPack made
# it, with a warning.
find_program(STRIP_NONDETERMINISM strip-nondeterminism)
find_program(TAR_PROGRAM tar)
find_program(GZIP_PROGRAM gzip)
set(epoch "$ENV{SOURCE_DATE_EPOCH}")

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  if(name MATCHES "\\.(deb|zip)$")
    if(NOT STRIP_NONDETERMINISM OR NOT epoch)
      message(WARNING "${name} is left as CPack made it, different from one build to another: "
                      "it needs strip-nondeterminism (Debian package strip-nondeterminism) and SOURCE_DATE_EPOCH")
      continue()
    endif()
    # (a .deb is an ar archive, whose normalizer is off unless asked for)
    if(CMAKE_MATCH_1 STREQUAL "deb")
      set(type --type ar --normalizers +ar)
    else()
      set(type --type zip)
    endif()
    # (a zip stores its members' dates in local time)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0
                            ${STRIP_NONDETERMINISM} ${type} --timestamp ${epoch} ${package}
                    RESULT_VARIABLE failed)
  elseif(name MATCHES "\\.tar\\.gz$")
    set(gnu_tar)
    if(TAR_PROGRAM)
      execute_process(COMMAND ${TAR_PROGRAM} --version OUTPUT_VARIABLE gnu_tar ERROR_QUIET)
    endif()
    if(NOT gnu_tar MATCHES "GNU tar" OR NOT GZIP_PROGRAM OR NOT epoch)
      message(WARNING "${name} is left as CPack made it, different from one build to another: "
                      "it needs GNU tar, gzip and SOURCE_DATE_EPOCH")
      continue()
    endif()
    get_filename_component(top ${CPACK_TEMPORARY_DIRECTORY} NAME)
    get_filename_component(staging ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
                            ${TAR_PROGRAM} --create --file=- --directory=${staging} --sort=name --format=gnu
                            --owner=0 --group=0 --numeric-owner --mtime=@${epoch} ${top}
                    COMMAND ${GZIP_PROGRAM} -9n
                    OUTPUT_FILE ${package}.new RESULTS_VARIABLE results)
    set(failed 0)
    if(NOT results STREQUAL "0;0")
      set(failed 1)
    else()
      file(RENAME ${package}.new ${package})
    endif()
  else()
    continue()
  endif()
  if(failed)
    message(FATAL_ERROR "${package} could not be made the same from one build to another")
  endif()
endforeach()
