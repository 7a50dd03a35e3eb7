# Installed layout: the programs in bin/, their shared data in share/quorvel/ (found as
# bin/../share/quorvel/, so the tree can be moved), the desktop entry and icons where the
# desktop looks for them. `cmake --install build --prefix /usr` or the package of tools/package.
set(QUORVEL_SHARE_DIR share/quorvel)

install(TARGETS quorvel-cli quorvel-sim RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/language ${PROJECT_SOURCE_DIR}/resources/BkPic
        DESTINATION ${QUORVEL_SHARE_DIR} PATTERN .gitkeep EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/quorvel)
# quorvel-cli serve as a user service, installed but not enabled.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quorvel-serve.service DESTINATION lib/systemd/user)
if(QUORVEL_GUI)
  install(TARGETS quorvel-station RUNTIME DESTINATION bin)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/quorvel-station.desktop
          DESTINATION share/applications)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/icons/hicolor DESTINATION share/icons)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "Quorvel")
set(CPACK_PACKAGE_CONTACT "Quorvel station maintainers <quorvel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Control station for laboratory stirrers on serial ports")
set(CPACK_PACKAGE_DESCRIPTION
    "Finds a magnetic hot-plate stirrer on the serial ports, identifies its model and lets the \
operator set and watch speed, temperature and timer, run step programs and export the \
recorded samples. Includes quorvel-cli for unattended runs and quorvel-sim, a simulated \
stirrer on a pseudo-terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the Qt and C++ libraries the programs link
# Chinese texts need a CJK face; "Arial" resolves to a metric-compatible one.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, fonts-liberation2, fonts-dejavu-core")
# The Avahi daemon carries the remote-control servers' mDNS announcements.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme, avahi-daemon")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
