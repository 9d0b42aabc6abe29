# Installation and the Debian package: the programs, their manual pages made
# from their own --help and --version, the hack link and the files screen-saver
# daemons read, and the documentation.

# The package's name, not the project's capitalised one, names the
# documentation folder, as Debian wants.
if(NOT CMAKE_INSTALL_DOCDIR)
  set(CMAKE_INSTALL_DOCDIR "share/doc/kinora" CACHE PATH "Documentation (DATAROOTDIR/doc/kinora)" FORCE)
endif()
include(GNUInstallDirs)

set(KINORA_HACK_DIR "${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver" CACHE PATH
    "Where XScreenSaver looks for its hacks; the link kinora there points at the program")

set(KinoraPrograms)
foreach(Program kinora kinora-pkg kinora-render)
  if(TARGET ${Program})
    list(APPEND KinoraPrograms ${Program})
    # --version tells the project's version; the manual pages repeat it.
    target_compile_definitions(${Program} PRIVATE KINORA_VERSION="${PROJECT_VERSION}")
  endif()
endforeach()
install(TARGETS ${KinoraPrograms} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages: help2man runs each built program, so the text lives in the
# programs' --help alone. Compressed as Debian ships them.
find_program(KINORA_HELP2MAN help2man)
find_program(KINORA_GZIP gzip)
set(KinoraManPages)
if(KINORA_HELP2MAN AND KINORA_GZIP)
  set(KinoraManNames_kinora "media screensaver: plays the package attached to it full screen")
  set(KinoraManNames_kinora-pkg "show, make, unpack, edit and rehost Kinora media packages")
  set(KinoraManNames_kinora-render "draw transition frames, backgrounds and pictures of Kinora shows as image files")
  foreach(Program ${KinoraPrograms})
    set(Include ${PROJECT_SOURCE_DIR}/docs/man/${Program}.h2m)
    set(Page ${PROJECT_BINARY_DIR}/man/${Program}.1)
    add_custom_command(
      OUTPUT ${Page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${KINORA_HELP2MAN} --no-info --no-discard-stderr --section=1 "--name=${KinoraManNames_${Program}}"
              --include=${Include} --output=${Page} $<TARGET_FILE:${Program}>
      COMMAND ${KINORA_GZIP} -9nf ${Page}
      DEPENDS ${Program} ${Include}
      COMMENT "Manual page for ${Program}"
      VERBATIM)
    list(APPEND KinoraManPages ${Page}.gz)
  endforeach()
  add_custom_target(kinora_man_pages ALL DEPENDS ${KinoraManPages})
  install(FILES ${KinoraManPages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man or gzip not found: no manual pages (Debian package help2man)")
endif()

# The hack link, relative so that it holds under any prefix and DESTDIR.
# Made in the build tree and installed as a link (install(FILES) keeps links).
if(TARGET kinora)
  if(IS_ABSOLUTE "${KINORA_HACK_DIR}")
    set(HackTarget "${CMAKE_INSTALL_FULL_BINDIR}/kinora")
    file(RELATIVE_PATH HackTarget "${KINORA_HACK_DIR}" "${HackTarget}")
  else()
    file(RELATIVE_PATH HackTarget "/prefix/${KINORA_HACK_DIR}" "/prefix/${CMAKE_INSTALL_BINDIR}/kinora")
  endif()
  set(HackLink ${PROJECT_BINARY_DIR}/hack/kinora)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/hack)
  file(CREATE_LINK "${HackTarget}" "${HackLink}" SYMBOLIC)
  install(FILES ${HackLink} DESTINATION ${KINORA_HACK_DIR})
endif()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/kinora.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
# xfce4-screensaver lists the entries of category Screensaver in the
# applications folders; screensavers/ keeps them out of the ordinary menus.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kinora.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs PATTERN man EXCLUDE)

set(KINORA_PACKAGE_MAINTAINER "Kinora developers <developers@kinora.invalid>" CACHE STRING
    "The Debian package's Maintainer and changelog signer: a name and an address")

# Debian wants a compressed changelog in a native package's documentation.
set(KinoraChangelog ${PROJECT_BINARY_DIR}/packaging/changelog)
string(TIMESTAMP KinoraChangelogDate "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${KinoraChangelog} @ONLY)
add_custom_command(
  OUTPUT ${KinoraChangelog}.gz
  COMMAND ${KINORA_GZIP} -9nkf ${KinoraChangelog}
  DEPENDS ${KinoraChangelog}
  VERBATIM)
add_custom_target(kinora_changelog ALL DEPENDS ${KinoraChangelog}.gz)
install(FILES ${KinoraChangelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB in the build folder makes kinora_VERSION_ARCH.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kinora)
set(CPACK_PACKAGE_VENDOR "Kinora developers")
set(CPACK_PACKAGE_CONTACT "${KINORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "media screensaver for X11 desktops")
set(CPACK_PACKAGE_DESCRIPTION
    "Kinora plays media packages (pictures, video clips, animations and music with\n"
    "transitions between them) full screen as a screen saver, as a hack of\n"
    "XScreenSaver or xfce4-screensaver. The tools kinora-pkg and kinora-render make\n"
    "and inspect packages and draw transition frames.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KINORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# gzip: a quick package for the tests; the size matters little here.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | xfce4-screensaver")
include(CPack)
