# How the game's own targets compile fast: several sources per compiler run (unity
# batches) and the heavy common headers parsed once per target (precompiled). Neither
# changes the code that is built; QUELLORY_UNITY=OFF compiles file by file again.
option(QUELLORY_UNITY "Compile each target's sources in batches (unity build)" ON)
set(QUELLORY_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")

# The headers most of the game's sources include.
set(QUELLORY_COMMON_HEADERS
  <algorithm> <functional> <map> <memory> <optional> <string> <string_view> <vector>
  <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# quellory_build_fast(TARGET [HEADERS h...] [ALONE file...])
#   HEADERS: precompiled for the target (none when left out).
#   ALONE:   sources compiled by themselves, outside the batches: their file-local
#            helpers share a name with another file's in the same target.
function(quellory_build_fast target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;ALONE")
  if(QUELLORY_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUELLORY_UNITY_BATCH})
    # In a batch a file's own types are no longer in "the main file", so GCC warns about
    # every class in it that holds one from an anonymous namespace; alone it would not.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    if(arg_ALONE)
      set_source_files_properties(${arg_ALONE} TARGET_DIRECTORY ${target}
                                  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endif()
  if(arg_HEADERS)
    target_precompile_headers(${target} PRIVATE ${arg_HEADERS})
  endif()
endfunction()
