# The layers (platform, support, programs, device) see one another only through include roots made
# here in the build tree. Every root holds links to just the folders its layer may include, so a
# program that names a device header, a platform internal or another program's header finds no such
# file and fails to build. The device, the tests, the benchmarks and the fuzz targets see the whole
# source tree.
set(TRAVONA_LAYER_DIR ${CMAKE_BINARY_DIR}/layers)
# Links left by an earlier configure (a header since withdrawn from the platform's API) go first.
file(REMOVE_RECURSE ${TRAVONA_LAYER_DIR})

# Links `root`/`name` to the source folder or file `target`.
function(travona_layer_link root name target)
  get_filename_component(parent ${root}/${name} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${target} ${root}/${name} SYMBOLIC)
endfunction()

# The platform's own code sees all of the platform and nothing above it.
set(TRAVONA_PLATFORM_ROOT ${TRAVONA_LAYER_DIR}/platform)
travona_layer_link(${TRAVONA_PLATFORM_ROOT} platform ${CMAKE_SOURCE_DIR}/platform)
# The platform's API as the programs see it: the headers each platform library publishes.
set(TRAVONA_API_ROOT ${TRAVONA_LAYER_DIR}/api)
file(MAKE_DIRECTORY ${TRAVONA_API_ROOT})

# travona_platform_library(NAME FOLDER [PUBLIC_HEADERS h... | ALL_HEADERS_PUBLIC] [DEPENDS t...]
#                          [PRIVATE_DEPENDS t...])
# One platform folder as one library. Its sources are globbed, so a new file needs no edit here; a
# header becomes part of the API only when listed (an internal one is the default).
function(travona_platform_library name folder)
  cmake_parse_arguments(arg "ALL_HEADERS_PUBLIC" "" "PUBLIC_HEADERS;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/platform/${folder})
  set_property(GLOBAL APPEND PROPERTY TRAVONA_PLATFORM_FOLDERS ${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PRIVATE ${TRAVONA_PLATFORM_ROOT})
    target_include_directories(${name} INTERFACE ${TRAVONA_API_ROOT})
    target_link_libraries(${name} PUBLIC ${arg_DEPENDS} PRIVATE ${arg_PRIVATE_DEPENDS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${TRAVONA_API_ROOT})
    target_link_libraries(${name} INTERFACE ${arg_DEPENDS})
  endif()
  if(arg_ALL_HEADERS_PUBLIC)
    travona_layer_link(${TRAVONA_API_ROOT} platform/${folder} ${dir})
  else()
    foreach(header ${arg_PUBLIC_HEADERS})
      if(NOT EXISTS ${dir}/${header})
        message(FATAL_ERROR "platform/${folder} publishes ${header}, which it does not hold")
      endif()
      travona_layer_link(${TRAVONA_API_ROOT} platform/${folder}/${header} ${dir}/${header})
    endforeach()
  endif()
endfunction()

# Stops the configure when a platform folder holds sources that no library builds (a new folder
# wants its own travona_platform_library line, with the libraries it calls).
function(travona_check_platform_folders)
  get_property(claimed GLOBAL PROPERTY TRAVONA_PLATFORM_FOLDERS)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/platform ${CMAKE_SOURCE_DIR}/platform/*.cpp)
  foreach(source ${sources})
    get_filename_component(folder ${source} DIRECTORY)
    if(NOT folder IN_LIST claimed)
      message(FATAL_ERROR "platform/${folder} holds sources but no library: add it to platform/CMakeLists.txt")
    endif()
  endforeach()
endfunction()

# The suite's own layers: shared contracts, the support library, and each program.
set(TRAVONA_SHARED_ROOT ${TRAVONA_LAYER_DIR}/shared)
travona_layer_link(${TRAVONA_SHARED_ROOT} shared ${CMAKE_SOURCE_DIR}/shared)
set(TRAVONA_SUPPORT_ROOT ${TRAVONA_LAYER_DIR}/support)
travona_layer_link(${TRAVONA_SUPPORT_ROOT} support ${CMAKE_SOURCE_DIR}/support)

# Gives `target` the include scope of the program in folder `prog`: its own folder, the shared
# contracts, the support library and the platform's API. The layering probes use it too, so what
# they show holds for every program.
function(travona_program_scope target prog)
  set(root ${TRAVONA_LAYER_DIR}/programs/${prog})
  if(NOT EXISTS ${root}/${prog})
    travona_layer_link(${root} ${prog} ${CMAKE_SOURCE_DIR}/${prog})
  endif()
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC travona_support travona_shared travona_platform)
endfunction()
