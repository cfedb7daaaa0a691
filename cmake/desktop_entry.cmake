# write_desktop_entry(TEMPLATE PROGRAM OUTPUT): the desktop entry with
# Exec= naming PROGRAM, run at install time. The path is quoted as the
# desktop entry format asks (so a folder name with blanks works):
# inside the quotes ", `, $ and \ take a backslash, and every backslash of
# the value is written twice, since the value is itself an escaped string.
function(write_desktop_entry template program output)
  set(quoted "${program}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\`" quoted "${quoted}")
  string(REPLACE "$" "\\$" quoted "${quoted}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  file(READ "${template}" entry)
  string(REPLACE "@PROGRAM@" "\"${quoted}\"" entry "${entry}")
  file(WRITE "${output}" "${entry}")
endfunction()
