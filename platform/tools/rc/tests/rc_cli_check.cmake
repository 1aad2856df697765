# Runs the rc program as the build does: a good script gives a source and a depfile, a bad
# one fails with "file:line: message" on standard error, and --ico writes an icon file.
# cmake -DRC=<rc> -DWORK=<scratch dir> -P rc_cli_check.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/inc)
file(WRITE ${WORK}/inc/ids.h "#define IDS_HELLO 7\n")
file(WRITE ${WORK}/good.rc "#include \"ids.h\"\nSTRINGTABLE { IDS_HELLO, \"hi\" }\n")
file(WRITE ${WORK}/bad.rc "STRINGTABLE\nBEGIN\n  1 \"snow ☃\"\nEND\n")
file(WRITE ${WORK}/app.txt "pixmap 2 1\nrows\n.F\n")

execute_process(COMMAND ${RC} -I ${WORK}/inc -o ${WORK}/good.cpp --depfile ${WORK}/good.d ${WORK}/good.rc
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "good script failed: ${err}")
endif()
file(READ ${WORK}/good.cpp source)
if(NOT source MATCHES "w16_resource_table" OR NOT source MATCHES "104,")
  message(FATAL_ERROR "unexpected source:\n${source}")
endif()
file(READ ${WORK}/good.d deps)
if(NOT deps MATCHES "good.cpp:" OR NOT deps MATCHES "inc/ids.h")
  message(FATAL_ERROR "unexpected depfile:\n${deps}")
endif()

execute_process(COMMAND ${RC} -o ${WORK}/bad.cpp ${WORK}/bad.rc RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR EXISTS ${WORK}/bad.cpp)
  message(FATAL_ERROR "bad script did not fail the build")
endif()
if(NOT err STREQUAL "${WORK}/bad.rc:3: character U+2603 is not in the Windows-1252 set\n")
  message(FATAL_ERROR "unexpected message: ${err}")
endif()

execute_process(COMMAND ${RC} --ico ${WORK}/app.txt ${WORK}/app.ico RESULT_VARIABLE rc ERROR_VARIABLE err)
file(SIZE ${WORK}/app.ico size)
# 22-byte directory, 40-byte header, 64-byte colour table, one 4-byte colour row, one mask row.
if(NOT rc EQUAL 0 OR NOT size EQUAL 134)
  message(FATAL_ERROR "--ico failed (${rc}, ${size} bytes): ${err}")
endif()

# A write that fails, as on a full disk (here past a file size limit, with the signal for it
# ignored), fails rc with the reason and leaves no output and no temporary file behind.
file(WRITE ${WORK}/many.rc "STRINGTABLE {\n")
foreach(i RANGE 1 400)
  file(APPEND ${WORK}/many.rc "  ${i}, \"a string long enough to make the output large ${i}\"\n")
endforeach()
file(APPEND ${WORK}/many.rc "}\n")
file(MAKE_DIRECTORY ${WORK}/full)
execute_process(COMMAND sh -c "trap '' XFSZ; ulimit -f 8; exec \"$0\" -o \"$1\" \"$2\""
                        ${RC} ${WORK}/full/many.cpp ${WORK}/many.rc
                RESULT_VARIABLE rc ERROR_VARIABLE err)
file(GLOB left ${WORK}/full/* ${WORK}/full/.*)
if(rc EQUAL 0 OR NOT err MATCHES "cannot write '.*many.cpp': File too large" OR left)
  message(FATAL_ERROR "a failed write was not reported (${rc}): ${err} ${left}")
endif()
