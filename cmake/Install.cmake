# make install: the program and its command line, the Readme (found from bin/ in ../share/zixara), the desktop entry
# and the icon in every size the desktop asks for. The ROM type (application/x-gba-rom, *.gba and
# *.agb) comes with the desktop's shared MIME database; .bin is too general to claim.
include(GNUInstallDirs)
set(ZIXARA_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

install(TARGETS zixara zixara-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/Readme.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/zixara)
install(FILES resources/desktop/zixara.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/desktop/zixara.svg DESTINATION ${ZIXARA_ICON_DIR}/scalable/apps)
foreach(size 16 32 48)
  install(FILES resources/icons/AAA-${size}.png
          DESTINATION ${ZIXARA_ICON_DIR}/${size}x${size}/apps RENAME zixara.png)
endforeach()
foreach(size 22 24 64 128 256)
  install(FILES resources/desktop/icons/${size}.png
          DESTINATION ${ZIXARA_ICON_DIR}/${size}x${size}/apps RENAME zixara.png)
endforeach()
