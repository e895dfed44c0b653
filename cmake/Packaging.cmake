# The Debian package, made by CPack from the install rules (scripts/package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trawlix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Trawlix Developers")
set(CPACK_PACKAGE_CONTACT "The Trawlix Developers <trawlix@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "search many files for many terms at once")
set(CPACK_PACKAGE_DESCRIPTION
    "Trawlix searches the files of a folder, and of its subfolders if asked, for a\n"
    "whole list of search terms in one pass, and writes every file that holds a\n"
    "term to a plain-text results file, with the line number and text of each\n"
    "occurrence if asked. It reads the text of PDFs, office documents, books,\n"
    "compressed files and archives too.\n"
    "\n"
    "The package holds the window program trawlix, with its results viewer, and\n"
    "trawlix-search, the same search on the command line.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link, as dpkg-shlibdeps finds them, added to these: the
# windows' fonts ask for Liberation Sans first, the size their labels were laid out
# for; a fresh system without it falls back to wider fonts that cut labels short.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debug information stays in the build; the package ships the programs stripped.
set(CPACK_STRIP_FILES ON)
include(CPack)
