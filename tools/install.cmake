# What `cmake --install` lays down under the prefix, the way a desktop expects a game:
#   bin/zandrolux                                   the game
#   share/zandrolux/                                its generated data (it looks there from bin/)
#   share/applications/zandrolux.desktop            the menu entry
#   share/icons/hicolor/NxN/apps/zandrolux.png      the icon at every size, and scalable/ as SVG
# Packagers may move bin/ and share/ with CMAKE_INSTALL_BINDIR / CMAKE_INSTALL_DATADIR: the game is
# built with the path from one to the other.

install(TARGETS zandrolux zandrolux_replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${ZX_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zandrolux)
install(FILES ${CMAKE_SOURCE_DIR}/content/desktop/zandrolux.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS ZX_ICON_SIZES)
  install(FILES ${ZX_DATA_DIR}/icons/zandrolux-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zandrolux.png)
endforeach()
install(FILES ${ZX_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
