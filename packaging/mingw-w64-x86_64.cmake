# Cross-compiling for 64-bit Windows with Debian's mingw-w64, in its posix
# thread model (std::thread and std::mutex, which Qt needs). Used for Qt
# itself and, through Qt's own toolchain file, for the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# Windows 10 and 11.
set(CMAKE_SYSTEM_VERSION 10.0)

set(GLYPHWISE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GLYPHWISE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GLYPHWISE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${GLYPHWISE_MINGW}-windres)

# Programs run on this machine; headers, libraries and packages come from
# the Windows side only.
set(CMAKE_FIND_ROOT_PATH /usr/${GLYPHWISE_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No link time in the executables, so the same source gives the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")

# Nor the folders it was built in: the file names that Qt's warnings and
# assertions carry name the source and build folders from their tops, so
# where the clone, the build or a Qt's source lies changes no byte.
set(CMAKE_C_FLAGS_INIT
    "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=src -ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT}")
