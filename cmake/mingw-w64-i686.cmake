# Cross-builds the programs for 32-bit Windows with MinGW-w64 (Debian package
# g++-mingw-w64-i686); Wine runs them with wine32 (wine32:i386):
#   cmake -S . -B build-windows-x86 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
set(MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
