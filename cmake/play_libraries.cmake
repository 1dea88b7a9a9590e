# The libraries whose floats decide play: Bullet (the physics) and Recast/Detour (the navigation).
#
# By default they are compiled here from Debian's source packages (cmake/play_libraries.lock,
# fetched into the source cache by scripts/bootstrap) with the game's float rules: no fused
# multiply-adds, no fast math, and Bullet's float atan2, atan, asin, acos and tan calls taken to
# platform/math/portable_math.h. A run then repeats bit for bit on x86-64 and arm64.
# RAGSHOT_SYSTEM_PLAY_LIBS=ON links the installed packages instead: a quicker build, the same
# play on the machine it was built for, but not the same as on another CPU (Debian's arm64 Bullet
# fuses multiply-adds) and not the stored golden figures of the tests.
#
# Defines the targets ragshot::bullet and ragshot::recast.

# The game's own float functions, the same on every CPU; Bullet's calls are taken to them too.
add_library(ragshot_portable_math STATIC "${CMAKE_SOURCE_DIR}/src/platform/math/portable_math.cpp")
target_include_directories(ragshot_portable_math PUBLIC "${CMAKE_SOURCE_DIR}/src")

option(RAGSHOT_SYSTEM_PLAY_LIBS
  "Link the system's Bullet and Recast/Detour: quicker, but play differs between CPUs" OFF)

if(RAGSHOT_SYSTEM_PLAY_LIBS)
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
  add_library(ragshot::bullet ALIAS PkgConfig::BULLET)
  find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
  find_library(RECAST_LIBRARY Recast REQUIRED)
  find_library(DETOUR_LIBRARY Detour REQUIRED)
  add_library(ragshot_recast INTERFACE)
  target_include_directories(ragshot_recast SYSTEM INTERFACE "${RECAST_INCLUDE_DIR}")
  target_link_libraries(ragshot_recast INTERFACE "${RECAST_LIBRARY}" "${DETOUR_LIBRARY}")
  add_library(ragshot::recast ALIAS ragshot_recast)
  return()
endif()

if(DEFINED ENV{RAGSHOT_SOURCE_CACHE})
  set(default_cache "$ENV{RAGSHOT_SOURCE_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(default_cache "$ENV{XDG_CACHE_HOME}/ragshot/sources")
else()
  set(default_cache "$ENV{HOME}/.cache/ragshot/sources")
endif()
set(RAGSHOT_SOURCE_CACHE "${default_cache}" CACHE PATH
  "Where scripts/bootstrap keeps the source packages of cmake/play_libraries.lock")

# Every file is checked against its pinned checksum before anything of it is built.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/play_libraries.lock" lock_lines REGEX "^[a-z]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_LIST_DIR}/play_libraries.lock")
foreach(line IN LISTS lock_lines)
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 package)
  list(GET fields 1 version)
  list(GET fields 2 file)
  list(GET fields 3 sum)
  set(path "${RAGSHOT_SOURCE_CACHE}/${file}")
  set(dir "${RAGSHOT_SOURCE_CACHE}/${package}-${version}")
  if(NOT EXISTS "${path}" OR NOT EXISTS "${dir}/.unpacked")
    message(FATAL_ERROR "The source of ${package} ${version} is not in ${RAGSHOT_SOURCE_CACHE}: "
      "run scripts/bootstrap, or configure with -DRAGSHOT_SYSTEM_PLAY_LIBS=ON for a quick build "
      "whose play is not the same on other CPUs.")
  endif()
  file(SHA256 "${path}" actual)
  if(NOT actual STREQUAL sum)
    message(FATAL_ERROR "${path} has SHA-256 ${actual}, not the ${sum} of "
      "cmake/play_libraries.lock: delete it and run scripts/bootstrap again.")
  endif()
  string(MAKE_C_IDENTIFIER "${package}" id)
  set(play_source_${id} "${dir}")
endforeach()

# Their own warnings are theirs: not held to the game's -Werror.
set(play_library_options -w -fno-fast-math)
# Nor is their inside the sanitizers' business, as it was not while they came as system
# libraries: the build stops at the first report, and one inside them is not the game's to fix.
if(RAGSHOT_SANITIZE)
  list(APPEND play_library_options -fno-sanitize=all)
endif()

# Bullet's sources one by one, as Debian's build compiles them (the list is that of its *All.cpp
# batches): built in those batches, Bullet plays differently (a fallen rag doll that did not come
# to rest in the tests).
set(bullet_src "${play_source_bullet}/src")
set(bullet_sources)
foreach(batch btLinearMathAll btBulletCollisionAll btBulletDynamicsAll)
  file(STRINGS "${bullet_src}/${batch}.cpp" includes REGEX "^#include \"")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" file "${include}")
    list(APPEND bullet_sources "${bullet_src}/${file}")
  endforeach()
endforeach()
# Parts the game does not use: articulated bodies, the MLCP solvers, vehicles, the character
# controller and GIMPACT's moving triangle meshes (a quarter of the files, left out for time).
list(FILTER bullet_sources EXCLUDE REGEX "/(Featherstone|MLCPSolvers|Vehicle|Character|Gimpact)/")
add_library(ragshot_bullet STATIC ${bullet_sources})
set_target_properties(ragshot_bullet PROPERTIES UNITY_BUILD OFF POSITION_INDEPENDENT_CODE ON)
target_compile_options(ragshot_bullet PRIVATE ${play_library_options})
target_include_directories(ragshot_bullet SYSTEM PUBLIC "${bullet_src}")
# Bullet's inline btAtan2 and its kin, here and in every file that includes its headers, call the
# functions of portable_math.h. The header is included first so that the C library's own
# declarations are read before the names are taken over.
target_compile_options(ragshot_bullet PUBLIC
  "SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/math/bullet_portable_math.h")
target_link_libraries(ragshot_bullet PUBLIC ragshot_portable_math)
add_library(ragshot::bullet ALIAS ragshot_bullet)

# Recast/Detour keep their installed include spelling, <recastnavigation/Recast.h>.
set(recast_src "${play_source_recastnavigation}")
set(recast_include "${CMAKE_BINARY_DIR}/play_libraries/include")
file(GLOB recast_headers "${recast_src}/Recast/Include/*.h" "${recast_src}/Detour/Include/*.h")
file(COPY ${recast_headers} DESTINATION "${recast_include}/recastnavigation")
file(GLOB recast_sources "${recast_src}/Recast/Source/*.cpp" "${recast_src}/Detour/Source/*.cpp")
add_library(ragshot_recast STATIC ${recast_sources})
set_target_properties(ragshot_recast PROPERTIES UNITY_BUILD OFF POSITION_INDEPENDENT_CODE ON)
target_compile_options(ragshot_recast PRIVATE ${play_library_options})
target_include_directories(ragshot_recast PRIVATE "${recast_src}/Recast/Include"
  "${recast_src}/Detour/Include")
target_include_directories(ragshot_recast SYSTEM PUBLIC "${recast_include}")
add_library(ragshot::recast ALIAS ragshot_recast)
