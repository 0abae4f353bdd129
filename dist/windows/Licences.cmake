# What the Windows program ships besides itself, and under which licence:
# LICENSE.txt (the program's), README.txt, LICENSES.txt (every file of the
# folder, its licence and its source) and the licence texts in licences/,
# installed at the top of the folder. The texts and versions are Debian's,
# from the packages that built the program (the copyright files of the
# packages and /usr/share/common-licenses), read when the build is set up.

# Where the source of an installed package comes from: its Debian source
# package and version, and how to fetch it.
function(orvane_debian_source package out)
    execute_process(COMMAND dpkg-query -W -f=\${source:Package}=\${source:Version} ${package}
                    OUTPUT_VARIABLE source RESULT_VARIABLE failed ERROR_QUIET)
    if(failed OR NOT source)
        message(FATAL_ERROR "No Debian package ${package} to name the source of what is shipped")
    endif()
    string(REPLACE "=" " " name_version "${source}")
    set(${out} "Debian's source package ${name_version} (apt-get source ${source})" PARENT_SCOPE)
endfunction()

# The package that holds a file, for the runtime libraries.
function(orvane_debian_package file out)
    execute_process(COMMAND dpkg -S ${file} OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
    string(REGEX REPLACE ":.*" "" owner "${owner}")
    if(failed OR NOT owner)
        message(FATAL_ERROR "No Debian package holds ${file}")
    endif()
    set(${out} ${owner} PARENT_SCOPE)
endfunction()

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
orvane_debian_source(qt6-base-dev:${arch} qt_source) # the Qt for Windows is built from it

set(licences ${CMAKE_CURRENT_BINARY_DIR}/windows/licences)
file(MAKE_DIRECTORY ${licences})
configure_file(/usr/share/common-licenses/LGPL-3 ${licences}/LGPL-3.txt COPYONLY)
configure_file(/usr/share/common-licenses/GPL-3 ${licences}/GPL-3.txt COPYONLY)
configure_file(/usr/share/doc/libqt6core6/copyright ${licences}/Qt.txt COPYONLY)

set(rows "")
macro(orvane_row file licence source)
    string(APPEND rows "${file}\n    licence: ${licence}\n    source:  ${source}\n")
endmacro()
orvane_row(orvane_tree.exe "MIT (LICENSE.txt)" "Orvane Tree ${PROJECT_VERSION}, from its developers, ${ORVANE_CONTACT}")
set(qt_licence "LGPL-3.0 (licences/LGPL-3.txt with licences/GPL-3.txt); copyright notices in licences/Qt.txt")
set(qt_from "${qt_source}, unmodified, built for Windows by scripts/windows-qt.sh of Orvane Tree's source")
foreach(target IN ITEMS Qt6::Core Qt6::Gui Qt6::Widgets)
    orvane_row($<TARGET_FILE_NAME:${target}> "${qt_licence}" "${qt_from}")
endforeach()
orvane_row(platforms/$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin> "${qt_licence}" "${qt_from}")
orvane_row(styles/$<TARGET_FILE_NAME:Qt6::QWindowsVistaStylePlugin> "${qt_licence}" "${qt_from}")
foreach(path IN LISTS ORVANE_MINGW_RUNTIME)
    get_filename_component(name ${path} NAME)
    get_filename_component(real ${path} REALPATH)
    orvane_debian_package(${real} package)
    orvane_debian_source(${package} source)
    get_filename_component(copyright /usr/share/doc/${package}/copyright ABSOLUTE)
    configure_file(${copyright} ${licences}/${package}.txt COPYONLY)
    if(name MATCHES "winpthread")
        set(licence "MIT (Expat) and BSD-3-clause, as licences/${package}.txt gives them")
    else()
        set(licence "GPL-3.0 with the GCC Runtime Library Exception (licences/${package}.txt, licences/GPL-3.txt)")
    endif()
    orvane_row(${name} "${licence}" "${source}")
endforeach()

file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/windows/LICENSES.txt CONTENT
"Orvane Tree ${PROJECT_VERSION} for Windows: the files of this folder, each with its
licence and where its source comes from.

${rows}")
configure_file(windows/README.txt.in windows/README.txt @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE windows/LICENSE.txt COPYONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/windows/LICENSE.txt ${CMAKE_CURRENT_BINARY_DIR}/windows/README.txt
              ${CMAKE_CURRENT_BINARY_DIR}/windows/LICENSES.txt DESTINATION .)
install(DIRECTORY ${licences}/ DESTINATION licences)
