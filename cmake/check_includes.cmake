# Fails when a file includes a project header from a folder its layer may not use.
#   cmake -DLAYER=name -DFILES=a.cpp,b.h -DALLOWED=model,platform -DSTAMP=file -P check_includes.cmake
# A header's folder is what stands before its name: "platform/qt/qt_icon.h" is in platform/qt,
# which "platform" does not allow.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" files "${FILES}")
string(REPLACE "," ";" allowed "${ALLOWED}")
set(wrong "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
    get_filename_component(folder "${included}" DIRECTORY)
    if(NOT folder IN_LIST allowed)
      string(APPEND wrong "\n  ${file}: \"${included}\"")
    endif()
  endforeach()
endforeach()
if(wrong)
  string(REPLACE ";" ", " shown "${allowed}")
  message(FATAL_ERROR "The layer ${LAYER} may include only from ${shown}; these run the wrong way:"
    "${wrong}")
endif()
get_filename_component(stampFolder "${STAMP}" DIRECTORY)
file(MAKE_DIRECTORY "${stampFolder}")
file(TOUCH "${STAMP}")
