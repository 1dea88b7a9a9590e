# The Debian package of the game (scripts/package runs CPack on a build).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "ragshot")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Ragshot developers <ragshot@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Human-cannonball arcade game")
set(CPACK_PACKAGE_DESCRIPTION
  "Aim the cannon, fire a rag-doll figure down the course, strike objects for money and buy upgrades between levels.")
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
