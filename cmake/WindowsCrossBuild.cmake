# The set-up of a Windows build cross-built here with MinGW-w64 (make
# windows): the compiler's runtime libraries, which go with the program
# (ORVANE_MINGW_RUNTIME), and the wrapper that runs the tests under Wine.
# Included by the top-level CMakeLists.txt.

# The compiler's runtime libraries, which go with the program.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "The compiler has no ${dll} to go with the program")
    endif()
    get_filename_component(path "${path}" ABSOLUTE)
    list(APPEND ORVANE_MINGW_RUNTIME "${path}")
endforeach()

# The tests run under Wine, with the Qt and compiler libraries on its path.
find_program(ORVANE_WINE wine)
if(ORVANE_WINE AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    get_filename_component(ORVANE_QT_BIN "${Qt6_DIR}/../../../bin" ABSOLUTE)
    set(ORVANE_MINGW_DLL_DIRS)
    foreach(path IN LISTS ORVANE_MINGW_RUNTIME)
        get_filename_component(folder "${path}" DIRECTORY)
        list(APPEND ORVANE_MINGW_DLL_DIRS "${folder}")
    endforeach()
    list(REMOVE_DUPLICATES ORVANE_MINGW_DLL_DIRS)
    list(JOIN ORVANE_MINGW_DLL_DIRS " " ORVANE_MINGW_DLL_DIRS)
    configure_file(${PROJECT_SOURCE_DIR}/scripts/wine-run.sh.in ${PROJECT_BINARY_DIR}/wine-run.sh @ONLY)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run.sh)
endif()
