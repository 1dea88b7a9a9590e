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
# The shared libraries come from dpkg-shlibdeps; the fonts are read at run time, so named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
# Only the game goes into the package, not the tests' or tools' files.
set(CPACK_COMPONENTS_ALL Unspecified)
include(CPack)
