# bash completion for larviks-series
_larviks_series() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local formats="text list csv tsv json sql" encodings="utf-8 windows-1251" kinds="state private"
  local dialects="standard postgresql sqlite mysql mariadb duckdb"
  # bash splits "--format=csv" into "--format", "=" and "csv".
  if [[ $cur == "=" ]]; then
    cur=""
  elif [[ $prev == "=" ]]; then
    prev=${COMP_WORDS[COMP_CWORD-2]}
  fi
  # Short options combined: the flags, then the option whose value this is (-lf csv).
  if [[ $prev =~ ^-[alnh]*([fek])$ ]]; then
    prev=-${BASH_REMATCH[1]}
  fi
  case $prev in
    -f|--format) mapfile -t COMPREPLY < <(compgen -W "$formats" -- "$cur"); return ;;
    -e|--encoding) mapfile -t COMPREPLY < <(compgen -W "$encodings" -- "$cur"); return ;;
    -k|--kind) mapfile -t COMPREPLY < <(compgen -W "$kinds" -- "$cur"); return ;;
    --dialect) mapfile -t COMPREPLY < <(compgen -W "$dialects" -- "$cur"); return ;;
    # After a redirection (bash splits "<", ">", ">>", "2>" off the word), or
    # --rejected, a file name.
    --rejected|*'<'|*'>'|'>|')
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "--all --series-letters --check-series --lowercase --no-commas --format= --kind=
      --dialect= --encoding= --any-pair --unique --no-header --crlf --ignore-rejected
      --rejected= --help --version -a -l -n -f -k -e -h" -- "$cur")
    [[ ${COMPREPLY[0]} == *= ]] && compopt -o nospace
  fi
}
complete -F _larviks_series larviks-series
