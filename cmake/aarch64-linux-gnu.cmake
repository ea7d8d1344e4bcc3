# Cross-builds the programs for AArch64 Linux (Debian package
# g++-aarch64-linux-gnu), tested under qemu-user (linux-cross.cmake):
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(LINUX_ARCH aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
