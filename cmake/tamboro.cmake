# Shared build settings: warnings for our code (errors where TAMBORO_WERROR is on), optional
# sanitizers.
add_library(tamboro_options INTERFACE)
target_compile_options(tamboro_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
if(TAMBORO_WERROR)
    target_compile_options(tamboro_options INTERFACE -Werror)
endif()
# GCC 12 reports std::string concatenation as overlapping memcpy at -O2 and above (a known
# false positive of its -Wrestrict); keep the warning where the compiler gets it right.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(tamboro_options INTERFACE -Wno-restrict)
endif()
target_compile_definitions(tamboro_options INTERFACE TAMBORO_VERSION="${PROJECT_VERSION}")
target_include_directories(tamboro_options INTERFACE ${PROJECT_SOURCE_DIR})

# -fsanitize=undefined leaves out float-cast-overflow (a float converted to an integer that
# cannot hold it), which is exactly how an out-of-range tempo or length would go wrong.
set(TAMBORO_SANITIZERS address,undefined,float-cast-overflow)
if(TAMBORO_SANITIZE)
    target_compile_options(tamboro_options INTERFACE
        -fsanitize=${TAMBORO_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(tamboro_options INTERFACE -fsanitize=${TAMBORO_SANITIZERS})
endif()
if(TAMBORO_TSAN)
    target_compile_options(tamboro_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(tamboro_options INTERFACE -fsanitize=thread)
endif()
if(TAMBORO_FUZZ)
    target_compile_options(tamboro_options INTERFACE
        -fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer)
    target_link_options(tamboro_options INTERFACE -fsanitize=address,undefined)
endif()

# tamboro_library(NAME SOURCES ... DEPS ... [BACKENDS ...]): one static library of one layer.
# BACKENDS are the outside libraries it wraps (SDL2, Cairo, FluidSynth ...): linked PRIVATE,
# so their include paths stop at this library and what links it cannot include them.
function(tamboro_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;BACKENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC tamboro_options ${ARG_DEPS})
    if(ARG_BACKENDS)
        target_link_libraries(${name} PRIVATE ${ARG_BACKENDS})
    endif()
endfunction()

# tamboro_test(NAME SOURCES ... DEPS ... [LABELS ...] [RESOURCE_LOCK NAME]): one GoogleTest
# executable registered with CTest; its tests carry the labels (e.g. "threads" for the ones
# the tsan preset runs), and tests holding the same lock never run at the same time.
# Tests read the assets of the source tree (tests/support/test_main.cpp); only they may know
# where it is.
function(tamboro_test name)
    cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "SOURCES;DEPS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE tamboro_options ${ARG_DEPS} tamboro_test_main
        GTest::gtest)
    target_compile_definitions(${name} PRIVATE TAMBORO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    if(ARG_RESOURCE_LOCK)
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
            PROPERTIES RESOURCE_LOCK "${ARG_RESOURCE_LOCK}" LABELS "${ARG_LABELS}")
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()
