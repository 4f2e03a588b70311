# What `cmake --install BUILD --prefix P` puts in place: the program as P/bin/sluice, the build's
# res/ (copied and generated resources alike) as P/share/sluice/res, where the program looks for
# it beside its own folder, and the desktop entry with its icon.
include_guard(GLOBAL)
include(GNUInstallDirs)

function(_sluice_install_wire)
  # The install ships the whole of the build's res/: a file that no resource rule makes any more
  # (its source was removed or moved out of res/ and art/) must not linger there.
  get_property(_made GLOBAL PROPERTY SLUICE_RESOURCE_OUTPUTS)
  file(GLOB_RECURSE _present "${PROJECT_BINARY_DIR}/res/*")
  foreach(_file IN LISTS _present)
    if(NOT _file IN_LIST _made)
      file(REMOVE "${_file}")
    endif()
  endforeach()
  file(GLOB_RECURSE _folders LIST_DIRECTORIES true "${PROJECT_BINARY_DIR}/res/*")
  list(SORT _folders ORDER DESCENDING)  # a folder after everything inside it
  foreach(_folder IN LISTS _folders)
    file(GLOB _inside "${_folder}/*")
    if(IS_DIRECTORY "${_folder}" AND NOT _inside)
      file(REMOVE_RECURSE "${_folder}")
    endif()
  endforeach()

  install(TARGETS sluice RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY "${PROJECT_BINARY_DIR}/res/" DESTINATION ${CMAKE_INSTALL_DATADIR}/sluice/res)
  install(FILES "${PROJECT_SOURCE_DIR}/dist/linux/sluice.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES "${PROJECT_BINARY_DIR}/res/images/icon.png" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
          RENAME sluice.png)
endfunction()

cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _sluice_install_wire)
