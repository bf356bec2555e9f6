# Warnings for the project's own targets: call qv_target_warnings(target).
function(qv_target_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
        -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual -Wnull-dereference
        -Wno-unused-parameter)
    # GCC 12 at -O3 (Release) reports impossible overlaps and uninitialised
    # reads inside libstdc++'s own std::string code (known false positives of
    # that release), so those two checks are off in Release builds there; the
    # tests' builds (-O2 and -O0) keep them.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE
            $<$<CONFIG:Release>:-Wno-restrict -Wno-maybe-uninitialized>)
    endif()
    if(QV_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

if(QV_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
