# Install layout and the Debian package.
#   bin/vivad-ozuv                                   the command
#   lib/vivad-ozuv/libvivad-ozuv-app.so              the application module, loaded by the command
#   share/applications/vivad-ozuv.desktop            scheme handler and desktop actions
#   share/icons/hicolor/scalable/apps/vivad-ozuv.svg the icon (the default finish), and
#   share/icons/hicolor/NxN/apps/vivad-ozuv.png      its renderings
#   share/man/man1/vivad-ozuv.1.gz                   the command's manual page (packaging/vivad-ozuv.1)
#   share/doc/vivad-ozuv/copyright                   who holds the rights, under which licences
# The Debian package adds share/doc/vivad-ozuv/changelog.Debian.gz and lintian's overrides
# (cmake/DebianPackageFiles.cmake).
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

# The manual page, compressed as Debian wants it: best compression, no name or time stamp in the header.
set(vo_manual ${CMAKE_BINARY_DIR}/vivad-ozuv.1.gz)
add_custom_command(OUTPUT ${vo_manual}
  COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/packaging/vivad-ozuv.1 ${vo_manual}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/vivad-ozuv.1 VERBATIM)
add_custom_target(vivad-ozuv-manual ALL DEPENDS ${vo_manual})
install(FILES ${vo_manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vivad-ozuv)

# Debian package: `cpack -G DEB` in the build folder. dpkg-shlibdeps derives the shared libraries it depends on
# from the binaries; packaging/debian-runtime-packages.txt adds what the application loads or runs by name at run
# time (QML modules, plugins, fonts, the OpenGL driver, xdg-open).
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
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quiet glow when your coding agents finish, wait for you or fail")
# The extended description, below the summary: paragraphs of lines under 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vivad Ozuv gives people who run AI coding agents (Claude Code, Codex,
Gemini CLI, Cursor, OpenCode, Hermes and others) a quiet glow on their
screen in place of banners: along the screen edge, at the pointer, or as a
halo around the agent's terminal window, when an agent finishes, waits for
a decision or fails.

It wires a hook into each agent tool's own configuration file, receives
vivadozuv:// links, applies the user's delivery policy and draws the glow
in click-through overlay windows until the user looks at the agent's
window. It can mirror signals to a phone on the local network. A studio
window configures all of it. It runs in X11 sessions, and in Wayland
sessions through XWayland; the glow needs a compositing manager.")
set(CPACK_PACKAGE_CONTACT "Vivad Ozuv developers <dev@vivadozuv.app>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${vo_runtime_depends}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VO_BUILD_NUMBER})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_VO_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(CPACK_INSTALL_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianPackageFiles.cmake)
include(CPack)
