# The application image exports its two entry functions and none of the rooms' own symbols:
# run with -DIMAGE=<libapp.so> -DNM=<nm>.
execute_process(COMMAND "${NM}" -D -C --defined-only "${IMAGE}"
    OUTPUT_VARIABLE _symbols RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${IMAGE}")
endif()
foreach(_entry sqAppBeforeStart sqAppMain)
    if(NOT _symbols MATCHES " T ${_entry}\n")
        message(FATAL_ERROR "${IMAGE} does not export ${_entry}")
    endif()
endforeach()
string(REGEX MATCHALL "[^\n]*sq::[^\n]*" _ours "${_symbols}")
list(LENGTH _ours _count)
if(_count GREATER 0)
    list(SUBLIST _ours 0 5 _first)
    list(JOIN _first "\n  " _shown)
    message(FATAL_ERROR "${IMAGE} exports ${_count} symbols of the rooms, among them:\n  ${_shown}")
endif()
