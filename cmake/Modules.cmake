# velmora_module(NAME dep...): a static library of every .cpp in the calling folder.
function(velmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# A static library of `sources` under src/'s include root, or one of headers only when there
# are none (a module still being written).
function(velmora_static_library name sources)
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  velmora_warnings(${name})
endfunction()

function(velmora_module name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  velmora_static_library(${name} "${sources}" ${ARGN})
endfunction()

# velmora_game_library(NAME folder... DEPENDS dep...): one static library of every .cpp in the
# given folders under src/ (a folder that does not exist yet adds nothing until it does).
function(velmora_game_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS")
  set(sources)
  foreach(folder ${arg_UNPARSED_ARGUMENTS})
    file(GLOB folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  velmora_static_library(${name} "${sources}" ${arg_DEPENDS})
endfunction()

# velmora_test(NAME dep...): one GoogleTest program of every .cpp in the calling test folder.
function(velmora_test name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VELMORA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  velmora_warnings(${name})
  # The windowed tests get a virtual display where there is none (see the script).
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tools/with-display.sh)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                       PROPERTIES ENVIRONMENT "VELMORA_GENERATED_DIR=${PROJECT_BINARY_DIR}/generated")
endfunction()

# velmora_generator(TOOL TARGET OUTDIR STAMP COMMENT): runs the content tool TOOL at build time
# into OUTDIR as the always-built TARGET; TOOL writes the STAMP file last, so it re-runs only
# when the tool itself changes.
function(velmora_generator tool target outdir stamp comment)
  add_custom_command(
    OUTPUT ${outdir}/${stamp}
    COMMAND ${tool} ${outdir}
    DEPENDS ${tool}
    COMMENT "${comment} into ${outdir}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${outdir}/${stamp})
endfunction()
