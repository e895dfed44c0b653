# Installs the build in BUILD_DIR into a scratch folder, once under a prefix and once
# staged with DESTDIR, and checks the layout the desktop relies on.
cmake_minimum_required(VERSION 3.25)

function(check_layout root prefix)
  set(program_folder "${root}/lib/trawlix")
  foreach(file trawlix trawlix-search ClickBg.wav message2.wav images/trawlix-48.png images/found-32.png
               images/barfill.jpg images/linefill.jpg help/index.html help/contexts.map)
    if(NOT EXISTS "${program_folder}/${file}")
      message(FATAL_ERROR "missing from the installed program folder: ${file}")
    endif()
  endforeach()
  foreach(program trawlix trawlix-search)
    file(READ_SYMLINK "${root}/bin/${program}" target)
    if(NOT target STREQUAL "../lib/trawlix/${program}")
      message(FATAL_ERROR "bin/${program} points to '${target}'")
    endif()
  endforeach()
  foreach(size 16 48 256)
    if(NOT EXISTS "${root}/share/icons/hicolor/${size}x${size}/apps/trawlix.png")
      message(FATAL_ERROR "no ${size} pixel program icon")
    endif()
  endforeach()
  set(entry "${root}/share/applications/trawlix.desktop")
  file(STRINGS "${entry}" exec REGEX "^Exec=")
  if(NOT exec STREQUAL "Exec=\"${prefix}/lib/trawlix/trawlix\"")
    message(FATAL_ERROR "the desktop entry runs '${exec}'")
  endif()
  file(STRINGS "${entry}" icon REGEX "^Icon=")
  if(NOT icon STREQUAL "Icon=trawlix")
    message(FATAL_ERROR "the desktop entry's icon is '${icon}'")
  endif()
endfunction()

function(install_build description)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${description} failed: ${errors}")
  endif()
endfunction()

set(scratch "${WORK_DIR}/install-check")
file(REMOVE_RECURSE "${scratch}")

install_build("installing under a prefix" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${scratch}/prefix")
check_layout("${scratch}/prefix" "${scratch}/prefix")

install_build("a staged install" "${CMAKE_COMMAND}" -E env "DESTDIR=${scratch}/stage"
              "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr)
check_layout("${scratch}/stage/usr" "/usr")

file(REMOVE_RECURSE "${scratch}")
