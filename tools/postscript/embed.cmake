# Writes OUTPUT, a C++ source that holds each PostScript file of INPUTS as a
# NUL-terminated character array named ps_<file name without extension>.
# Run as: cmake -DOUTPUT=<file.cpp> -DINPUTS=<a.ps;b.ps> -P embed.cmake
set(source "// Generated at build time from PostScript sources; edit those instead.\n")
foreach(input IN LISTS INPUTS)
  get_filename_component(stem ${input} NAME_WE)
  string(MAKE_C_IDENTIFIER "ps_${stem}" symbol)
  file(READ ${input} bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(APPEND source "\nextern const char ${symbol}[] = {\n    ${bytes}0x00};\n")
endforeach()
file(WRITE ${OUTPUT}.new "${source}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
