# Run by CPack on the files it packs (CPACK_PRE_BUILD_SCRIPTS): adds what
# belongs in the Debian package only, not in a cmake --install, lintian's
# overrides for the package; and the dependency on Qt's Wayland client that
# the package needs (CPACK_ORVANE_WAYLAND_CLIENT), in place of the older
# release the library's symbols give: CPack runs dpkg-shlibdeps next, in the
# folder it packs, where dpkg-shlibdeps reads a package-local shlibs file,
# debian/shlibs.local, before any symbols (CPack makes and removes that
# debian/ folder around its run, so nothing of it is packed; so CMake 3.25
# does, and the package test checks the bound).
if(CPACK_GENERATOR STREQUAL "DEB")
    set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
    if(NOT IS_DIRECTORY "${root}/bin")
        message(FATAL_ERROR "no program in ${root}/bin to add the package's files beside")
    endif()
    # With the permissions a package's files have, whatever the source's are.
    configure_file("${CPACK_ORVANE_LINTIAN_OVERRIDES}" "${root}/share/lintian/overrides/orvane-tree" COPYONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    if(CPACK_ORVANE_WAYLAND_CLIENT)
        file(WRITE "${CPACK_TEMPORARY_DIRECTORY}/debian/shlibs.local"
             "libQt6WaylandClient 6 ${CPACK_ORVANE_WAYLAND_CLIENT}\n")
    endif()
endif()
