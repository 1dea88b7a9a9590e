# The Debian package of the game (scripts/package runs CPack on a build, then lintian).

# The maintainer named in the package and its changelog: a packager sets their own with
# -DRAGSHOT_PACKAGE_MAINTAINER="Name <mail>" (scripts/package: RAGSHOT_PACKAGE_MAINTAINER), or
# through DEBFULLNAME and DEBEMAIL as for other Debian packages.
set(ragshot_default_maintainer "Ragshot maintainers <maintainers@users.noreply.c-seed-4cdc69c7.example>")
if(DEFINED ENV{DEBEMAIL} AND DEFINED ENV{DEBFULLNAME})
  set(ragshot_default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(RAGSHOT_PACKAGE_MAINTAINER "${ragshot_default_maintainer}" CACHE STRING
  "The package's maintainer, as \"Name <mail>\"")
if(NOT RAGSHOT_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(FATAL_ERROR "RAGSHOT_PACKAGE_MAINTAINER '${RAGSHOT_PACKAGE_MAINTAINER}' is not \"Name <mail>\"")
endif()

# The files Debian wants beside the program: the copyright, the changelog and the manual page,
# the last two compressed as policy says (gzip -9n: no name or time stamp inside).
set(ragshot_doc "${CMAKE_BINARY_DIR}/package-doc")
configure_file("${CMAKE_SOURCE_DIR}/packaging/copyright.in" "${ragshot_doc}/copyright" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/packaging/changelog.in" "${ragshot_doc}/changelog" @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT "${ragshot_doc}/changelog.gz" "${ragshot_doc}/ragshot.6.gz"
  COMMAND "${GZIP}" -9nc "${ragshot_doc}/changelog" > "${ragshot_doc}/changelog.gz"
  COMMAND "${GZIP}" -9nc "${CMAKE_SOURCE_DIR}/packaging/ragshot.6" > "${ragshot_doc}/ragshot.6.gz"
  DEPENDS "${ragshot_doc}/changelog" "${CMAKE_SOURCE_DIR}/packaging/ragshot.6"
  COMMENT "Compressing the changelog and the manual page")
add_custom_target(ragshot_package_doc ALL DEPENDS "${ragshot_doc}/changelog.gz" "${ragshot_doc}/ragshot.6.gz")
install(FILES "${ragshot_doc}/copyright" "${ragshot_doc}/changelog.gz" DESTINATION share/doc/ragshot)
install(FILES "${ragshot_doc}/ragshot.6.gz" DESTINATION share/man/man6)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "ragshot")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${RAGSHOT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RAGSHOT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "human-cannonball arcade game")
# The long description under the summary (which CPack puts first), in lines of at most 80
# characters as Debian wants them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Aim the cannon, fire a rag-doll figure down the course, steer it in flight,
strike objects for money and buy upgrades of shot power and money bonus
between runs. Every level plays by touch or by keyboard and mouse, in
English, Russian, Japanese or Ukrainian.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The linked libraries come from dpkg-shlibdeps. SDL and FFmpeg are opened at run time, on first
# use, so dpkg-shlibdeps does not see them: they are named here by the majors built against (the
# names of their Debian packages), as are the fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(ragshot_runtime_packages "fonts-dejavu-core, fonts-ipafont-gothic, libsdl2-2.0-0")
foreach(module libavformat libavcodec libswscale libavutil)
  string(REGEX MATCH "^[0-9]+" major "${FFMPEG_${module}_VERSION}")
  if(NOT major)
    message(FATAL_ERROR "package: no version of ${module} from pkg-config")
  endif()
  string(APPEND ragshot_runtime_packages ", ${module}${major}")
endforeach()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${ragshot_runtime_packages}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
# Only the game goes into the package, not the tests' or tools' files.
set(CPACK_COMPONENTS_ALL Unspecified)
include(CPack)
