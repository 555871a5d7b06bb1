# Run by `cmake --install`: writes the desktop entry with the program's installed path in Exec and
# updates the desktop database. Given PELLORA_PROGRAM_PATH, PELLORA_APPLICATIONS (the folder, with
# DESTDIR) and PELLORA_DESKTOP_SOURCE.

# A path as one argument of Exec: plain when it needs no quoting, else quoted with the quoting
# rule's escapes, each backslash doubled once more for the string-value rule; "%" is doubled.
set(program "${PELLORA_PROGRAM_PATH}")
string(REPLACE "%" "%%" program "${program}")
if(NOT program MATCHES "^[A-Za-z0-9/._+,:@=-]+$")
  string(REPLACE "\\" "\\\\\\\\" program "${program}")
  foreach(special "\"" "`" "$")
    string(REPLACE "${special}" "\\\\${special}" program "${program}")
  endforeach()
  set(program "\"${program}\"")
endif()

file(READ "${PELLORA_DESKTOP_SOURCE}" entry)
string(REPLACE "\nExec=pellora " "\nExec=${program} " entry "${entry}")
file(MAKE_DIRECTORY "${PELLORA_APPLICATIONS}")
message(STATUS "Installing: ${PELLORA_APPLICATIONS}/pellora.desktop")
file(WRITE "${PELLORA_APPLICATIONS}/pellora.desktop" "${entry}")

if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
find_program(PELLORA_UPDATE_DESKTOP_DATABASE update-desktop-database)
if(PELLORA_UPDATE_DESKTOP_DATABASE)
  execute_process(COMMAND "${PELLORA_UPDATE_DESKTOP_DATABASE}" -q "${PELLORA_APPLICATIONS}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(WARNING "update-desktop-database ${PELLORA_APPLICATIONS} failed (${status})")
  endif()
endif()
