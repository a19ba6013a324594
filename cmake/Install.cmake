# The install tree, laid out as a Linux distribution expects it, and the Debian package:
#   bin/groundwork
#   share/groundwork/content/...                    (found relative to the executable)
#   share/applications/org.groundwork.Groundwork.desktop
#   share/icons/hicolor/<size>x<size>/apps/org.groundwork.Groundwork.png
#   share/metainfo/org.groundwork.Groundwork.metainfo.xml
#   share/man/man6/groundwork.6
#
#   cmake --install build --prefix ~/.local      # or a package: cd build && cpack -G DEB
include(GNUInstallDirs)

set(GROUNDWORK_APP_ID org.groundwork.Groundwork)

install(TARGETS groundwork RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The executable looks for ../share/groundwork/content beside itself, so a relocated install
# (a different prefix, a copied tree) finds its content; --content still overrides.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/groundwork/content)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${GROUNDWORK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${GROUNDWORK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/groundwork-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${GROUNDWORK_APP_ID}.png)
endforeach()

# The manual page, written from --help after every link of the executable.
set(GROUNDWORK_MAN_PAGE ${CMAKE_BINARY_DIR}/groundwork.6)
add_custom_command(TARGET groundwork POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -DEXECUTABLE=$<TARGET_FILE:groundwork>
                           -DOUTPUT=${GROUNDWORK_MAN_PAGE} -DVERSION=${PROJECT_VERSION}
                           -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
                   BYPRODUCTS ${GROUNDWORK_MAN_PAGE}
                   COMMENT "Writing the manual page from groundwork --help" VERBATIM)
install(FILES ${GROUNDWORK_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# cpack -G DEB: a package for /usr whose dependencies are the libraries the executable links,
# as dpkg-shlibdeps finds them.
set(CPACK_PACKAGE_NAME groundwork)
set(CPACK_PACKAGE_VENDOR "The Groundwork developers")
set(CPACK_PACKAGE_CONTACT "The Groundwork developers <groundwork@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "construction-machinery simulator")
set(CPACK_PACKAGE_DESCRIPTION "Drive and operate excavators, trucks, loaders, cranes and more \
on a building site and finish the missions of its contracts.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The GL driver is loaded at run time (libepoxy dlopens it), so shlibdeps cannot see it; the
# fonts are found through fontconfig.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libgl1-mesa-dri | libgl1-amber-dri, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei")
set(CPACK_STRIP_FILES ON)
include(CPack)
