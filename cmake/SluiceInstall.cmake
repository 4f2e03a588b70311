# What `cmake --install BUILD --prefix P` puts in place: the program as P/bin/sluice, the build's
# res/ (copied and generated resources alike) as P/share/sluice/res, where the program looks for
# it beside its own folder, and the desktop entry with its icon.
include_guard(GLOBAL)
include(GNUInstallDirs)

function(_sluice_install_wire)
  install(TARGETS sluice RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY "${PROJECT_BINARY_DIR}/res/" DESTINATION ${CMAKE_INSTALL_DATADIR}/sluice/res)
  install(FILES "${PROJECT_SOURCE_DIR}/dist/linux/sluice.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES "${PROJECT_BINARY_DIR}/res/images/icon.png" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
          RENAME sluice.png)
endfunction()

cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _sluice_install_wire)
