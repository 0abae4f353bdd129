# Run by CPack on the files it packs (CPACK_PRE_BUILD_SCRIPTS): adds what
# belongs in the Debian package only, not in a cmake --install, lintian's
# overrides for the package.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
    if(NOT IS_DIRECTORY "${root}/bin")
        message(FATAL_ERROR "no program in ${root}/bin to add the package's files beside")
    endif()
    # With the permissions a package's files have, whatever the source's are.
    configure_file("${CPACK_ORVANE_LINTIAN_OVERRIDES}" "${root}/share/lintian/overrides/orvane-tree" COPYONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
