# What keeps the build cheap as the code grows: a faster linker and unity builds.
#
# Unity builds: the sources of a room listed in SQ_UNITY_ROOMS are compiled in batches of
# SQ_UNITY_BATCH_SIZE files, so the Qt headers every source includes are parsed once a batch
# instead of once a file (parsing them is most of a source's compile time). A room joins by
# name; its generated sources (moc, QML type registration, compiled QML) join with it. A file
# that cannot share a batch (an unnamed-namespace helper whose name another file of the room
# also uses, a macro it leaves defined) is listed by name in SQ_UNITY_SKIP_FILES, or the room
# leaves the list. A clash of names with external linkage (an inline function or a class of a
# named namespace, defined twice apart) is renamed instead: the files would still meet in one
# library or grouped test program, which would then use one of the two definitions for both.
# `-DSQ_UNITY=OFF` builds every file on its own, e.g. to check that each source includes what
# it uses.

option(SQ_UNITY "Compile the rooms of SQ_UNITY_ROOMS as unity builds" ON)
set(SQ_UNITY_BATCH_SIZE 32 CACHE STRING "Sources per unity batch of a room")
# A grouped test program's batches stay smaller: its tests' file-local fixtures and helpers
# (a Leaf, a kPage, a medallion()) are written apart from their neighbours', and all but two
# programs fit in one batch of 16 anyway.
set(SQ_UNITY_TEST_BATCH_SIZE 16 CACHE STRING "Sources per unity batch of a grouped test program")

# Rooms (library targets) built as unity builds.
set(SQ_UNITY_ROOMS
    sq_app_services sq_arabic_text sq_assets sq_async sq_ayah_numbering sq_badges
    sq_compression sq_database sq_folders sq_guide sq_json sq_kit sq_layout sq_licenses
    sq_net sq_numerals sq_prefs sq_print_labels sq_registry sq_rtl_keys sq_schedule
    sq_settings sq_share sq_study_marks sq_theme sq_time_zone sq_raster
    sq_database_assets sq_mushaf_data sq_mushaf_geometry sq_mushaf_ink sq_quran_data
    sq_quran_notes
    sq_glass_tab_bar sq_mushaf_share sq_qirfa_l10n sq_vector_stream sq_mushaf_pack sq_mushaf_pack_testing
    sq_quran_search sq_quran_search_testing sq_search_ui sq_study_tools sq_study_corpus sq_study_qa sq_study_places
    sq_mushaf_reflow
    sq_quran_controller sq_quran_page_view sq_quran_shared sq_desktop_commands
    sq_platform sq_audio sq_audio_fake sq_net_fake sq_testsupport sq_loopback_server
    sq_mushaf_words sq_mushaf_word_format sq_print_label_fixture sq_sample_assets_lib
    sq_muslim_tools sq_onboarding sq_quran_overlays sq_quran_ticker sq_quran_audio_feature
    sq_quran_shell sq_settings_screens sq_quran
    sq_quran_reader sq_quran_chrome sq_quran_printed sq_quran_tray sq_bookmarks sq_quran_share
    sq_quran_audio sq_reading_stats sq_quran_reading_stats sq_quran_index sq_quran_menu sq_quran_reader_settings
    sq_quran_word_study sq_quran_tray_tools sq_family_apps
    sq_app_root sq_quran_chrome_marks sq_quran_listening sq_quran_printed_views sq_tasmee sq_tasmee_history
    sq_tafsir_data sq_library sq_library_packs sq_library_screens sq_zip sq_book_pack sq_books
    sq_study_data sq_quran_study sq_study_packs sq_note_images
    sq_prayer_times sq_world_cities sq_libya_prayer_times sq_khatma_plan
    sq_app_support sq_app_support_chat sq_whats_new sq_sample_sync sq_khatma_store sq_khatma sq_study sq_support sq_account_sync sq_reminders sq_tafsir_audio sq_tafsir_audio_views
    sq_mawsuah_data sq_mawsuah_testing sq_mawsuah sq_mawsuah_blocks sq_books_model
    sq_main_window sq_mushaf_reflow_services sq_mushaf_reflow_view sq_rasm sq_rasm_ink sq_study_vocab sq_study_vocab_page)
