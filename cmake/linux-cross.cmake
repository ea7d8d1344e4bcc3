# Cross-builds the programs for Linux on the processor LINUX_ARCH, which
# aarch64-linux-gnu.cmake and s390x-linux-gnu.cmake set, with the Debian
# package g++-LINUX_ARCH-linux-gnu. Where qemu-user is installed it starts
# the built programs, with the target's C and C++ libraries from the cross
# toolchain, so the test suite can run them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${LINUX_ARCH})
set(CMAKE_C_COMPILER ${LINUX_ARCH}-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER ${LINUX_ARCH}-linux-gnu-g++)

# find headers and libraries only in the target's tree, programs only on the host
set(CMAKE_FIND_ROOT_PATH /usr/${LINUX_ARCH}-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(QEMU_PROGRAM NAMES qemu-${LINUX_ARCH} qemu-${LINUX_ARCH}-static)
if(QEMU_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_PROGRAM} -L /usr/${LINUX_ARCH}-linux-gnu)
endif()
