# Installs the build in BUILD_DIR into a scratch folder, once under a prefix and once
# staged with DESTDIR, and compares the installed tree and the install manifest with
# the expected list of files; then checks the files a desktop and the tools read.
cmake_minimum_required(VERSION 3.25)

function(run description)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${description} failed (${status}): ${output}${errors}")
  endif()
  set(run_output "${output}${errors}" PARENT_SCOPE)
endfunction()

# Fails unless the files below `root` (links included) are exactly the expected ones.
function(compare_tree root expected)
  file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
  list(SORT installed)
  if(NOT installed STREQUAL expected)
    set(missing ${expected})
    list(REMOVE_ITEM missing ${installed})
    set(extra ${installed})
    list(REMOVE_ITEM extra ${expected})
    message(FATAL_ERROR "installed tree under ${root} differs from the expected list\n"
                        "missing: ${missing}\nnot expected: ${extra}")
  endif()
endfunction()

# Every installed file is in the manifest, so that it can be uninstalled and packaged.
function(compare_manifest root expected)
  file(STRINGS "${BUILD_DIR}/install_manifest.txt" listed)
  set(relative)
  foreach(path IN LISTS listed)
    string(REPLACE "${root}/" "" path "${path}")
    list(APPEND relative "${path}")
  endforeach()
  list(SORT relative)
  if(NOT relative STREQUAL expected)
    message(FATAL_ERROR "install_manifest.txt does not list exactly the installed files:\n${relative}")
  endif()
endfunction()

function(check_tools root)
  run("the installed trawlix-search" "${root}/bin/trawlix-search" --version)
  if(NOT run_output MATCHES "^trawlix-search [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "trawlix-search --version printed '${run_output}'")
  endif()
  file(GLOB entry "${root}/share/applications/*.desktop")
  file(GLOB metainfo "${root}/share/metainfo/*.metainfo.xml")
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
  if(DESKTOP_FILE_VALIDATE)
    run("desktop-file-validate" "${DESKTOP_FILE_VALIDATE}" "${entry}")
    if(NOT run_output STREQUAL "")
      message(FATAL_ERROR "desktop-file-validate: ${run_output}")
    endif()
  endif()
  find_program(APPSTREAMCLI appstreamcli)
  if(APPSTREAMCLI)
    run("appstreamcli validate" "${APPSTREAMCLI}" validate --no-net --pedantic --explain "${metainfo}")
    if(NOT run_output MATCHES "^✔ Validation was successful.\n$")
      message(FATAL_ERROR "appstreamcli validate: ${run_output}")
    endif()
  endif()
  find_program(MAN man)
  if(MAN)
    foreach(page trawlix trawlix-search)
      execute_process(COMMAND "${CMAKE_COMMAND}" -E env MANWIDTH=80
                              "${MAN}" --warnings -l "${root}/share/man/man1/${page}.1"
                      RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE warnings)
      if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
        message(FATAL_ERROR "man --warnings ${page}.1 (${status}): ${warnings}")
      endif()
    endforeach()
  endif()
endfunction()

file(STRINGS "${EXPECTED}" expected REGEX "^[^#]")
list(SORT expected)

set(scratch "${WORK_DIR}/install-check")
file(REMOVE_RECURSE "${scratch}")

run("installing under a prefix" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${scratch}/prefix")
compare_tree("${scratch}/prefix" "${expected}")
compare_manifest("${scratch}/prefix" "${expected}")
check_tools("${scratch}/prefix")

# A prefix moved after installing still works: nothing in it names where it was.
file(RENAME "${scratch}/prefix" "${scratch}/moved")
check_tools("${scratch}/moved")

run("a staged install" "${CMAKE_COMMAND}" -E env "DESTDIR=${scratch}/stage"
    "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr)
compare_tree("${scratch}/stage/usr" "${expected}")

file(REMOVE_RECURSE "${scratch}")
