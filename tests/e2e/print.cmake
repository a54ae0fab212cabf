# SPDX-License-Identifier: GPL-3.0-or-later
# "Semester auflisten" and "Drucken" end to end: the real program under Xvfb with key presses,
# printing into private CUPS servers that the test starts and stops itself. Exit code 77 marks the
# test skipped because a tool it needs is missing (Xvfb, xdotool, xclip, cupsd, pdftotext, pdfinfo).
add_test(NAME e2e_print
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/print_e2e.py $<TARGET_FILE:semtaro>
            ${PROJECT_SOURCE_DIR}/tests/support/cups/private-cups.sh)
set_tests_properties(e2e_print PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
