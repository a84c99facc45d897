# Helpers that keep every library and test executable built the same way.

set(LUMIVAST_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

# lumivast_add_library(<folder> [PUBLIC <libs>...] [PRIVATE <libs>...])
# The target is named after the folder (Lumivast.Common) with the alias Lumivast::Common; the
# application's folders get theirs the same way (Ostrel_ServiceApp.Core is Ostrel_ServiceApp::Core).
# Sources are every .cpp below the folder except a Program/ folder (an executable's entry point)
# and a Qml/ folder (the C++ side of the folder's QML module, built into that module's target);
# headers sit beside them and are included from the repository root.
function(lumivast_add_library name)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/(Program|Qml)/")
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    list(FILTER headers EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/Qml/")
    string(REPLACE "." "::" alias_suffix "${name}")
    string(REPLACE "Lumivast::" "" alias_suffix "${alias_suffix}")
    if(sources)
        add_library(${name} STATIC ${sources} ${headers})
        target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
        target_compile_options(${name} PRIVATE ${LUMIVAST_WARNINGS})
        target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    else()
        # A library of headers only (interfaces so far): nothing to compile, same usage.
        add_library(${name} INTERFACE ${headers})
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${name} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
    endif()
    if(name MATCHES "^Lumivast\\.")
        add_library(Lumivast::${alias_suffix} ALIAS ${name})
    else()
        add_library(${alias_suffix} ALIAS ${name})
    endif()
endfunction()

# lumivast_add_test(<library folder> <libs>...)
# One GoogleTest executable per library, from every .cpp in tests/<library folder>/.
function(lumivast_add_test name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h")
    set(target "${name}.Tests")
    add_executable(${target} ${sources})
    target_compile_options(${target} PRIVATE ${LUMIVAST_WARNINGS})
    target_link_libraries(${target} PRIVATE Lumivast.TestSupport ${ARGN})
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
