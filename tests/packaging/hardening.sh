#!/bin/sh
# The installed programs carry every protection of the build: hardening-check (devscripts)
# finds each, but for two things it cannot see:
# - fortify: "no, only unprotected functions found" where no call has a size the compiler
#   can check, a known false positive;
# - control-flow protection, where the C library's own start files lack the CET marks
#   (Debian 12's do) so that the linker cannot mark the program: then its own code must
#   still be built for it, main beginning with endbr64.
# Stack-clash probes hardening-check finds only in the variable-size form: "unknown" is
# taken, and the programs checked for what the probes prevent, the stack pointer moved
# by more than a guard page at once.
# A sanitizer build carries its own instrumentation instead (LARVIKS_HARDENED=OFF, as
# cmake/Hardening.cmake sets it): nothing is checked there.
#   hardening.sh PROGRAM...
set -eu
fail() { echo "FAIL: $*" >&2; exit 1; }
if [ "${LARVIKS_HARDENED:-ON}" != ON ]; then
  echo "hardening: not a hardened build (the sanitizers'): not checked"
  exit 0
fi
command -v hardening-check >/dev/null || fail "hardening-check is not installed (package devscripts)"

start_files=$(${CXX:-c++} -print-file-name=Scrt1.o)
cet_start=true
readelf -n "$start_files" | grep -q 'x86 feature: IBT, SHSTK' || cet_start=false
[ "$cet_start" = true ] ||
  echo "hardening: $start_files has no CET marks: the programs' own code is checked for it instead"

for program in "$@"; do
  report=$(hardening-check "$program" || true)
  echo "$report"
  missing=$(echo "$report" | grep -E ': no\b' |
    grep -v 'Fortify Source functions: no, only unprotected functions found!' || true)
  if [ "$cet_start" = false ]; then
    missing=$(echo "$missing" | grep -v 'Control flow integrity: no' || true)
    # main, stripped or not, is what _start hands the C library first.
    entry=$(readelf -h "$program" | awk '/Entry point address/ { print $4 }')
    main=$(objdump -d -M intel --start-address="$entry" --stop-address=$((entry + 64)) "$program" |
      sed -n 's/.*lea  *rdi,.*# *\(0x\)\{0,1\}\([0-9a-f]*\).*/\2/p' | head -n 1)
    [ -n "$main" ] || fail "$program: main not found from the entry point $entry"
    objdump -d --start-address="0x$main" --stop-address=$((0x$main + 4)) "$program" |
      grep -q endbr64 || fail "$program: main does not begin with endbr64 (-fcf-protection)"
  fi
  [ -z "$missing" ] || fail "$program lacks: $missing"
  # Up to 8 digits: a negative amount, which gives the stack back, shows sign-extended to 16.
  unprobed=$(objdump -d -M intel "$program" | grep -E 'sub +rsp,0x[0-9a-f]{4,8}$' |
    grep -vE 'sub +rsp,0x1000$' || true)
  [ -z "$unprobed" ] || fail "$program moves the stack by over a page unprobed: $unprobed"
done
echo "hardening: all checks passed"
