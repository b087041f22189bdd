# Install layout and the Debian package.
#   bin/vivad-ozuv                                   the command
#   lib/vivad-ozuv/libvivad-ozuv-app.so              the application module, loaded by the command
#   share/applications/vivad-ozuv.desktop            scheme handler and desktop actions
#   share/icons/hicolor/scalable/apps/vivad-ozuv.svg the icon (the default finish), and
#   share/icons/hicolor/NxN/apps/vivad-ozuv.png      its renderings
# The hook script and the QML are resources inside the module: nothing else to install.
include(GNUInstallDirs)

set(VO_INSTALL_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/vivad-ozuv)

install(TARGETS vivad-ozuv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vivad-ozuv-app LIBRARY DESTINATION ${VO_INSTALL_MODULE_DIR})

# The installed entry names the installed command by its absolute path, as the per-user entry does. The path
# is known only at install time (a package installs under another prefix than the build's default).
install(CODE "
  file(READ \"${PROJECT_SOURCE_DIR}/packaging/vivad-ozuv.desktop.in\" vo_desktop)
  string(REPLACE \"@BIN@\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vivad-ozuv\" vo_desktop \"\${vo_desktop}\")
  set(vo_apps \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
  file(MAKE_DIRECTORY \"\${vo_apps}\")
  file(WRITE \"\${vo_apps}/vivad-ozuv.desktop\" \"\${vo_desktop}\")
  message(STATUS \"Installing: \${vo_apps}/vivad-ozuv.desktop\")
")
install(FILES ${PROJECT_SOURCE_DIR}/app/core/icons/hermes-glass.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME vivad-ozuv.svg)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${PROJECT_SOURCE_DIR}/app/core/icons/hermes-glass/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME vivad-ozuv.png)
endforeach()

# Debian package: `cpack -G DEB` in the build folder. Its dependencies are the runtime packages of
# packaging/debian-runtime-packages.txt (no build tools).
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/debian-runtime-packages.txt vo_runtime_lines)
# An edit of the list reconfigures, so that the next package carries it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/debian-runtime-packages.txt)
set(vo_runtime_depends "")
foreach(line IN LISTS vo_runtime_lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  list(APPEND vo_runtime_depends "${line}")
endforeach()
list(JOIN vo_runtime_depends ", " vo_runtime_depends)

set(CPACK_PACKAGE_NAME vivad-ozuv)
set(CPACK_PACKAGE_VENDOR "Vivad Ozuv")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A quiet glow when your coding agents finish, wait for you or fail")
set(CPACK_PACKAGE_CONTACT "Vivad Ozuv developers <dev@vivadozuv.app>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${vo_runtime_depends}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VO_BUILD_NUMBER})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
