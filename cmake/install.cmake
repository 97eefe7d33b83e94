# The installed game and its Debian package.
#
#   cmake --install build --prefix ~/.local    # or: cd build && cpack -G DEB
#
#   PREFIX/bin/trainspin                                   the program
#   PREFIX/share/trainspin/                                the assets (audio/, Textures/, scene/, icon/),
#                                                          the sound as Ogg Vorbis
#   PREFIX/share/applications/trainspin.desktop            the menu entry
#   PREFIX/share/icons/hicolor/NxN/apps/trainspin.png      the icon, and scalable/apps/trainspin.svg
#
# The program finds the assets from its own folder (src/app/paths.h), so the tree may be put
# anywhere as a whole.

install(TARGETS trainspin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/dist/trainspin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(TRAINSPIN_ASSETS AND NOT EMSCRIPTEN)
  # The sound goes in as Ogg Vorbis (packaged_sound.cmake), a tenth of the WAV files' size.
  include(${CMAKE_CURRENT_LIST_DIR}/packaged_sound.cmake)
  install(DIRECTORY ${TRAINSPIN_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/trainspin
    PATTERN "*.wav" EXCLUDE)
  install(DIRECTORY ${TRAINSPIN_PACKAGED_SOUND_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/trainspin)
  install(DIRECTORY ${TRAINSPIN_ICONS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
elseif(TRAINSPIN_ASSETS)
  install(DIRECTORY ${TRAINSPIN_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/trainspin)
  install(DIRECTORY ${TRAINSPIN_ICONS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()

set(TRAINSPIN_MAINTAINER "Trainspin developers <trainspin@example.org>"
  CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME trainspin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "train-ride game for small children")
set(CPACK_PACKAGE_CONTACT "${TRAINSPIN_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "train-ride game for small children
 A child spins a wheel with a swipe; a conductor announces the steps, and now
 and then the train stops at a coloured station or the child picks a ticket.
 Everything is spoken in English, Swedish, Finnish, French, Polish, Danish and
 Norwegian.")
# The libraries the program links (found by dpkg-shlibdeps), SDL 2 (which the program loads
# when it opens its window), EGL (which SDL loads at run time), the font of its labels, and
# Mesa's OpenGL ES driver, which also draws without a graphics card.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.5), libegl1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
