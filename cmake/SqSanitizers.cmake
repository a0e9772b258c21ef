# AddressSanitizer + UndefinedBehaviorSanitizer for the test build. A finding aborts the
# process, so the test that triggered it fails.
if(SQ_SANITIZE)
    set(_sq_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_compile_options(${_sq_san})
    add_link_options(-fsanitize=address,undefined)
endif()
