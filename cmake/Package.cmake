# How the program is installed and packaged: the application id that names
# its desktop entry, icon and metainfo and that its windows carry (the
# Wayland app id and the X11 window class), the install folders, and the
# Debian package that `cpack -G DEB` builds from the install rules.
include(GNUInstallDirs)

# Reverse-DNS of the maker's domain (dorvanel.example) and the program's name.
set(QV_APP_ID "example.dorvanel.quorva")
set(QV_APP_NAME "Dorvanel Income Calculator")
set(QV_RELEASE_DATE "2026-12-12") # of version ${PROJECT_VERSION}
set(QV_HOMEPAGE "https://www.dorvanel.example/")

set(CPACK_PACKAGE_NAME "quorva")
set(CPACK_PACKAGE_VENDOR "Dorvanel Technologies")
set(CPACK_PACKAGE_CONTACT "Dorvanel Technologies <info@dorvanel.example>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${QV_APP_NAME}: pay, PAYE and UIF of one employee")
set(CPACK_PACKAGE_DESCRIPTION "A desktop pay calculator for one employee at a time: enter the
amounts of a period and see taxable income, PAYE, UIF, the medical tax credit
and the nett salary for the tax years 2022, 2023 and 2024 side by side, and
print a one-page Tax Details report.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QV_HOMEPAGE}")
# The libraries the program links come from the binary; what it loads at run
# time does not: Qt's Wayland platform plugin and the fonts its windows are
# laid out for. The links open with the desktop's opener.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
