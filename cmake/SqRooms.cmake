# Helpers that every room (a folder under core/, data/, features/ or packages/) uses.
#
# A room is one static library; its link line lists the rooms it may touch. sq_room() marks
# a library as part of the application image, so app/ links it in; a room that is a QML
# module also gets its static plugin imported by the image.

define_property(GLOBAL PROPERTY SQ_ROOMS BRIEF_DOCS "libraries linked into the image" FULL_DOCS "-")
define_property(TARGET PROPERTY SQ_QML_PLUGIN_CLASS BRIEF_DOCS "class of a room's static QML plugin" FULL_DOCS "-")

# Compiler settings for our own code (not for generated or third-party code).
function(sq_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# sq_room(<target> [QML_URI <uri>])
function(sq_room target)
    cmake_parse_arguments(ARG "" "QML_URI" "" ${ARGN})
    sq_target_defaults(${target})
    sq_unity(${target})
    sq_room_speed(${target})
    set_property(GLOBAL APPEND PROPERTY SQ_ROOMS ${target})
    if(ARG_QML_URI)
        string(REPLACE "." "_" _plugin_class "${ARG_QML_URI}")
        set_target_properties(${target} PROPERTIES SQ_QML_PLUGIN_CLASS "${_plugin_class}Plugin")
    endif()
endfunction()

# The QML of the rooms is compiled ahead of time into the image (qmlcachegen, then C++). The
# sanitized test build turns that off (-DSQ_QML_CACHEGEN=OFF): each QML file would cost a C++
# compile there, about as much as a room's source, while the tests load the QML from the
# resources and compile it when they first create it, which costs them far less.
option(SQ_QML_CACHEGEN "Compile the rooms' QML ahead of time" ON)

# sq_qml_module(<target> URI <uri> [QML_FILES ...] [SOURCES ...] [RESOURCES ...]
#               [DEPENDENCIES ...] [IMPORTS ...])
# A static room that is also a QML module, its QML compiled in, all modules under one
# resource prefix. Call qt_add_library(<target> STATIC) first.
function(sq_qml_module target)
    cmake_parse_arguments(ARG "" "URI" "QML_FILES;SOURCES;RESOURCES;DEPENDENCIES;IMPORTS" ${ARGN})
    set(_cachegen "")
    if(NOT SQ_QML_CACHEGEN)
        set(_cachegen NO_CACHEGEN)
    endif()
    qt_add_qml_module(${target}
        ${_cachegen}
        URI ${ARG_URI}
        VERSION 1.0
        RESOURCE_PREFIX /qt/qml
        QML_FILES ${ARG_QML_FILES}
        SOURCES ${ARG_SOURCES}
        RESOURCES ${ARG_RESOURCES}
        DEPENDENCIES QtQuick ${ARG_DEPENDENCIES}
        IMPORTS ${ARG_IMPORTS})
    sq_room(${target} QML_URI ${ARG_URI})
    # The module's generated plugin and its initialiser: two small sources each, which would
    # otherwise parse the Qt QML headers afresh.
    foreach(_plugin ${target}plugin ${target}plugin_init)
        if(TARGET ${_plugin})
            sq_generated_speed(${_plugin})
        endif()
    endforeach()
endfunction()

# Writes <out> with a Q_IMPORT_QML_PLUGIN line for each of <rooms> that is a QML module, and
# links their plugins into <target>.
# A room may be named twice (a shared list and the caller's own): each is imported once.
function(sq_import_qml_plugins target out)
    # A test program of the test image finds every plugin in the image (sq_finish_test_image).
    get_target_property(_in_image ${target} SQ_LINKS_TEST_IMAGE)
    if(_in_image)
        return()
    endif()
    set(_lines "// Generated: static QML plugins linked into this binary.\n#include <QtQml/qqmlextensionplugin.h>\n")
    set(_rooms ${ARGN})
    list(REMOVE_DUPLICATES _rooms)
    foreach(_room IN LISTS _rooms)
        set(_cls "$<TARGET_PROPERTY:${_room},SQ_QML_PLUGIN_CLASS>")
        string(APPEND _lines "$<$<BOOL:${_cls}>:Q_IMPORT_QML_PLUGIN(${_cls})\n>")
        # A room without QML has no plugin target; link the plugin only where one exists.
        # Checked at generate time: the room may be configured after the caller.
        target_link_libraries(${target} PRIVATE ${_room} $<TARGET_NAME_IF_EXISTS:${_room}plugin>)
    endforeach()
    file(GENERATE OUTPUT ${out} CONTENT "${_lines}")
    target_sources(${target} PRIVATE ${out})
endfunction()

# The QML rooms a program showing the reader screen loads: the reader's module and every
# module its views import, directly or through another. Programs that show the reader (its
# Qt Quick tests, the shell's, the benchmarks of reader frames) name this list rather than
# their own copy, so a new import of the reader's reaches all of them at once.
set(SQ_READER_QML_ROOMS
    sq_quran_reader sq_quran_chrome sq_quran_chrome_marks sq_quran_ticker sq_quran_overlays sq_quran_page_view
    sq_quran_shared sq_quran_tray sq_quran_tray_tools sq_quran_menu sq_quran_index sq_quran_reader_settings
    sq_quran_reading_stats sq_quran_printed_views sq_quran_word_study sq_quran_listening sq_quran_audio_feature
    sq_print_labels sq_theme sq_numerals sq_settings sq_registry sq_desktop_commands sq_guide sq_kit sq_badges
    sq_glass_tab_bar sq_layout sq_quran_study sq_quran_share sq_library_screens sq_mushaf_reflow_view sq_khatma sq_study
    sq_quran_study_kit sq_books sq_tafsir_audio_views sq_study_corpus sq_study_qa)
# The same for a program showing the whole shell (the reader inside its tabs and screens).
set(SQ_SHELL_QML_ROOMS ${SQ_READER_QML_ROOMS}
    sq_quran_shell sq_settings_screens sq_qirfa_l10n sq_family_apps sq_study_tools sq_study_vocab sq_study_places sq_search_ui sq_tasmee)

# The test image. Every Qt Quick runner and most test programs would otherwise link, each
# on its own, nearly every room statically: some 45 programs of about 400 MB each under the
# sanitizers, most of a test build's disk and a large share of its link time. With
# SQ_TEST_IMAGE (the default of a build with tests) the rooms and the libraries the tests name
# are linked once, whole, into one shared library, sq_test_image, with every room's QML plugin
# imported; a test program links only that, and compiles with what the libraries it names
# would have given it (include folders, definitions, the Qt modules and system libraries among
# their public dependencies), so a test sees the same headers and macros as before. The
# libraries are told apart by name: ours start with "sq_", anything else (Qt6::…,
# PkgConfig::…) is linked as given. Every room is then present in every test, as in the program.
option(SQ_TEST_IMAGE "Link the test programs against one shared library of every room" ON)
define_property(GLOBAL PROPERTY SQ_TEST_IMAGE_LIBS BRIEF_DOCS "libraries the test image holds" FULL_DOCS "-")
define_property(GLOBAL PROPERTY SQ_TEST_IMAGE_PROGRAMS BRIEF_DOCS "programs linking the test image" FULL_DOCS "-")
define_property(TARGET PROPERTY SQ_LINKS_TEST_IMAGE BRIEF_DOCS "a test program of the test image" FULL_DOCS "-")
define_property(TARGET PROPERTY SQ_TEST_IMAGE_NAMED BRIEF_DOCS "our libraries a test program names" FULL_DOCS "-")

# sq_test_link(<test program> <libs...>): links a test program to what its tests name.
function(sq_test_link target)
    if(NOT SQ_TEST_IMAGE)
        target_link_libraries(${target} PRIVATE ${ARGN})
        return()
    endif()
    get_target_property(_known ${target} SQ_LINKS_TEST_IMAGE)
    if(NOT _known)
        set_target_properties(${target} PROPERTIES SQ_LINKS_TEST_IMAGE ON)
        set_property(GLOBAL APPEND PROPERTY SQ_TEST_IMAGE_PROGRAMS ${target})
        target_link_libraries(${target} PRIVATE sq_test_image)
    endif()
    foreach(_lib IN LISTS ARGN)
        if(_lib MATCHES "^sq_")
            set_property(GLOBAL APPEND PROPERTY SQ_TEST_IMAGE_LIBS ${_lib})
            set_property(TARGET ${target} APPEND PROPERTY SQ_TEST_IMAGE_NAMED ${_lib})
        else()
            target_link_libraries(${target} PRIVATE ${_lib})
        endif()
    endforeach()
endfunction()

# _sq_usage_of(<out-ours> <out-theirs> <libs...>): our libraries reachable from <libs> through
# their public dependencies (what a consumer compiles with; link-only ones left out), and the
# other libraries (Qt, system) among them.
function(_sq_usage_of out_ours out_theirs)
    set(_queue ${ARGN})
    set(_ours "")
    set(_theirs "")
    while(_queue)
        list(POP_FRONT _queue _lib)
        if(_lib MATCHES "^\\$<LINK_ONLY:" OR _lib MATCHES "^-")
            continue()
        endif()
        if(_lib MATCHES "^sq_")
            if(_lib IN_LIST _ours OR NOT TARGET ${_lib})
                continue()
            endif()
            list(APPEND _ours ${_lib})
            get_target_property(_deps ${_lib} INTERFACE_LINK_LIBRARIES)
            if(_deps)
                list(APPEND _queue ${_deps})
            endif()
        elseif(_lib MATCHES "::" AND NOT _lib MATCHES "^\\$<")
            list(APPEND _theirs ${_lib})
        endif()
    endwhile()
    list(REMOVE_DUPLICATES _theirs)
    set(${out_ours} ${_ours} PARENT_SCOPE)
    set(${out_theirs} ${_theirs} PARENT_SCOPE)
endfunction()

# sq_finish_test_image(): makes sq_test_image once every room and test is known (the top
# folder calls it last).
function(sq_finish_test_image)
    if(NOT SQ_BUILD_TESTS OR NOT SQ_TEST_IMAGE)
        return()
    endif()
    get_property(_rooms GLOBAL PROPERTY SQ_ROOMS)
    get_property(_libs GLOBAL PROPERTY SQ_TEST_IMAGE_LIBS)
    # The hot rooms first (cmake/SqBuildSpeed.cmake). An inline function or template that
    # several rooms compile out of line (QStringView::operator[], QList<T>::operator[], ...)
    # ends up once in the image, the copy of the first archive the linker reads: so it is the
    # optimised one, not a copy from a room or test built at -O0.
    set(_hot "")
    set(_cold "")
    foreach(_lib IN LISTS _rooms _libs)
        if(_lib IN_LIST SQ_HOT_ROOMS)
            list(APPEND _hot ${_lib})
        else()
            list(APPEND _cold ${_lib})
        endif()
    endforeach()
    set(_all ${_hot} ${_cold})
    list(REMOVE_DUPLICATES _all)
    add_library(sq_test_image SHARED)
    sq_target_defaults(sq_test_image)
    # Its own source is the generated list of QML plugin imports.
    sq_room_speed(sq_test_image)
    # The image calls its own functions, not a test program's copies of them: a program
    # compiled at -O0 (SQ_TEST_COMPILE_OPTIONS) otherwise hands its unoptimised copies of those
    # inline functions to every caller in the image, the hot rooms' loops included (the test
    # over every sample page's reflow took twice as long). Only functions are bound so: data
    # (an inline function's static, a type's meta-object) stays one object for the program.
    if(NOT APPLE AND NOT WIN32)
        target_link_options(sq_test_image PRIVATE "LINKER:-Bsymbolic-functions")
    endif()
    # Every member of each static library, not only those some code of the image asks for:
    # the tests call what the program may never call. Each library is also linked the usual
    # way, for its dependencies, the build order and the objects (resources, plugin imports)
    # a static QML module hands to whatever links it.
    set(_whole "")
    foreach(_lib IN LISTS _all)
        list(APPEND _whole "$<$<STREQUAL:$<TARGET_PROPERTY:${_lib},TYPE>,STATIC_LIBRARY>:$<TARGET_FILE:${_lib}>>")
    endforeach()
    target_link_options(sq_test_image PRIVATE "LINKER:--whole-archive" ${_whole} "LINKER:--no-whole-archive")
    target_link_libraries(sq_test_image PRIVATE ${_all})
    sq_import_qml_plugins(sq_test_image ${CMAKE_BINARY_DIR}/sq_test_image_qml_imports.cpp ${_rooms})

    get_property(_programs GLOBAL PROPERTY SQ_TEST_IMAGE_PROGRAMS)
    foreach(_program IN LISTS _programs)
        get_target_property(_named ${_program} SQ_TEST_IMAGE_NAMED)
        if(NOT _named)
            continue()
        endif()
        _sq_usage_of(_ours _theirs ${_named})
        foreach(_lib IN LISTS _ours)
            target_include_directories(${_program} PRIVATE $<TARGET_PROPERTY:${_lib},INTERFACE_INCLUDE_DIRECTORIES>)
            target_compile_definitions(${_program} PRIVATE $<TARGET_PROPERTY:${_lib},INTERFACE_COMPILE_DEFINITIONS>)
            target_compile_options(${_program} PRIVATE $<TARGET_PROPERTY:${_lib},INTERFACE_COMPILE_OPTIONS>)
        endforeach()
        foreach(_lib IN LISTS _theirs)
            # An imported target seen only in its own folder (find_package there) is a system
            # library the image already links; the test's own code does not call it.
            if(TARGET ${_lib})
                target_link_libraries(${_program} PRIVATE ${_lib})
            endif()
        endforeach()
    endforeach()
endfunction()

set(SQ_TEST_ENV
    QT_QPA_PLATFORM=offscreen
    SQ_TEST_MODE=1
    QT_QUICK_BACKEND=software
    # The sample assets that scripts/test builds (scripts/build-assets); tests that need them
    # skip when the folder is empty.
    "SQ_SAMPLE_ASSET_DIR=${CMAKE_BINARY_DIR}/assets"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/sanitizers/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1"
    # One QML disk cache for every test process of the build (the test build compiles no QML
    # ahead of time, see SQ_QML_CACHEGEN): a QML file is compiled once and the other processes
    # that load it read the compiled unit. Qt's own default is a folder per program under the
    # user's cache folder, so each runner compiled the same rooms' QML again, and build folders
    # of other clones overwrote each other's entries there (resource entries carry their source
    # file's time). Qt checks an entry against the source's time, its own version and the C++
    # types it uses before loading it, and writes entries whole, so processes side by side may share it.
    "QML_DISK_CACHE_PATH=${CMAKE_BINARY_DIR}/qmlcache"
    # Qt Test stops a test function after 5 minutes of its own; ctest's limit of each test
    # (TIMEOUT) is the one that counts, so a slow machine's sanitized run of a test that reads
    # every sample page is not stopped early.
    QTEST_FUNCTION_TIMEOUT=1800000)

# sq_add_test(<name> SOURCES ... [LIBS ...] [ENV ...] [TIMEOUT s] [COST n] [LABELS ...] [OWN_PROGRAM])
# A Qt Test executable, run by ctest offscreen and in test mode. COST (default 0) orders a
# parallel run: ctest starts the costliest tests first (until it has timed them itself), so a
# long test does not start last and run on alone.
# In a folder of SQ_GROUPED_TEST_FOLDERS the tests share one program (see sq_grouped_test),
# unless OWN_PROGRAM is given (a test that links or imports what its neighbours must not).
# There the tests without ENV, TIMEOUT or COST of their own also share one process, one ctest
# test named after the program (see sq_grouped_test), unless OWN_PROCESS is given (a test
# that needs a process of its own: state another test leaves in it must not meet it).
# Sets SQ_TEST_PROGRAM in the caller to the program that runs the test, for target settings.
function(sq_add_test name)
    cmake_parse_arguments(ARG "OWN_PROGRAM;OWN_PROCESS" "TIMEOUT;COST" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
    set(_program "")
    if(NOT ARG_OWN_PROGRAM)
        sq_grouped_test(_program ${name} ${ARG_SOURCES})
    endif()
    if(_program)
        target_sources(${_program} PRIVATE ${ARG_SOURCES})
        sq_test_link(${_program} ${ARG_LIBS})
        if(SQ_TEST_ONE_PROCESS AND NOT ARG_OWN_PROCESS AND NOT ARG_ENV AND NOT ARG_TIMEOUT AND NOT ARG_COST)
            # Registered with its neighbours once the folder is read (_sq_grouped_tests_add).
            set_property(TARGET ${_program} APPEND PROPERTY SQ_GROUPED_TESTS ${name})
            set_property(TARGET ${_program} APPEND PROPERTY SQ_GROUPED_TEST_LABELS ${ARG_LABELS})
            set(SQ_TEST_PROGRAM ${_program} PARENT_SCOPE)
            return()
        endif()
        add_test(NAME ${name} COMMAND ${_program} ${name})
    else()
        qt_add_executable(${name} ${ARG_SOURCES})
        sq_target_defaults(${name})
        sq_test_defaults(${name})
        target_link_libraries(${name} PRIVATE Qt6::Test)
        sq_test_link(${name} ${ARG_LIBS})
        add_test(NAME ${name} COMMAND ${name})
        set(_program ${name})
    endif()
    set(SQ_TEST_PROGRAM ${_program} PARENT_SCOPE)
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 900)
    endif()
    if(NOT ARG_COST)
        set(ARG_COST 0)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        COST ${ARG_COST}
        LABELS "unit;${ARG_LABELS}"
        ENVIRONMENT "${SQ_TEST_ENV};${ARG_ENV}")
