# `cmake --build <build> --target header_check` compiles every header of the libraries on its
# own: one generated translation unit per header, holding only its #include, built with the
# flags of the library that owns it. A header that leans on an include made before it (which
# a unity batch may happen to provide) fails here instead of in someone's unbatched build.
add_custom_target(header_check)

# ragshot_header_check(TARGET [FLAT] DIR...) checks the headers under each DIR with TARGET's
# flags; FLAT takes only the DIRs' own headers, not those of their sub-folders.
function(ragshot_header_check target)
  cmake_parse_arguments(PARSE_ARGV 1 check "FLAT" "" "")
  set(units)
  foreach(dir IN LISTS check_UNPARSED_ARGUMENTS)
    if(check_FLAT)
      file(GLOB headers CONFIGURE_DEPENDS "${dir}/*.h")
    else()
      file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${dir}/*.h")
    endif()
    foreach(header IN LISTS headers)
      file(RELATIVE_PATH name "${CMAKE_SOURCE_DIR}" "${header}")
      set(unit "${CMAKE_BINARY_DIR}/header_check/${name}.cpp")
      file(CONFIGURE OUTPUT "${unit}" CONTENT "#include \"${header}\"\n")
      list(APPEND units "${unit}")
    endforeach()
  endforeach()
  if(NOT units)
    return()
  endif()
  set(check ${target}_header_check)
  add_library(${check} OBJECT EXCLUDE_FROM_ALL ${units})
  set_target_properties(${check} PROPERTIES UNITY_BUILD OFF)
  # The library's own include folders and flags, its private ones too (a platform header may
  # include a library that the game never sees), and what its links bring.
  target_include_directories(${check} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${check} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  target_compile_options(${check} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS>)
  target_link_libraries(${check} PRIVATE ${target})
  add_dependencies(header_check ${check})
endfunction()
