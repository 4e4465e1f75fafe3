# bash completion for larviks-series
_larviks_series() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local formats="text csv tsv json" encodings="utf-8 windows-1251"
  # bash splits "--format=csv" into "--format", "=" and "csv".
  if [[ $cur == "=" ]]; then
    cur=""
  elif [[ $prev == "=" ]]; then
    prev=${COMP_WORDS[COMP_CWORD-2]}
  fi
  case $prev in
    -f|--format) mapfile -t COMPREPLY < <(compgen -W "$formats" -- "$cur"); return ;;
    -e|--encoding) mapfile -t COMPREPLY < <(compgen -W "$encodings" -- "$cur"); return ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "--all --lowercase --no-commas --format= --encoding=
      --help --version -a -l -n -f -e -h" -- "$cur")
    [[ ${COMPREPLY[0]} == *= ]] && compopt -o nospace
  fi
}
complete -F _larviks_series larviks-series