endfunction()

# sq_add_qml_test(<name> DIR <folder of tst_*.qml> [QML_ROOMS ...] [SOURCES ...] [SETUP <lib>]
#                 [LIBS ...] [ENV ...] [TIMEOUT s] [COST n] [PARTS "<part> <cost> <file>..." ...])
# A Qt Quick Test runner over the tst_*.qml files of DIR. The QML_ROOMS' plugins are
# imported; SOURCES may define `void sqQuickTestSetup(QQmlEngine*)` for context set-up, or
# SETUP names a set-up several runners share (sq_qml_test_setup); otherwise a no-op one is
# used. COST as for sq_add_test; a Qt Quick runner's default is 10, ahead of the unit tests.
# PARTS splits a long runner into several ctest tests over the same program, so two test
# jobs are not bounded by one process running every file: each entry names a part (the test
# `<name>.<part>`), its COST (its measured seconds, so ctest starts the long parts first) and
# its files of DIR; the files no entry names are the part `<name>.rest` with the runner's
# COST. Every part has the runner's environment, timeout and labels, and the label <name>
# (`ctest -L <name>` runs them all).
function(sq_add_qml_test name)
    cmake_parse_arguments(ARG "" "DIR;TIMEOUT;COST;SETUP" "QML_ROOMS;SOURCES;LIBS;ENV;PARTS" ${ARGN})
    qt_add_executable(${name} ${ARG_SOURCES})
    if(ARG_SETUP)
        target_link_libraries(${name} PRIVATE ${ARG_SETUP})
    endif()
    sq_target_defaults(${name})
    sq_test_defaults(${name})
    # One main for every runner, compiled once; the runner's own name (and a no-op set-up when
    # it has none) come from a small generated file.
    if(NOT TARGET sq_quick_test_main)
        qt_add_library(sq_quick_test_main OBJECT ${CMAKE_SOURCE_DIR}/tests/support/quick_test_main.cpp)
        sq_target_defaults(sq_quick_test_main)
        sq_test_defaults(sq_quick_test_main)
        target_link_libraries(sq_quick_test_main PUBLIC Qt6::QuickTest Qt6::Quick)
    endif()
    set(_name_file "extern const char sqQuickTestName[] = \"${name}\";\n")
    if(NOT ARG_SOURCES AND NOT ARG_SETUP)
        string(APPEND _name_file "class QQmlEngine;\nvoid sqQuickTestSetup(QQmlEngine*) {}\n")
    endif()
    file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}_quick_test_name.cpp CONTENT "${_name_file}")
    target_sources(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}_quick_test_name.cpp)
    target_link_libraries(${name} PRIVATE sq_quick_test_main Qt6::QuickTest Qt6::Quick)
    sq_test_link(${name} ${ARG_LIBS})
    sq_import_qml_plugins(${name} ${CMAKE_CURRENT_BINARY_DIR}/${name}_qml_imports.cpp ${ARG_QML_ROOMS})
    get_filename_component(_dir ${ARG_DIR} ABSOLUTE)
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 900)
    endif()
    if(NOT ARG_COST)
        set(ARG_COST 10)
    endif()
    if(NOT ARG_PARTS)
        add_test(NAME ${name} COMMAND ${name} -input ${_dir})
        set_tests_properties(${name} PROPERTIES
            TIMEOUT ${ARG_TIMEOUT}
            COST ${ARG_COST}
            LABELS "qml"
            ENVIRONMENT "${SQ_TEST_ENV};${ARG_ENV}")
        return()
    endif()
    _sq_qml_test_parts(${name} ${_dir} ${ARG_COST} "${ARG_PARTS}")
    foreach(_part IN LISTS _sq_parts)
        add_test(NAME ${name}.${_part} COMMAND ${name} -input ${_sq_part_input_${_part}})
        set_tests_properties(${name}.${_part} PROPERTIES
            TIMEOUT ${ARG_TIMEOUT}
            COST ${_sq_part_cost_${_part}}
            LABELS "qml;${name}"
            ENVIRONMENT "${SQ_TEST_ENV};${ARG_ENV}")
    endforeach()
