# AddressSanitizer + UndefinedBehaviorSanitizer for the test build. A finding aborts the
# process, so the test that triggered it fails.
if(SQ_SANITIZE)
    set(_sq_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_compile_options(${_sq_san})
    add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build: every source is instrumented for libFuzzer's coverage feedback and checked by
# both sanitizers; only the fuzz targets link libFuzzer itself (see fuzz/CMakeLists.txt).
if(SQ_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "SQ_FUZZ needs clang (scripts/fuzz configures it)")
    endif()
    set(_sq_fuzz -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_compile_options(${_sq_fuzz})
    add_link_options(-fsanitize=address,undefined)
endif()
