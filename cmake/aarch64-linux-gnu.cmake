# Cross build for arm64 with Debian's aarch64 cross compiler and its multiarch :arm64 libraries,
# run under qemu-user (scripts/cross_check; scripts/bootstrap --cross installs what it needs).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /usr/aarch64-linux-gnu)

# Libraries and headers from the :arm64 packages (multiarch folders under /usr) and the
# cross compiler's own; programs (pkg-config, the code generators) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# SDL and FFmpeg are opened at run time: their headers come unpacked from the arm64 -dev packages
# (scripts/bootstrap --cross), not installed with everything those depend on.
if(DEFINED ENV{RAGSHOT_SOURCE_CACHE})
  set(ragshot_cross_headers "$ENV{RAGSHOT_SOURCE_CACHE}/arm64-headers")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(ragshot_cross_headers "$ENV{XDG_CACHE_HOME}/ragshot/sources/arm64-headers")
else()
  set(ragshot_cross_headers "$ENV{HOME}/.cache/ragshot/sources/arm64-headers")
endif()
# Their multiarch headers (SDL's _real_SDL_config.h, FFmpeg's avconfig.h) sit in the
# architecture's own folder, which their pkg-config files leave to the compiler's default path.
set(CMAKE_C_FLAGS_INIT "-isystem ${ragshot_cross_headers}/usr/include/aarch64-linux-gnu")
set(CMAKE_CXX_FLAGS_INIT "-isystem ${ragshot_cross_headers}/usr/include/aarch64-linux-gnu")
set(ENV{PKG_CONFIG_LIBDIR}
  "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig:${ragshot_cross_headers}/usr/lib/aarch64-linux-gnu/pkgconfig")
