# The screen font built into the course: console-cyrillic's 8 x 16 CP866
# font turned into a generated C++ source (embed_psf.cmake), for the Linux
# build and the browser build alike.
set(NIMBO_EMBED_PSF ${CMAKE_CURRENT_LIST_DIR}/embed_psf.cmake)

# Sets out_var to the generated source of the PSF font psf.
function(nimbo_screen_font_source psf out_var)
  set(source ${PROJECT_BINARY_DIR}/generated/screen_font.cpp)
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DPSF=${psf} -DOUT=${source} -P ${NIMBO_EMBED_PSF}
    DEPENDS ${psf} ${NIMBO_EMBED_PSF}
    COMMENT "Building the screen font into the course"
    VERBATIM)
  set(${out_var} ${source} PARENT_SCOPE)
endfunction()
