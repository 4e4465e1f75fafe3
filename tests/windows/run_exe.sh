#!/bin/sh
# Runs a Windows test program under wine in a session of its own (an X server,
# openbox, the Russian keyboard) and gives its exit code.
#   run_exe.sh SOURCE-DIR PROGRAM.exe ARG...
set -eu
source_dir=$1
shift
# shellcheck source=scripts/lib/xvfb.sh
. "$source_dir/scripts/lib/xvfb.sh"
# shellcheck source=scripts/lib/wine.sh
. "$source_dir/scripts/lib/wine.sh"
begin_wine_session
"$WINE" "$@"
