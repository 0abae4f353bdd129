# Removes the files a cmake --install put in place, as the manifest it wrote
# lists them, under $DESTDIR when that is set (the manifest holds the paths
# without it). Says what it removes; a file already gone is no error.
#   cmake -DMANIFEST=BUILD_DIR/install_manifest.txt -P Uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "nothing to uninstall: no ${MANIFEST} (cmake --install writes it)")
endif()
file(STRINGS "${MANIFEST}" files)
set(removed 0)
foreach(file IN LISTS files)
    set(path "$ENV{DESTDIR}${file}")
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
        message(STATUS "Removing ${path}")
        file(REMOVE "${path}")
        math(EXPR removed "${removed} + 1")
    endif()
endforeach()
list(LENGTH files listed)
message(STATUS "Removed ${removed} of the ${listed} files installed")
