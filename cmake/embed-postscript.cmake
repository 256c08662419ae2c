# Writes OUTPUT, a C++ source that holds the PostScript pieces of INPUTS as
# NUL-terminated character arrays, and HEADER, which declares them. A file is
# one piece, ps_<file name without extension>, or it begins with a line
# "%@ <name>" and holds several: each such line starts the piece
# ps_<file name>_<name>, which runs up to the next such line or the end of
# the file. The "%@" lines themselves are left out.
# Run as: cmake -DOUTPUT=<file.cpp> -DHEADER=<file.h> -DINPUTS=<a.ps;b.ps>
#         -P embed-postscript.cmake
cmake_minimum_required(VERSION 3.21)  # file(COPY_FILE ... ONLY_IF_DIFFERENT)
set(generated "// Generated at build time from PostScript sources; edit those instead.\n")
get_filename_component(header_name ${HEADER} NAME)
string(MAKE_C_IDENTIFIER "${header_name}" guard)
string(TOUPPER "${guard}" guard)
set(declarations "${generated}#ifndef ${guard}\n#define ${guard}\n\n")
set(source "${generated}#include \"${header_name}\"\n")
set(symbols)

function(add_piece symbol text)
  string(MAKE_C_IDENTIFIER "${symbol}" symbol)
  if(symbol IN_LIST symbols)
    message(FATAL_ERROR "The PostScript piece ${symbol} is defined twice")
  endif()
  set(symbols ${symbols} ${symbol} PARENT_SCOPE)
  set(declarations "${declarations}extern const char ${symbol}[];\n" PARENT_SCOPE)
  string(HEX "${text}" bytes)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  set(source "${source}\nextern const char ${symbol}[] = {\n    ${bytes}0x00};\n" PARENT_SCOPE)
endfunction()

foreach(input IN LISTS INPUTS)
  get_filename_component(stem ${input} NAME_WE)
  file(READ ${input} rest)
  string(FIND "${rest}" "%@ " first)
  if(NOT first EQUAL 0)
    string(FIND "${rest}" "\n%@ " later)
    if(NOT later EQUAL -1)
      message(FATAL_ERROR "${input}: a file of named pieces begins with its first \"%@ <name>\" line")
    endif()
    add_piece("ps_${stem}" "${rest}")
    continue()
  endif()
  while(NOT rest STREQUAL "")
    # rest begins with a "%@ <name>" line.
    string(FIND "${rest}" "\n" end)
    if(end EQUAL -1)
      message(FATAL_ERROR "${input}: the line \"${rest}\" names a piece and ends the file")
    endif()
    math(EXPR length "${end} - 3")
    string(SUBSTRING "${rest}" 3 ${length} name)
    string(STRIP "${name}" name)
    if(NOT name MATCHES "^[a-z0-9]+$")
      message(FATAL_ERROR "${input}: \"${name}\" is no piece name (lower-case letters and digits)")
    endif()
    math(EXPR start "${end} + 1")
    string(SUBSTRING "${rest}" ${start} -1 rest)
    # The next "%@" line, the piece's end, found at a line start.
    string(FIND "\n${rest}" "\n%@ " next)
    if(next EQUAL -1)
      set(text "${rest}")
      set(rest "")
    else()
      string(SUBSTRING "${rest}" 0 ${next} text)
      string(SUBSTRING "${rest}" ${next} -1 rest)
    endif()
    add_piece("ps_${stem}_${name}" "${text}")
  endwhile()
endforeach()

# Each file is replaced only when its text changes, so that a generator that
# looks at what a step really changed rebuilds no more than that.
function(write_if_changed file text)
  file(WRITE ${file}.new "${text}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()

write_if_changed(${HEADER} "${declarations}\n#endif\n")
write_if_changed(${OUTPUT} "${source}")
