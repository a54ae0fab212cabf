# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of the installed program's files, included by packaging/ where they are made. Exit code 77
# marks a test skipped because a tool it needs is missing (scripts/setup --test installs them all).
if(NOT BUILD_TESTING)
    return()
endif()

# The menu entry and the AppStream metadata as the install puts them in place.
add_test(NAME packaging_desktop_file
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/validate.sh --silent desktop-file-validate ${SEMTARO_DESKTOP_FILE})
add_test(NAME packaging_metainfo
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/validate.sh appstreamcli validate --no-net ${SEMTARO_METAINFO_FILE})
set_tests_properties(packaging_desktop_file packaging_metainfo PROPERTIES SKIP_RETURN_CODE 77)

# The Debian package made from this build, its file list, and its program started under Xvfb.
add_test(NAME e2e_package
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/package_e2e.py ${CMAKE_CPACK_COMMAND}
            ${PROJECT_BINARY_DIR}/CPackConfig.cmake ${SEMTARO_APP_ID} ${SEMTARO_ICON_SIZES})
set_tests_properties(e2e_package PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 RESOURCE_LOCK semtaro_e2e)

# Every source file names the licence at its head, and the licence's text lies at the root.
add_test(NAME licence_headers
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/licence_headers.py ${PROJECT_SOURCE_DIR})

# The README's first command, scripts/run, in a fresh clone with a fresh home: it builds the program
# from nothing, installs it and starts it. Once per test run: the sanitizer build leaves it to the
# normal one. It builds with every core, and its window is driven by key presses like the other
# end-to-end tests', so it runs beside none of them.
if(NOT SEMTARO_SANITIZE)
    add_test(NAME e2e_first_command
        COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/first_command_e2e.py ${PROJECT_SOURCE_DIR}
                ${SEMTARO_APP_ID})
    set_tests_properties(e2e_first_command PROPERTIES TIMEOUT 3300 SKIP_RETURN_CODE 77 RESOURCE_LOCK semtaro_e2e)
endif()
