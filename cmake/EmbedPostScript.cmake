# embed_postscript(<target> <file.ps>...): compiles PostScript files into a
# target as character arrays, one per piece (see embed-postscript.cmake), so
# that fixed document text stays readable PostScript in the source tree.
# The generated header <target>_pieces.h declares every piece; the target
# and whatever links it find it on their include path.
set(EMBED_POSTSCRIPT_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed-postscript.cmake)

function(embed_postscript target)
  set(inputs)
  foreach(file IN LISTS ARGN)
    get_filename_component(path ${file} ABSOLUTE)
    list(APPEND inputs ${path})
  endforeach()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_pieces.cpp)
  set(header ${CMAKE_CURRENT_BINARY_DIR}/${target}_pieces.h)
  add_custom_command(
    OUTPUT ${output} ${header}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DHEADER=${header} "-DINPUTS=${inputs}"
            -P ${EMBED_POSTSCRIPT_SCRIPT}
    DEPENDS ${inputs} ${EMBED_POSTSCRIPT_SCRIPT}
    COMMENT "Embedding PostScript pieces for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output} ${header})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
