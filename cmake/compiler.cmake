set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

string(APPEND CMAKE_CXX_FLAGS
  " -Wall -Wextra -Wshadow -Wformat=2 -Wnon-virtual-dtor -Woverloaded-virtual -Werror"
  # Win32 records are initialised by their first members, and the rest is meant to be zero.
  " -Wno-missing-field-initializers")
set(CMAKE_CXX_FLAGS_CHECKED "-Og -D_GLIBCXX_ASSERTIONS -fsanitize=undefined -fsanitize-undefined-trap-on-error")
set(CMAKE_RC_FLAGS "-c 65001")

# The headers describe Windows XP; the import audit keeps the programs to what older systems export.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX WINVER=0x0501 _WIN32_WINNT=0x0501 _WIN32_IE=0x0501)
add_link_options(-static LINKER:--no-insert-timestamp $<$<CONFIG:MinSizeRel>:-s>)
