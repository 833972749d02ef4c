# What `cmake --install` lays out, in the GNU directories under the prefix:
#   bin/velmora
#   share/velmora/assets, share/velmora/generated     the content the program finds from bin/
#   share/applications/velmora.desktop               the launcher entry
#   share/icons/hicolor/256x256/apps/velmora.png     its icon, painted at build time
# and the Debian package CPack makes of the same tree.
install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${VELMORA_ASSETS_DIR}/ DESTINATION ${VELMORA_INSTALL_CONTENT_DIR}/assets)
install(DIRECTORY ${VELMORA_GENERATED_DIR}/ DESTINATION ${VELMORA_INSTALL_CONTENT_DIR}/generated
        PATTERN "App" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VELMORA_GENERATED_DIR}/sprites/App/velmora.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "Velmora developers <velmora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person on-rails shooter")
set(CPACK_PACKAGE_DESCRIPTION "Ride the path, stop where the enemies wake, aim and fire, clear the stop and ride on.")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries come from dpkg-shlibdeps; the UI font is read from its file, and GL
# needs Mesa's drivers on a machine that has none yet.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri")
include(CPack)
