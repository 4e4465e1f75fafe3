# shellcheck shell=sh
# The shared final-state table for the shell tests, read by its columns' names:
#   final_states TABLE COLUMN...
# prints each row's fields of the named columns, in that order, joined by "|" (a
# tab is white space to read, which would merge an empty field into the next).
# A row with more or fewer fields than the header, a column the header lacks or
# a field holding "|" fails it, naming the line.
final_states() {
  final_states_table=$1
  shift
  awk -F '\t' -v wanted="$*" '
    function refuse(what) { printf "%s:%d: %s\n", FILENAME, FNR, what >"/dev/stderr"; failed = 1; exit 1 }
    /^#/ || /^$/ { next }
    !fields {
      fields = NF
      for (i = 1; i <= NF; ++i) at[$i] = i
      n = split(wanted, columns, " ")
      for (i = 1; i <= n; ++i) if (!(columns[i] in at)) refuse("no column " columns[i])
      next
    }
    NF != fields { refuse(NF " fields where the header has " fields) }
    {
      line = ""
      for (i = 1; i <= n; ++i) {
        field = $(at[columns[i]])
        if (index(field, "|")) refuse(columns[i] " holds a |")
        line = line (i > 1 ? "|" : "") field
      }
      print line
      ++rows
    }
    END { if (!failed && !rows) refuse("no rows") }
  ' "$final_states_table"
}
