# Run by CPack on the files it packs (CPACK_PRE_BUILD_SCRIPTS): strips the
# programs as dh_strip does, without their debugging symbols and without the
# compiler's .comment and .note sections.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/bin/*")
foreach(program IN LISTS programs)
    execute_process(COMMAND ${CPACK_ORVANE_STRIP} --remove-section=.comment --remove-section=.note
                            ${program} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "could not strip ${program}")
    endif()
endforeach()
# The plugins, as dh_strip strips shared objects: besides, every symbol
# that linking does not need.
file(GLOB_RECURSE plugins "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/lib/orvane-tree/*.so"
                          "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/lib/orvane-tree/*.so")
foreach(plugin IN LISTS plugins)
    execute_process(COMMAND ${CPACK_ORVANE_STRIP} --strip-unneeded --remove-section=.comment
                            --remove-section=.note ${plugin} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "could not strip ${plugin}")
    endif()
endforeach()
