# Turns the first 256 glyphs of an 8 x 16 PSF (version 1) screen font into a
# C++ source that defines console::kScreenFont, so that the program carries
# its font and needs no font file at run time.
#
# Usage: cmake -DPSF=<font.psf> -DOUT=<file.cpp> -P embed_psf.cmake

file(READ "${PSF}" font HEX)
string(LENGTH "${font}" hex_length)
math(EXPR size "${hex_length} / 2")
string(SUBSTRING "${font}" 0 4 magic)
string(SUBSTRING "${font}" 6 2 height_hex)
math(EXPR height "0x${height_hex}" OUTPUT_FORMAT DECIMAL)
if(NOT magic STREQUAL "3604" OR NOT height EQUAL 16 OR size LESS 4100)
  message(FATAL_ERROR "${PSF}: not an 8 x 16 PSF version 1 font of 256 glyphs")
endif()

set(body "")
foreach(glyph RANGE 255)
  set(row_bytes "")
  foreach(line RANGE 15)
    math(EXPR at "(4 + ${glyph} * 16 + ${line}) * 2")
    string(SUBSTRING "${font}" ${at} 2 byte)
    string(APPEND row_bytes "0x${byte},")
  endforeach()
  string(APPEND body "    {${row_bytes}},\n")
endforeach()

file(WRITE "${OUT}.tmp"
"// Generated at build time from ${PSF}: do not edit.
#include \"console/screen_font.h\"

namespace console {

const std::uint8_t kScreenFont[256][16] = {
${body}};

}  // namespace console
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
