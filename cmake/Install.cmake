# What `cmake --install` puts in place besides the program, and the Debian package (CPack).
# The PNG icons are drawn from the SVG at build time (rsvg-convert, librsvg2-bin); the man
# page is compressed as Debian keeps them.
include(GNUInstallDirs)

set(velmora_res ${PROJECT_SOURCE_DIR}/resources)
find_program(VELMORA_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(VELMORA_GZIP gzip REQUIRED)

set(velmora_icon_sizes 16 22 24 32 48 64 128 256)
set(velmora_generated)
foreach(size ${velmora_icon_sizes})
  set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/velmora.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${VELMORA_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${velmora_res}/icons/velmora.svg
    DEPENDS ${velmora_res}/icons/velmora.svg VERBATIM)
  list(APPEND velmora_generated ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
set(velmora_man ${PROJECT_BINARY_DIR}/man/velmora.1.gz)
add_custom_command(OUTPUT ${velmora_man}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
  COMMAND ${VELMORA_GZIP} -9nc ${velmora_res}/velmora.1 > ${velmora_man}
  DEPENDS ${velmora_res}/velmora.1 VERBATIM)
list(APPEND velmora_generated ${velmora_man})
add_custom_target(velmora_install_files ALL DEPENDS ${velmora_generated})

install(FILES ${velmora_res}/icons/velmora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${velmora_res}/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${velmora_res}/velmora.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME com.quorvane.velmora.metainfo.xml)
install(FILES ${velmora_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The program reads its translations from its resources; the installed copies are for
# translators and other tools.
install(FILES ${VELMORA_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora/translations)
# `velmora --demo` runs these from share/velmora.
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/demo.sh
                 ${PROJECT_SOURCE_DIR}/tests/fixtures/dovecot.sh
                 ${PROJECT_SOURCE_DIR}/tests/fixtures/genmails.py
        DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR Quorvane)
set(CPACK_PACKAGE_CONTACT "Quorvane <velmora@quorvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "deletes unwanted mails on the POP3 server before they are downloaded")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Velmora logs in to a POP3 mailbox, fetches only the headers and first lines
of the mails, shows them as a sortable list and deletes the mails you mark on
the server, before your e-mail program downloads them.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries from dpkg-shlibdeps. A font with Chinese and Japanese for subjects in those
# scripts (a fresh system has none) and the demo's generator and certificate tool are
# recommended; the demo's server only suggested, as Debian's package also starts a system
# mail server for every interface (the demo says how to get it and turn that off).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-wqy-microhei | fonts-noto-cjk | fonts-droid-fallback, python3, openssl")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "dovecot-pop3d, gnome-keyring")
include(CPack)
