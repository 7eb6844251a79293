# The seven programs live in their own top-level folders; each becomes one library that the device
# installs as a program image. A program's library takes every source in its folder and in the
# folder's subfolders, so new files and subfolders need no edit here; a folder with no sources yet
# gives no library. Each program builds in its own include scope (cmake/Layers.cmake).
set(TRAVONA_PROGRAMS lock tasks weather scheduler contactpicture profiles fingerscroll)
set(TRAVONA_PROGRAM_LIBS)
foreach(prog ${TRAVONA_PROGRAMS})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${prog}/*.cpp)
  if(srcs)
    add_library(travona_${prog} STATIC ${srcs})
    travona_program_scope(travona_${prog} ${prog})
    list(APPEND TRAVONA_PROGRAM_LIBS travona_${prog})
  endif()
endforeach()
