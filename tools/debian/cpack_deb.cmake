# CPack settings for the Debian package alone, read by cpack for each generator it runs.
# DESTDIR staging keeps CMAKE_INSTALL_PREFIX at /usr while cpack installs, which the menu
# entry's and the launcher's full paths are made from; other generators keep their own staging.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_SET_DESTDIR ON)
  set(CPACK_INSTALL_PREFIX "${CPACK_PACKAGING_INSTALL_PREFIX}")
endif()
