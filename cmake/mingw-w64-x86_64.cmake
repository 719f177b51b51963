# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the -posix thread model, which
# std::thread and Qt need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QX580_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QX580_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QX580_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QX580_MINGW_TRIPLET}-windres)

# Libraries and headers from the MinGW sysroot and the cross-built caches (passed in
# CMAKE_PREFIX_PATH), programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QX580_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The cross-built Qt and GoogleTest live outside the sysroot; they are searched as further roots.
if(QX580_WINDOWS_ROOTS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${QX580_WINDOWS_ROOTS})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QX580_WINDOWS_ROOTS)

# ctest and the test discovery run the Windows programs under Wine.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine-run)
endif()
