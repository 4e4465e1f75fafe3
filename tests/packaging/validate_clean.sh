#!/bin/sh
# Runs a validator and passes only when it succeeds and reports no issue other than
# the ones whose tags are listed in ALLOWED (space-separated; shown, but let through).
#   validate_clean.sh "ALLOWED" VALIDATOR [ARGUMENT...]
set -u
allowed=$1
shift
output=$(LC_ALL=C.UTF-8 "$@" 2>&1)
code=$?
[ -n "$output" ] && printf '%s\n' "$output"
[ "$code" -eq 0 ] || { echo "FAIL: $1 exited with $code" >&2; exit 1; }

# appstreamcli reports "X: component:line: tag detail"; desktop-file-validate prints
# nothing but problems. Blank lines, the file names that head validate-tree's reports and
# appstreamcli's verdict are not issues.
unexpected=$(printf '%s\n' "$output" |
  grep -v -e '^[[:space:]]*$' -e '^[^ :]*\.xml$' -e 'Validation was successful' |
  while IFS= read -r line; do
    tag=$(printf '%s\n' "$line" | sed -n 's/^[[:space:]]*[EWIP]: [^ ]*: \([^ ]*\).*/\1/p')
    case " $allowed " in
      *" $tag "*) [ -n "$tag" ] && continue ;;
    esac
    printf '%s\n' "$line"
  done)
[ -z "$unexpected" ] || { printf 'FAIL: unexpected issue: %s\n' "$unexpected" >&2; exit 1; }
echo "$1: passed${allowed:+, allowing only: $allowed}"
