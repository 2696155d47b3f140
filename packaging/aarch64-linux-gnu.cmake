# Cross-compiling for 64-bit ARM Linux (Debian's arm64: Raspberry Pi 4 and
# 5, ARM laptops) with Debian's cross toolchain, against the arm64 Qt that
# Debian's multiarch installs beside this machine's own packages.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(GLYPHWISE_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${GLYPHWISE_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${GLYPHWISE_TRIPLET}-g++)
# The multiarch folders (/usr/lib/aarch64-linux-gnu, its cmake/ and
# include/) are where the arm64 packages live, under the one system root.
set(CMAKE_LIBRARY_ARCHITECTURE ${GLYPHWISE_TRIPLET})

# Programs run on this machine (moc, rcc and uic are this machine's Qt
# tools); headers, libraries and packages come from the arm64 side only.
# The root is / itself: Qt's CMake files name their libraries by full
# paths under /usr, which a root moved to a multiarch folder would miss.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
