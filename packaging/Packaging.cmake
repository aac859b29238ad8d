# The Debian package: the four programs and their manual pages, the menu entry and its icon, and
# the two files Debian asks of every package. `cmake --build build --target package` (or
# scripts/package.sh) writes build/kzenta_<version>_<arch>.deb. Tests and benchmarks are never
# installed.
include(GNUInstallDirs)

set(KZ_PACKAGE_MAINTAINER "OskelAir Service Tools <service-tools@oskelair.example>"
    CACHE STRING "Maintainer field of the Debian package")
set(kzPackaging ${PROJECT_SOURCE_DIR}/packaging)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS kzenta kzsim kzdecode kzreport RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${kzPackaging}/kzenta.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/kzenta.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Debian wants the changelog compressed without a name or time stamp in the gzip header, so
# that the same sources give the same package.
configure_file(${kzPackaging}/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog @ONLY)
execute_process(COMMAND gzip -9 -n -c ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog
                OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
                RESULT_VARIABLE kzGzipFailed)
if(kzGzipFailed)
    message(FATAL_ERROR "gzip could not compress the package changelog")
endif()
install(FILES ${kzPackaging}/copyright ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A manual page for each program, compressed the same way. They are compressed when CMake
# configures, so an edited page makes the next build configure again.
foreach(kzProgram kzenta kzsim kzdecode kzreport)
    set(kzPage ${kzPackaging}/man/${kzProgram}.1)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kzPage})
    execute_process(COMMAND gzip -9 -n -c ${kzPage}
                    OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/packaging/${kzProgram}.1.gz
                    RESULT_VARIABLE kzGzipFailed)
    if(kzGzipFailed)
        message(FATAL_ERROR "gzip could not compress the manual page ${kzPage}")
    endif()
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/${kzProgram}.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_NAME kzenta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR OskelAir)
set(CPACK_PACKAGE_CONTACT ${KZ_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "installation and commissioning assistant for K-Zenta air conditioners")
set(CPACK_PACKAGE_DESCRIPTION
    "The K-Zenta assistant helps a service engineer plan, watch and hand over
a K-Zenta multi-split air conditioner. It reads the outdoor unit's serial
line (receive only), shows every sensor and diagnostic code, runs the timed
system test and writes the test report as an Excel workbook.
The package also holds kzsim (a simulated outdoor unit), kzdecode (the
frames of a capture as JSON) and kzreport (a test report from a capture).")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries the programs link against decide the Depends line; the Chinese texts of the
# language file and the engineering monitor want a font that has them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei")

include(CPack)
