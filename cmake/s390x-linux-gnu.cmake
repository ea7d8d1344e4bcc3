# Cross-builds the programs for s390x Linux (Debian package
# g++-s390x-linux-gnu), a big-endian processor with none of the vector
# tests: there the programs take the code paths of compilers without GCC's
# builtins. Tested under qemu-user (linux-cross.cmake):
#   cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake
set(LINUX_ARCH s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
