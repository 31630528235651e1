# Cross-compiles for 64-bit ARM Linux with Debian's cross toolchain and the arm64 (multiarch)
# builds of the dependencies; tests run under user-mode emulation. Used by tools/cross-test.sh:
#   cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triple aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)
set(CMAKE_STRIP ${triple}-strip CACHE FILEPATH "")

# Debian's multiarch layout: arm64 libraries in /usr/lib/aarch64-linux-gnu, headers shared in
# /usr/include (architecture-specific ones under /usr/include/aarch64-linux-gnu).
set(CMAKE_LIBRARY_ARCHITECTURE ${triple})
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config must answer for arm64, not for the build machine.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${triple}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_EXECUTABLE /usr/bin/${triple}-pkg-config CACHE FILEPATH "")

# CTest (and gtest_discover_tests) run the test programs through the emulator. Its library root
# is the machine's own: the arm64 loader and C library of the multiarch packages, the ones the
# arm64 builds of the dependencies were built against. (The cross toolchain's copy under
# /usr/aarch64-linux-gnu, mixed with those, leaves a program that starts a thread hanging.)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64;-L;/)
