# Run by CPack while it stages the Debian package (CPACK_INSTALL_SCRIPTS), never by `cmake --install`: the files
# only the Debian package holds. Its changelog.Debian.gz, the entry naming the package's version and the time it
# was made (SOURCE_DATE_EPOCH, when set, stands for that time), and lintian's overrides. It writes into CPack's
# staging folder only.
set(VO_DEBIAN_VERSION "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
string(TIMESTAMP VO_DEBIAN_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(PROJECT_VERSION "${CPACK_PACKAGE_VERSION}")
set(VO_BUILD_NUMBER "${CPACK_DEBIAN_PACKAGE_RELEASE}")
if(NOT CPACK_TEMPORARY_INSTALL_DIRECTORY)
  message(FATAL_ERROR "DebianPackageFiles.cmake writes into CPack's staging folder; run it through cpack")
endif()
set(vo_share "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share")
set(vo_doc "${vo_share}/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${vo_doc}")
configure_file("${CPACK_VO_PACKAGING_DIR}/debian-changelog.in" "${vo_doc}/changelog.Debian" @ONLY)
# Compressed as Debian wants it: best compression, and no name or time stamp in the header.
execute_process(COMMAND gzip -9nf "${vo_doc}/changelog.Debian" COMMAND_ERROR_IS_FATAL ANY)

configure_file("${CPACK_VO_PACKAGING_DIR}/debian-lintian-overrides" "${vo_share}/lintian/overrides/${CPACK_PACKAGE_NAME}"
               COPYONLY)