endfunction()

# The parts of a Qt Quick runner over <dir> (sq_add_qml_test's PARTS): sets _sq_parts in the
# caller, and for each part _sq_part_cost_<part> and _sq_part_input_<part> (the one file, or a
# `.qmltests` list of several, which the runner reads as its files). The runner given its
# folder reads every tst_*.qml below it, sub-folders too, and so does this glob: a file no
# part names runs in the rest; a part naming a file that is not there, or a file another
# part names already, stops the configure.
function(_sq_qml_test_parts name dir rest_cost parts)
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS FOLLOW_SYMLINKS RELATIVE ${dir} ${dir}/tst_*.qml)
    list(SORT _files)
    set(_left ${_files})
    set(_names "")
    foreach(_entry IN LISTS parts)
        separate_arguments(_words UNIX_COMMAND "${_entry}")
        list(LENGTH _words _count)
        if(_count LESS 3)
            message(FATAL_ERROR "${name}: the part \"${_entry}\" needs a name, a cost and at least one file")
        endif()
        list(POP_FRONT _words _part _cost)
        if(_part STREQUAL "rest" OR _part IN_LIST _names)
            message(FATAL_ERROR "${name}: the part name \"${_part}\" is taken")
        endif()
        if(NOT _cost MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${name}: the part ${_part}'s cost \"${_cost}\" is not a number of seconds")
        endif()
        foreach(_file IN LISTS _words)
            if(NOT _file IN_LIST _files)
                message(FATAL_ERROR "${name}: the part ${_part} names ${_file}, which is not a tst_*.qml file of ${dir}")
            endif()
            if(NOT _file IN_LIST _left)
                message(FATAL_ERROR "${name}: ${_file} is named by two parts")
            endif()
            list(REMOVE_ITEM _left ${_file})
        endforeach()
        list(APPEND _names ${_part})
        set(_sq_part_cost_${_part} ${_cost} PARENT_SCOPE)
        set(_part_files_${_part} ${_words})
    endforeach()
    if(_left)
        list(APPEND _names rest)
        set(_sq_part_cost_rest ${rest_cost} PARENT_SCOPE)
        set(_part_files_rest ${_left})
    endif()
    foreach(_part IN LISTS _names)
        list(LENGTH _part_files_${_part} _count)
        if(_count EQUAL 1)
            set(_sq_part_input_${_part} ${dir}/${_part_files_${_part}} PARENT_SCOPE)
        else()
            set(_list "")
            foreach(_file IN LISTS _part_files_${_part})
                string(APPEND _list "${dir}/${_file}\n")
            endforeach()
            set(_list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}.${_part}.qmltests)
            file(CONFIGURE OUTPUT ${_list_file} CONTENT "${_list}" @ONLY)
            set(_sq_part_input_${_part} ${_list_file} PARENT_SCOPE)
        endif()
    endforeach()
    set(_sq_parts ${_names} PARENT_SCOPE)
endfunction()

# sq_qml_test_setup(<name> SOURCES ... [LIBS ...]): a Qt Quick runners' set-up (the source
# defining sqQuickTestSetup) compiled once for every runner naming it as its SETUP, with the
# flags and precompiled header of a test program's own sources.
function(sq_qml_test_setup name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    qt_add_library(${name} OBJECT ${ARG_SOURCES})
    sq_target_defaults(${name})
    sq_test_defaults(${name})
    _sq_pch_use(${name} TEST)
    target_link_libraries(${name} PRIVATE Qt6::QuickTest Qt6::Quick Qt6::Test)
    sq_test_link(${name} ${ARG_LIBS})
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt, in name order, so a
# new room needs no edit outside its own folder.
function(sq_add_subfolders)
    file(GLOB _children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT _children)
    foreach(_child IN LISTS _children)
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
            add_subdirectory(${_child})
        endif()
    endforeach()
endfunction()
