# Fails when a library includes a header of a library it may not use.
#
#   cmake -DLAYER_MAP=<layers.cmake> -DSOURCE_ROOT=<repository root> -P CheckLayers.cmake
#
# The layer map (written by hat_write_layer_map at configure time) sets HAT_LAYERS, and per
# layer HAT_LAYER_<name>_DEPS (the layers it links) and HAT_LAYER_<name>_FILES or _DIRS (what
# it owns, relative to the root). A quoted include is looked up beside the including file, then
# below each of HAT_LAYER_INCLUDE_BASES; an include that resolves to a file of a layer that is
# neither the includer's own nor one it reaches through its DEPS is a violation, and so is a
# source under HAT_LAYER_OWNED_ROOTS that no layer owns.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED LAYER_MAP OR NOT DEFINED SOURCE_ROOT)
  message(FATAL_ERROR "check-layers: pass -DLAYER_MAP=<file> and -DSOURCE_ROOT=<dir>")
endif()
if(NOT EXISTS ${LAYER_MAP})
  message(FATAL_ERROR "check-layers: layer map ${LAYER_MAP} does not exist")
endif()
include(${LAYER_MAP})

# Ownership: OWNER_<path> for listed files; directory prefixes are tried afterwards.
set(owned_dirs "")
foreach(layer ${HAT_LAYERS})
  foreach(file ${HAT_LAYER_${layer}_FILES})
    if(DEFINED "OWNER_${file}" AND NOT "${OWNER_${file}}" STREQUAL layer)
      message(SEND_ERROR "check-layers: ${file} is listed by both ${OWNER_${file}} and ${layer}")
    endif()
    set("OWNER_${file}" ${layer})
  endforeach()
  foreach(dir ${HAT_LAYER_${layer}_DIRS})
    list(APPEND owned_dirs ${dir})
    set("DIR_OWNER_${dir}" ${layer})
  endforeach()
endforeach()

function(owner_of path out)
  if(DEFINED "OWNER_${path}")
    set(${out} ${OWNER_${path}} PARENT_SCOPE)
    return()
  endif()
  foreach(dir ${owned_dirs})
    string(FIND "${path}" "${dir}" at)
    if(at EQUAL 0)
      set(${out} ${DIR_OWNER_${dir}} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Reach: a layer may use itself and everything below it through DEPS.
foreach(layer ${HAT_LAYERS})
  set(reach ${layer})
  set(queue ${HAT_LAYER_${layer}_DEPS})
  while(queue)
    list(POP_FRONT queue next)
    if(NOT next IN_LIST reach)
      list(APPEND reach ${next})
      list(APPEND queue ${HAT_LAYER_${next}_DEPS})
    endif()
  endwhile()
  set("REACH_${layer}" ${reach})
endforeach()

# The files each layer owns, with directory-owned layers expanded.
set(violations 0)
foreach(layer ${HAT_LAYERS})
  set(files ${HAT_LAYER_${layer}_FILES})
  foreach(dir ${HAT_LAYER_${layer}_DIRS})
    file(GLOB_RECURSE found RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/${dir}*.h ${SOURCE_ROOT}/${dir}*.cpp)
    list(APPEND files ${found})
  endforeach()
  set("ALL_FILES_${layer}" ${files})
endforeach()

foreach(layer ${HAT_LAYERS})
  foreach(file ${ALL_FILES_${layer}})
    if(NOT EXISTS ${SOURCE_ROOT}/${file})
      message("check-layers: ${file} of ${layer} does not exist")
      math(EXPR violations "${violations} + 1")
      continue()
    endif()
    get_filename_component(here ${file} DIRECTORY)
    file(STRINGS ${SOURCE_ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" spelt "${line}")
      set(target "")
      foreach(base "${here}" ${HAT_LAYER_INCLUDE_BASES})
        cmake_path(APPEND base "${spelt}" OUTPUT_VARIABLE candidate)
        cmake_path(NORMAL_PATH candidate)
        if(EXISTS ${SOURCE_ROOT}/${candidate} AND NOT IS_DIRECTORY ${SOURCE_ROOT}/${candidate})
          set(target ${candidate})
          break()
        endif()
      endforeach()
      if(target STREQUAL "")
        continue()  # a system or generated header
      endif()
      owner_of(${target} target_layer)
      if(target_layer STREQUAL "")
        continue()  # unowned files are reported below when they lie under an owned root
      endif()
      if(NOT target_layer IN_LIST REACH_${layer})
        message("check-layers: ${file} (${layer}) includes \"${spelt}\" of ${target_layer}, "
                "which ${layer} may not use")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

# Every source under an owned root belongs to a layer; an unlisted one would be built by nobody
# or included from anywhere.
foreach(root ${HAT_LAYER_OWNED_ROOTS})
  file(GLOB_RECURSE found RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/${root}*.h ${SOURCE_ROOT}/${root}*.cpp)
  foreach(file ${found})
    owner_of(${file} layer)
    if(layer STREQUAL "")
      message("check-layers: ${file} is listed by no library")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "check-layers: ${violations} violation(s)")
endif()
message("check-layers: no include runs against the layers")