# Sources (file names) that are always compiled on their own.
set(SQ_UNITY_SKIP_FILES
    # Its kChunk is also compression.cpp's.
    inflater.cpp
    # Its positiveFinite() is also mushaf_zoom_viewer.cpp's.
    mushaf_page_raster.cpp
    # Its page() helper differs from the one of tst_svg_document.cpp.
    tst_ink_builder.cpp
    # Its finish() and readFile() helpers differ from those of tst_http_client.cpp.
    tst_fake_http_client.cpp
    # Its readFile() is also tst_sample_assets.cpp's.
    tst_sample_recitations.cpp
    # Their kInfoIcon is also leaf_ayah_actions.cpp's.
    leaf_selection.cpp reader_selection.cpp
    # Its kInfoIcon and kWifiIcon are also leaf_page_cards.cpp's.
    leaf_ayah_actions.cpp
    # Its State and state() are also printed_baselines.cpp's.
    printed_ayah_source.cpp
    # Its logSkipped() is also recitation.cpp's, its optionalArray() reciter_ranking.cpp's.
    quran_audio_catalog.cpp
    # Its Leaf fixture differs from the one of tst_leaf_selection.cpp.
    tst_page_leaf_overlays.cpp
    # Its render() is also tst_vector_stream.cpp's.
    tst_vector_composer.cpp
    # Their kEndpoints, ms() and await() helpers are also their neighbours'.
    tst_ayah_timings.cpp tst_quran_ayah_units.cpp tst_quran_audio_catalog.cpp tst_quran_audio_source_provider.cpp
    tst_quran_audio_service.cpp tst_quran_ayah_recitation.cpp
    # Its FakeHttpClient must not meet the loopback server's HttpRequest.
    tst_quran_stream_recovery.cpp)

