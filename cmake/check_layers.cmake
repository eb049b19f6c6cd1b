# Fails when a source file includes a header of a folder that its own folder
# may not use. Run by every build (target layer_check) and by the tests:
#   cmake -DSOURCE_DIR=<repository> -P cmake/check_layers.cmake
#
# The layers, low to high: base < number < object and storage < front <
# eval and exec < types < collect < persist < app. A folder uses its own
# layer and the layers below it; a new folder must be entered here.
set(allowed_base    base)
set(allowed_number  base number)
set(allowed_object  base number object storage)
set(allowed_storage base number object storage)
set(allowed_front   base number object storage front)
set(allowed_eval    base number object storage front eval exec)
set(allowed_exec    base number object storage front eval exec)
set(allowed_types   base number object storage front eval exec types)
set(allowed_collect base number object storage front eval exec types collect)
set(allowed_persist base number object storage front eval exec types collect persist)
set(allowed_app     base number object storage front eval exec types collect persist app)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers: SOURCE_DIR is not set")
endif()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}/src
     ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.inc)
set(faults)
foreach(source IN LISTS sources)
  if(NOT source MATCHES "/")
    continue()  # main.cpp starts the top layer
  endif()
  string(REGEX REPLACE "/.*" "" folder ${source})
  if(NOT DEFINED allowed_${folder})
    list(APPEND faults "src/${folder}/ is a folder of no layer (enter it in cmake/check_layers.cmake)")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/src/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z0-9_]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([a-z0-9_]+)/.*" "\\1" used ${line})
    list(FIND allowed_${folder} ${used} position)
    if(position EQUAL -1)
      string(STRIP "${line}" line)
      list(APPEND faults "src/${source}: ${line} (${folder}/ may not use ${used}/)")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " report)
  message(FATAL_ERROR "Includes against the layer order:\n  ${report}")
endif()
