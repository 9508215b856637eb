# Cross-compiles with MinGW-w64. KW_ARCH is i686 or x86_64.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KW_ARCH)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${KW_ARCH})

# The posix thread model would link winpthreads, which needs newer systems than ours.
set(CMAKE_CXX_COMPILER ${KW_ARCH}-w64-mingw32-g++-win32)
set(CMAKE_RC_COMPILER ${KW_ARCH}-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KW_ARCH}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