# Runs at the end of the folder that defines <target>, once all its own sources are known
# (the sources Qt generates later, at the end of the folder, join the batches). With
# GENERATED_ONLY, every source listed so far (those of the room's own folder) stays on its own.
function(_sq_unity_apply target mode)
    get_target_property(_grouped ${target} SQ_GROUPED_TEST_HEADER)
    set(_batch ${SQ_UNITY_BATCH_SIZE})
    if(_grouped)
        set(_batch ${SQ_UNITY_TEST_BATCH_SIZE})
    endif()
    set_target_properties(${target} PROPERTIES
        UNITY_BUILD ON
        UNITY_BUILD_BATCH_SIZE ${_batch})
    _sq_unity_mocs(${target})
    get_target_property(_sources ${target} SOURCES)
    foreach(_source IN LISTS _sources)
        get_filename_component(_name "${_source}" NAME)
        set(_own TRUE)
        if(IS_ABSOLUTE "${_source}")
            cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${_source}" NORMALIZE _in_build)
            if(_in_build)
                set(_own FALSE)
            endif()
        endif()
        if(_name IN_LIST SQ_UNITY_SKIP_FILES OR (mode STREQUAL "GENERATED_ONLY" AND _own))
            set_source_files_properties(${_source} TARGET_DIRECTORY ${target}
                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
            # A grouped test program's source outside the batches includes the program's
            # header itself (the batches include it before each of their sources).
            if(_grouped AND _own AND _name MATCHES "\\.(cpp|cc|cxx)$")
                set_source_files_properties(${_source} TARGET_DIRECTORY ${target}
                    PROPERTIES COMPILE_OPTIONS "-include;${_grouped}")
            endif()
        endif()
    endforeach()
endfunction()

# moc's collection of a target's headers (<target>_autogen/mocs_compilation.cpp) is a
# generated source CMake never puts in a unity batch: compiled on its own it loaded the
# precompiled header again for a few meta-objects (0.6 to 2 s each, for some 80 rooms with
# headers moc reads) or for nothing at all. A unity target instead compiles it inside its last
# batch, through a one-line source of its own that includes it (the collection itself is left
# uncompiled); the meta-objects are the same. Only where the generator has one collection
# (single-configuration generators; multi-configuration ones name one a configuration).
option(SQ_UNITY_MOCS "Compile the moc collection of a unity target inside its batches" ON)
function(_sq_unity_mocs target)
    get_target_property(_automoc ${target} AUTOMOC)
    get_property(_multi GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
    if(NOT SQ_UNITY_MOCS OR NOT _automoc OR _multi)
        return()
    endif()
    get_target_property(_bin ${target} BINARY_DIR)
    set(_collection ${_bin}/${target}_autogen/mocs_compilation.cpp)
    set(_wrapper ${_bin}/${target}_mocs_in_batch.cpp)
    # An empty collection declares one enum, the same in every target: renamed apart, since a
    # batch may hold the collections of several targets (the asset tool's copies of rooms).
    string(MAKE_C_IDENTIFIER "${target}" _id)
    file(CONFIGURE OUTPUT ${_wrapper} @ONLY CONTENT
"#define some_compilers some_compilers_${_id}
#define need_more_than_nothing need_more_than_nothing_${_id}
#include \"${_collection}\"
#undef need_more_than_nothing
#undef some_compilers
")
    target_sources(${target} PRIVATE ${_wrapper})
    set_source_files_properties(${_collection} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()

# sq_unity(<target>): compiles <target> as a unity build when it is one of SQ_UNITY_ROOMS;
# any other room gets unity batches of its generated sources only (compiled QML, the QML type
# registration), which never clash, so files others add to it stay on their own.
function(sq_unity target)
    if(NOT SQ_UNITY)
        return()
    endif()
    set(_mode ALL)
    if(NOT target IN_LIST SQ_UNITY_ROOMS)
        set(_mode GENERATED_ONLY)
    endif()
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _sq_unity_apply [[${target}]] ${_mode})")
endfunction()

# Grouped test programs: the Qt Test programs of a folder listed here (relative to the source
# root) are built as one program, a unity build, that runs the tests named by its first
# argument (SQ_TEST_ONE_PROCESS below: which run together in one process). A test joins when its
# own source is <test name>.cpp and ends with QTEST_MAIN, QTEST_GUILESS_MAIN or
# QTEST_APPLESS_MAIN (a test with a main() of its own keeps its own program). One program
# links once and parses the Qt Test headers once a batch instead of once a test.
# features/quran/reflow/view/tests stays out: its two tests, run one after the other in one
# process, find the second's washes and frame never settling (each passes alone).
set(SQ_GROUPED_TEST_FOLDERS
    tests/support/tests tools/sample_assets/tests
    core/app_services/tests core/arabic_text/tests core/assets/tests core/async/tests
    core/audio/tests core/ayah_numbering/tests core/badges/tests core/compression/tests
    core/database/tests core/folders/tests core/guide/tests core/json/tests core/kit/tests
    core/layout/tests core/licenses/tests core/net/tests core/numerals/tests
    core/platform/tests core/prefs/tests core/print_labels/tests core/registry/tests
    core/rtl_keys/tests core/schedule/tests core/settings/tests core/share/tests core/study_marks/tests core/main_window/tests
    core/theme/tests core/time_zone/tests
    data/database_assets/tests data/mushaf/tests data/mushaf_geometry/tests
    data/mushaf_ink/tests data/mushaf_words/tests data/quran/tests data/quran_notes/tests
    packages/glass_tab_bar/tests packages/mushaf_share/tests packages/qirfa_l10n/tests
    packages/mushaf_pack/tests packages/quran_search/tests packages/mushaf_reflow/tests
    features/muslim_tools/tests features/onboarding/tests features/quran/chrome/ticker/tests
    features/quran/controller/tests features/quran/overlays/tests
    features/quran/page_view/tests features/quran/shared/tests features/quran_audio/tests
    features/quran_shell/desktop_commands/tests features/quran_shell/tests
    features/settings/tests
    app/tests features/quran/tests features/quran/reader/tests features/quran/chrome/tests
    features/quran/printed/tests features/quran/tray/tests features/quran/share/tests
    data/bookmarks/tests data/reading_stats/tests data/tasmee_history/tests features/quran/reading_stats/tests features/quran/index/tests features/quran/menu/tests features/quran/reader_settings/tests
    features/quran/word_study/tests features/quran/tray_tools/tests features/family_apps/tests
    features/tasmee/tests features/search/tests features/study_tools/tests features/study_tools/vocab/tests features/study_tools/corpus/tests features/study_tools/qa/tests features/study_tools/places/tests
    packages/vector_stream/tests packages/quran_audio/tests features/quran/listening/tests
    features/quran/printed/views/tests features/quran/chrome/marks/tests
    data/tafsir/tests data/library/tests data/library_packs/tests data/note_images/tests features/library/tests
    core/zip/tests data/book_pack/tests features/books/tests
    data/study/tests features/quran/study/tests data/study_packs/tests
    packages/prayer_times/tests data/libya_prayer_times/tests packages/khatma_plan/tests
    packages/app_support/tests packages/app_support/chat/tests packages/whats_new/tests features/support/tests
    features/support/sync/tests
    tools/app_icon/tests
    data/khatma/tests features/khatma/tests features/reminders/tests
    data/rasm/tests data/rasm_ink/tests features/study/tests features/tafsir_audio/tests
    features/tafsir_audio/views/tests
    features/mawsuah/data/tests features/mawsuah/tests features/mawsuah/blocks/tests
    features/books/model/tests features/quran/reflow/tests)

# sq_grouped_test(<out-var> <test name> <sources...>): sets <out-var> to the grouped program
# of the current folder (made on first use) when the test joins one, else to "".
function(sq_grouped_test out name)
    set(${out} "" PARENT_SCOPE)
    file(RELATIVE_PATH _folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT SQ_UNITY OR NOT _folder IN_LIST SQ_GROUPED_TEST_FOLDERS)
        return()
    endif()
    set(_own "")
    foreach(_source IN LISTS ARGN)
        get_filename_component(_base "${_source}" NAME_WE)
        if(_base STREQUAL name AND _source MATCHES "\\.cpp$")
            get_filename_component(_own "${_source}" ABSOLUTE)
        endif()
    endforeach()
    if(NOT _own)
        return()
    endif()
    file(READ ${_own} _text)
    if(NOT _text MATCHES "QTEST_(GUILESS_|APPLESS_)?MAIN\\(" OR _text MATCHES "int main\\(")
        return()
    endif()
    string(REGEX REPLACE "/tests$" "" _program "${_folder}")
    string(REPLACE "/" "_" _program "tst_group_${_program}")
    if(NOT TARGET ${_program})
        # One main for every grouped program, compiled once.
        if(NOT TARGET sq_grouped_test_main)
            add_library(sq_grouped_test_main OBJECT ${CMAKE_SOURCE_DIR}/tests/support/grouped_test_main.cpp)
            target_include_directories(sq_grouped_test_main PRIVATE ${CMAKE_SOURCE_DIR})
            sq_target_defaults(sq_grouped_test_main)
        endif()
        qt_add_executable(${_program})
        target_link_libraries(${_program} PRIVATE sq_grouped_test_main)
        sq_target_defaults(${_program})
        sq_test_defaults(${_program})
        target_include_directories(${_program} PRIVATE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${_program} PRIVATE Qt6::Test)
        # Each test's source sees tests/support/grouped_test.h first. The unity batches include
        # it before each source rather than through a forced include of the whole program, so
        # that nothing else of the program pays for it (with -DSQ_UNITY_MOCS=OFF its empty moc
        # collection compiles without it and the precompiled header: 0.02 s instead of 0.6 s).
        set(_header ${CMAKE_SOURCE_DIR}/tests/support/grouped_test.h)
        set_target_properties(${_program} PROPERTIES
            SQ_GROUPED_TEST_HEADER ${_header}
            UNITY_BUILD_CODE_BEFORE_INCLUDE "#include \"${_header}\"")
        cmake_language(EVAL CODE "cmake_language(DEFER CALL _sq_unity_apply [[${_program}]] ALL)")
        cmake_language(EVAL CODE "cmake_language(DEFER CALL _sq_grouped_tests_add [[${_program}]])")
    endif()
    set(${out} ${_program} PARENT_SCOPE)
endfunction()

# One process for the tests of a grouped program: starting a sanitized test process (loading
# and relocating the test image, the leak check at its end) cost some 0.3 to 0.5 CPU seconds,
# more than many a test itself. With SQ_TEST_ONE_PROCESS the tests sq_add_test leaves to it
# (those without settings of their own) are one ctest test named after the program, which runs
# them one after another (`<program> <test>,<test>,...`); a failure names the failing test
# functions in the output as before, and the retry of a failed test (scripts/test) runs the
# program's tests again. Each test's name is also one of the ctest test's labels (`ctest -L`).
# `<program> <test>` still runs one of them alone.
option(SQ_TEST_ONE_PROCESS "Run the plain tests of a grouped test program in one process" ON)
function(_sq_grouped_tests_add program)
    get_target_property(_tests ${program} SQ_GROUPED_TESTS)
    if(NOT _tests)
        return()
    endif()
    get_target_property(_labels ${program} SQ_GROUPED_TEST_LABELS)
    if(NOT _labels)
        set(_labels "")
    endif()
    list(LENGTH _tests _count)
    if(_count EQUAL 1)
        set(_name ${_tests})
    else()
        set(_name ${program})
    endif()
    list(JOIN _tests "," _list)
    add_test(NAME ${_name} COMMAND ${program} ${_list})
    set(_all_labels unit ${_labels} ${_tests})
    list(REMOVE_DUPLICATES _all_labels)
    set_tests_properties(${_name} PROPERTIES
        TIMEOUT 900
        LABELS "${_all_labels}"
        ENVIRONMENT "${SQ_TEST_ENV}")
endfunction()

# Test programs and benchmarks (their own sources, not the rooms they link) are compiled with
# SQ_TEST_COMPILE_OPTIONS after the build type's flags. scripts/test passes -O0: in the
# sanitized test build that makes a test source about a third cheaper to compile than -O1, the
# code under test keeps the build type's optimisation, so the tests run about as fast. The
# sanitized test build has no benchmarks: they are built and run in the optimised build of
# scripts/run (build/).
set(SQ_TEST_COMPILE_OPTIONS "" CACHE STRING "Extra compile options of test programs' own sources")
function(sq_test_defaults target)
    if(SQ_TEST_COMPILE_OPTIONS)
        target_compile_options(${target} PRIVATE ${SQ_TEST_COMPILE_OPTIONS})
    endif()
    get_target_property(_type ${target} TYPE)
    if(_type STREQUAL "EXECUTABLE")
        _sq_pch_use(${target} TEST)
    endif()
endfunction()

# A faster linker than the default one when the machine has it: lld. Linking is a large part
# of a build with many test programs, each linking the rooms it tests. mold (1.10 in Debian 12)
# is not used: in a program whose only thread-local data is a byte of .tbss it may start the
# read-only-after-relocation range on a page no segment maps, and the loader then refuses the
# program ("cannot apply additional memory protection after relocation").
# Thin static libraries: a room's archive lists its objects instead of holding a copy of them.
# Every object of the tree was in the build folder twice (some 900 MB a build folder), and the
# machine keeps a sanitized and an optimised build for each worktree; the linkers (lld, GNU ld)
# read thin archives as they read full ones, whole-archive included.
if(CMAKE_AR MATCHES "(^|/)(llvm-)?ar(-[0-9]+)?$" AND NOT WIN32)
    foreach(_lang C CXX)
        set(CMAKE_${_lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
        set(CMAKE_${_lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
    endforeach()
endif()

option(SQ_FAST_LINKER "Link with lld when the machine has it" ON)
# The lld to link with (empty: the compiler's default linker). The newest one the machine has
# is taken, from 15 on preferred: an lld 15 or later packs the relative relocations into a
# table (DT_RELR, `-z pack-relative-relocs`) a few bytes each instead of 24. The test image
# held 4.2 M of them, 110 MB its loader walked through in every test process. glibc 2.36 only
# loads such a program when it names the GLIBC_ABI_DT_RELR version, which lld 15 and later
# write, so a program so linked must also run: the check below links and starts one.
if(SQ_FAST_LINKER AND NOT WIN32 AND NOT DEFINED CACHE{SQ_LLD})
    # Candidates: an ld.lld on the path (plain or with its version), and the one of each llvm
    # folder (Debian's lld-<n> packages install there only).
    set(_sq_candidates "")
    foreach(_major RANGE 30 15 -1)
        unset(_sq_found)
        find_program(_sq_found NAMES ld.lld-${_major} NO_CACHE)
        list(APPEND _sq_candidates ${_sq_found} /usr/lib/llvm-${_major}/bin/ld.lld)
    endforeach()
    unset(_sq_found)
    find_program(_sq_found NAMES ld.lld NO_CACHE)
    list(APPEND _sq_candidates ${_sq_found})
    set(_sq_lld "")
    set(_sq_lld_major 0)
    foreach(_candidate IN LISTS _sq_candidates)
        if(NOT EXISTS ${_candidate})
            continue()
        endif()
        execute_process(COMMAND ${_candidate} --version OUTPUT_VARIABLE _sq_version
            ERROR_QUIET RESULT_VARIABLE _sq_rc)
        if(_sq_rc EQUAL 0 AND _sq_version MATCHES "LLD ([0-9]+)" AND CMAKE_MATCH_1 GREATER _sq_lld_major)
            set(_sq_lld_major ${CMAKE_MATCH_1})
            set(_sq_lld ${_candidate})
        endif()
    endforeach()
    set(SQ_LLD "${_sq_lld}" CACHE FILEPATH "The lld to link with (empty: the compiler's default linker)")
endif()

# How the compiler is told to use SQ_LLD: clang by its path, gcc (which looks the linker up by
# name) through a folder of the build holding only an ld.lld that points at it.
set(SQ_LINK_WITH "")
if(SQ_FAST_LINKER AND SQ_LLD AND NOT WIN32)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        set(SQ_LINK_WITH -fuse-ld=lld --ld-path=${SQ_LLD})
    else()
        set(_sq_dir ${CMAKE_BINARY_DIR}/sq_linker)
        file(MAKE_DIRECTORY ${_sq_dir})
        file(CREATE_LINK ${SQ_LLD} ${_sq_dir}/ld.lld SYMBOLIC)
        set(SQ_LINK_WITH -fuse-ld=lld -B${_sq_dir}/)
    endif()
    include(CheckCXXSourceCompiles)
    string(MAKE_C_IDENTIFIER "${CMAKE_CXX_COMPILER_ID}_${SQ_LLD}" _sq_id)
    set(CMAKE_REQUIRED_LINK_OPTIONS ${SQ_LINK_WITH})
    check_cxx_source_compiles("int main() { return 0; }" SQ_LLD_WORKS_${_sq_id})
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(NOT SQ_LLD_WORKS_${_sq_id})
        set(SQ_LINK_WITH "")
    endif()
endif()

# Packed relative relocations wherever the programs run on the machine that builds them.
# --fatal-warnings: an lld before 15 only warns of the option it does not know.
option(SQ_PACK_RELOCS "Pack relative relocations (DT_RELR) when the linker and the loader can" ON)
set(SQ_RELR OFF)
if(SQ_PACK_RELOCS AND SQ_LINK_WITH AND NOT CMAKE_CROSSCOMPILING)
    include(CheckCXXSourceRuns)
    set(CMAKE_REQUIRED_LINK_OPTIONS ${SQ_LINK_WITH} "LINKER:-z,pack-relative-relocs" "LINKER:--fatal-warnings")
    # A pointer in data: in a position-independent program, a relative relocation.
    check_cxx_source_runs("static int seven = 7; int *p = &seven; int main() { return *p == 7 ? 0 : 1; }"
        SQ_RELR_RUNS_${_sq_id})
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(SQ_RELR_RUNS_${_sq_id})
        set(SQ_RELR ON)
    endif()
endif()

if(SQ_LINK_WITH)
    if(SQ_RELR)
        message(STATUS "Linking with ${SQ_LLD}, relative relocations packed")
        add_link_options(${SQ_LINK_WITH} "LINKER:-z,pack-relative-relocs")
    else()
        message(STATUS "Linking with ${SQ_LLD}")
        add_link_options(${SQ_LINK_WITH})
    endif()
endif()

# moc follows every #include of a source or header it can find, to learn the macros it reads,
# and the standard headers under each Qt header made up most of its time (a test source of the
# reader took moc 4 s, against 0.7 s without them) while they define nothing moc reads. With
# SQ_MOC_OWN_HEADERS every target's moc runs through cmake/sq_moc.in, which leaves the
# compiler's own header folders (the C++ and C libraries, the compiler's builtins) off moc's
# search path; the Qt folders and ours stay, and moc's output is the same.
option(SQ_MOC_OWN_HEADERS "Run moc without the compiler's own header folders" ON)
set(SQ_MOC_WRAPPED OFF)
if(SQ_MOC_OWN_HEADERS AND UNIX AND TARGET Qt6::moc)
    get_target_property(SQ_MOC_REAL Qt6::moc LOCATION)
    # A folder that holds Qt's own headers stays on the path whatever else it holds.
    get_target_property(_sq_qt_dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
    set(_sq_drop "")
    foreach(_dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
        if(NOT _dir IN_LIST _sq_qt_dirs)
            string(APPEND _sq_drop " \"${_dir}\"")
        endif()
    endforeach()
    set(SQ_MOC_DROP "${_sq_drop}")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/sq_moc.in ${CMAKE_BINARY_DIR}/sq_moc @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(SQ_MOC_WRAPPED ON)
endif()

# Every target with AUTOMOC also compiles moc's collection of its headers' moc output
# (<target>_autogen/mocs_compilation.cpp), which is empty when no header of the target declares
# anything for moc: so it is for most of them (the test programs include their moc output in
# their sources, the QML plugins are generated sources). An empty one took 0.15 s to compile,
# most of it loading the precompiled header, against 0.02 s without it. It compiles without the
# precompiled header when none of the headers moc reads for the target (those among its
# sources and those named like one of its sources, beside it) names a moc macro; a header not
# written yet (generated) keeps the precompiled header, as does anything moc might read.
# (Measured cold on two cores: the collections' step time 127 s before, 271 s when the grouped
# test programs' collections lost the header, which they need for their forced include.)
function(_sq_moc_collection_pch target)
    # A unity target's collection is compiled inside its batches (_sq_unity_mocs).
    get_target_property(_bin ${target} BINARY_DIR)
    get_source_file_property(_inside ${_bin}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} HEADER_FILE_ONLY)
    if(_inside)
        return()
    endif()
    # A target that includes a header of its own into every source by a forced include
    # would parse it and all it includes in the collection too: there the header pays.
    get_target_property(_options ${target} COMPILE_OPTIONS)
    if(_options MATCHES "-include")
        return()
    endif()
    get_target_property(_sources ${target} SOURCES)
    get_target_property(_dir ${target} SOURCE_DIR)
    set(_headers "")
    foreach(_source IN LISTS _sources)
        if(_source MATCHES "\\$<")
            return()
        endif()
        cmake_path(ABSOLUTE_PATH _source BASE_DIRECTORY ${_dir} NORMALIZE OUTPUT_VARIABLE _path)
        if(_path MATCHES "\\.(h|hh|hpp|hxx|h\\+\\+)$")
            list(APPEND _headers ${_path})
        elseif(_path MATCHES "^(.*)\\.(cpp|cc|cxx|c\\+\\+|mm)$")
            foreach(_suffix .h .hh .hpp .hxx .h++ _p.h)
                if(EXISTS "${CMAKE_MATCH_1}${_suffix}")
                    list(APPEND _headers "${CMAKE_MATCH_1}${_suffix}")
                endif()
            endforeach()
        endif()
    endforeach()
    foreach(_header IN LISTS _headers)
        if(NOT EXISTS ${_header})
            return()
        endif()
        file(STRINGS ${_header} _found LIMIT_COUNT 1
            REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_ENUM_NS|Q_PLUGIN_METADATA|Q_INTERFACES|QML_ELEMENT")
        if(_found)
            return()
        endif()
    endforeach()
    set_source_files_properties(${_bin}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Once the whole tree is known: every target with AUTOMOC runs moc through the wrapper above,
# and compiles an empty moc collection without the precompiled header. The object libraries
# Qt makes for a QML module's compiled resources (<room>_resources_<n>) and its plugin's
# initialiser (<room>plugin_init) hold generated sources with nothing for moc or uic: they get
# neither (cold, their 169 moc steps and empty collections took 81 s).
function(_sq_automoc_apply dir)
    get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_target IN LISTS _targets)
        get_target_property(_automoc ${_target} AUTOMOC)
        if(NOT _automoc)
            continue()
        endif()
        get_target_property(_type ${_target} TYPE)
        if(_type STREQUAL "OBJECT_LIBRARY" AND _target MATCHES "(_resources_[0-9]+|plugin_init)$")
            set_target_properties(${_target} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
            continue()
        endif()
        if(SQ_MOC_WRAPPED)
            set_target_properties(${_target} PROPERTIES AUTOMOC_EXECUTABLE ${CMAKE_BINARY_DIR}/sq_moc)
        endif()
        if(SQ_PCH)
            _sq_moc_collection_pch(${_target})
        endif()
    endforeach()
    get_property(_children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(_child IN LISTS _children)
        _sq_automoc_apply(${_child})
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _sq_automoc_apply ${CMAKE_SOURCE_DIR})

# Rooms compiled without optimisation in the sanitized test build: SQ_ROOM_COMPILE_OPTIONS
# (scripts/test passes -O0) goes after the build type's flags of every room but those of
# SQ_HOT_ROOMS. A room's source compiles about 40 % faster at -O0 than at -O1 with both
# sanitizers on. The hot rooms are those the sample asset writers and the tests that read all
# 602 sample pages spend their time in (compression, the page vector streams, ink and words),
# and those the Qt Quick tests paint with every frame (the kit's soft shadows, a fifth of a
# reader test's time when blurred at -O0, and the page overlays' highlight paths): at -O0
# those runs would take several times longer than their compile saves.
set(SQ_ROOM_COMPILE_OPTIONS "" CACHE STRING "Extra compile options of the rooms outside SQ_HOT_ROOMS")
set(SQ_HOT_ROOMS
    sq_compression sq_vector_stream sq_mushaf_share sq_mushaf_ink sq_mushaf_geometry
    sq_mushaf_data sq_mushaf_words sq_mushaf_word_format sq_printed_baselines_format
    sq_mushaf_pack sq_ayah_numbering sq_arabic_text sq_json sq_database sq_quran_page_view
    sq_kit sq_raster sq_quran_overlays sq_mushaf_reflow)

# Precompiled headers (clang only): the Qt and standard headers nearly every source includes
# (cmake/sq_pch.h) are parsed once per kind of target instead of once per translation unit.
# A precompiled header only serves sources compiled with the same optimisation level and the
# same position-independence, so there is one donor per kind: the hot rooms, the other rooms
# and the test programs; every target of a kind reuses its donor's header (REUSE_FROM). gcc
# would quietly ignore a shared header whose macros differ, so it builds without them.
# -fno-pch-timestamp and the compiler cache's pch sloppiness (CMakeLists.txt) let the cache
# serve the header and the sources that use it.
option(SQ_PCH "Precompile the common Qt headers (clang)" ON)
if(SQ_PCH AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(SQ_PCH OFF)
endif()

# _sq_pch_donor(<donor> <LIBRARY|EXECUTABLE> <header> <options...>)
function(_sq_pch_donor donor type header)
    if(type STREQUAL "EXECUTABLE")
        add_executable(${donor} ${CMAKE_SOURCE_DIR}/cmake/sq_pch_main.cpp)
    else()
        add_library(${donor} STATIC ${CMAKE_SOURCE_DIR}/cmake/sq_pch_main.cpp)
    endif()
    # A precompiled header carries the macros of its donor's command line into every source
    # that uses it, so the donor defines only what every target has (Qt Core's): the header
    # paths of the other modules come without their usage requirements. Their QT_<MODULE>_LIB
    # macros would make <QTest>'s main of a Core-only program a QGuiApplication, and Qt Test's
    # folder macros differ from program to program.
    target_link_libraries(${donor} PRIVATE Qt6::Core)
    foreach(_module Gui Qml QmlModels Quick Test)
        if(TARGET Qt6::${_module})
            target_include_directories(${donor} PRIVATE $<TARGET_PROPERTY:Qt6::${_module},INTERFACE_INCLUDE_DIRECTORIES>)
        endif()
    endforeach()
    sq_target_defaults(${donor})
    target_compile_options(${donor} PRIVATE ${ARGN} "SHELL:-Xclang -fno-pch-timestamp")
    set_target_properties(${donor} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
    target_precompile_headers(${donor} PRIVATE ${header})
endfunction()

# _sq_pch_use(<target> <HOT|ROOM|TEST>): <target> reuses the precompiled header of its kind.
function(_sq_pch_use target kind)
    if(NOT SQ_PCH)
        return()
    endif()
    if(kind STREQUAL "HOT")
        set(_donor sq_pch_hot)
        if(NOT TARGET ${_donor})
            _sq_pch_donor(${_donor} LIBRARY ${CMAKE_SOURCE_DIR}/cmake/sq_pch.h)
        endif()
    elseif(kind STREQUAL "ROOM")
        set(_donor sq_pch_room)
        if(NOT TARGET ${_donor})
            _sq_pch_donor(${_donor} LIBRARY ${CMAKE_SOURCE_DIR}/cmake/sq_pch.h ${SQ_ROOM_COMPILE_OPTIONS})
        endif()
    elseif(kind STREQUAL "TOOL")
        # Made where the tool's targets are, after their folder has dropped the sanitizers.
        set(_donor sq_pch_tool)
        if(NOT TARGET ${_donor})
            _sq_pch_donor(${_donor} LIBRARY ${CMAKE_SOURCE_DIR}/cmake/sq_pch.h -O2)
        endif()
    else()
        set(_donor sq_pch_test)
        if(NOT TARGET ${_donor})
            _sq_pch_donor(${_donor} EXECUTABLE ${CMAKE_SOURCE_DIR}/cmake/sq_pch_test.h ${SQ_TEST_COMPILE_OPTIONS})
        endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${_donor})
endfunction()

# sq_generated_speed(<target>): the precompiled header of a target whose sources Qt writes
# (a QML module's plugin); they keep the build type's optimisation, as the hot rooms do.
function(sq_generated_speed target)
    _sq_pch_use(${target} HOT)
endfunction()

# sq_tool_speed(<target>): the precompiled header of the sample asset tool of the sanitized
# build and of its copies of the rooms, compiled plain at -O2 (tools/sample_assets): a fourth
# donor, since none of the others matches their flags. Parsing the Qt headers was about a
# sixth of a batch of the tool's own sources.
function(sq_tool_speed target)
    _sq_pch_use(${target} TOOL)
endfunction()

# sq_room_speed(<target> [NO_PCH]): a room's optimisation level and precompiled header.
# NO_PCH: the level alone, for a target whose flags no donor shares (hidden visibility).
function(sq_room_speed target)
    cmake_parse_arguments(ARG "NO_PCH" "" "" ${ARGN})
    if(target IN_LIST SQ_HOT_ROOMS)
        set(_kind HOT)
    else()
        if(SQ_ROOM_COMPILE_OPTIONS)
            target_compile_options(${target} PRIVATE ${SQ_ROOM_COMPILE_OPTIONS})
        endif()
        set(_kind ROOM)
    endif()
    if(NOT ARG_NO_PCH)
        _sq_pch_use(${target} ${_kind})
    endif()
endfunction()
