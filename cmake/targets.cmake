# The kinds of target that the project has.

# Everything that ships is built straight into this folder, in the layout of build/dist.
set(KW_STAGE ${PROJECT_BINARY_DIR}/stage)

# kw_publish(<target> <path below src>...)
# Lets the users of a target include these folders or headers and nothing else of src, so that an include which
# goes against the dependency rule does not compile.
function(kw_publish target)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  foreach(path IN LISTS ARGN)
    cmake_path(GET path PARENT_PATH parent)
    file(MAKE_DIRECTORY ${root}/${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# kw_library(<target> [EXCEPT <file>...] [USES <library>...])
# A static library of every .cpp file in and below the current folder.
function(kw_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCEPT;USES")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
  list(REMOVE_ITEM sources ${arg_EXCEPT})
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC ${arg_USES})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  kw_publish(${target} ${folder})
endfunction()

# kw_place(<target> <absolute path>)
# Gives a program or DLL its exact file name and folder.
function(kw_place target path)
  cmake_path(GET path PARENT_PATH folder)
  cmake_path(GET path STEM name)
  cmake_path(GET path EXTENSION extension)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${name} SUFFIX ${extension}
    RUNTIME_OUTPUT_DIRECTORY ${folder} LIBRARY_OUTPUT_DIRECTORY ${folder})
endfunction()

# kw_ship(<target> <path in dist>)
function(kw_ship target path)
  kw_place(${target} ${KW_STAGE}/${path})
  kw_install(${path})
endfunction()

# kw_install(<path in dist>)
# Marks a file that the build puts into KW_STAGE as a deliverable.
function(kw_install path)
  cmake_path(GET path PARENT_PATH folder)
  install(FILES ${KW_STAGE}/${path} DESTINATION ${folder})
  set_property(GLOBAL APPEND PROPERTY KW_DELIVERABLES ${path})
endfunction()

# kw_ship_again(<target> <file or folder in dist> <its second place in dist>)
# Ships a copy of those deliverables that are known at the time of the call.
function(kw_ship_again target from to)
  get_property(paths GLOBAL PROPERTY KW_DELIVERABLES)
  list(FILTER paths INCLUDE REGEX "^${from}(/|$)")
  foreach(path IN LISTS paths)
    string(REPLACE ${from} ${to} copy ${path})
    add_custom_command(OUTPUT ${KW_STAGE}/${copy} DEPENDS ${KW_STAGE}/${path}
      COMMAND ${CMAKE_COMMAND} -E copy ${KW_STAGE}/${path} ${KW_STAGE}/${copy} VERBATIM)
    list(APPEND outputs ${KW_STAGE}/${copy})
    kw_install(${copy})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

# kw_text_files(<target> FROM <folder> TO <folder> [SHIP])
# Converts every file below FROM from UTF-8 to what Japanese Windows reads: code page 932 with CR LF.
function(kw_text_files target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SHIP" "FROM;TO" "")
  cmake_path(ABSOLUTE_PATH arg_FROM)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${arg_FROM} ${arg_FROM}/*)
  foreach(file IN LISTS files)
    add_custom_command(OUTPUT ${arg_TO}/${file} DEPENDS ${arg_FROM}/${file} ${PROJECT_SOURCE_DIR}/tools/to-ansi
      COMMAND ${PROJECT_SOURCE_DIR}/tools/to-ansi ${arg_FROM}/${file} ${arg_TO}/${file} VERBATIM)
    list(APPEND outputs ${arg_TO}/${file})
    if(arg_SHIP)
      file(RELATIVE_PATH path ${KW_STAGE} ${arg_TO}/${file})
      kw_install(${path})
    endif()
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

# kw_artwork(<target> <resource script> [<header that it includes>...])
# Draws the pictures of tools/draw-art where the target's resource script finds them.
function(kw_artwork target script)
  set(art ${CMAKE_CURRENT_BINARY_DIR}/art)
  add_custom_command(OUTPUT ${art}/wizard.ico COMMAND ${PROJECT_SOURCE_DIR}/tools/draw-art ${art}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/draw-art VERBATIM)
  target_include_directories(${target} PRIVATE ${art})
  set_property(SOURCE ${script} PROPERTY OBJECT_DEPENDS ${art}/wizard.ico ${ARGN})
endfunction()

# kw_version_resource(<target> <description>)
# Call it after the target has got its file name.
function(kw_version_resource target description)
  get_target_property(name ${target} OUTPUT_NAME)
  get_target_property(extension ${target} SUFFIX)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(file_type VFT_APP)
  else()
    set(file_type VFT_DLL)
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${target}_version.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
endfunction()

# kw_manifest(<target> <asInvoker | requireAdministrator>)
function(kw_manifest target level)
  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/manifest.xml.in ${manifest} @ONLY)
  file(CONFIGURE OUTPUT ${target}_manifest.rc CONTENT "#include <winuser.rh>\n1 RT_MANIFEST \"${manifest}\"\n")
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_manifest.rc PROPERTIES OBJECT_DEPENDS ${manifest})
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_manifest.rc)
endfunction()
