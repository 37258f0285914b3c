# scripts/format-check on small trees, each a git checkout or a bare copy of the files: a badly
# formatted file, tracked or not, fails the check; a tidy tree passes, a file deleted since
# it was added included.
# Usage: bash format_check_test.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export GIT_CEILING_DIRECTORIES="$work" # a bare copy is in no checkout, whatever holds $work

# tree NAME KIND:FILE...: a tree with the repository's .clang-format and each FILE tidy or
# messy; a git checkout with every file added, unless NAME ends in -bare.
tree() {
  local name="$1" entry
  local dir="$work/$name"
  shift
  mkdir -p "$dir/src" "$dir/tests"
  cp "$source_dir/.clang-format" "$dir/"
  for entry in "$@"; do
    case "$entry" in
      tidy:*) printf 'int main() {\n  return 0;\n}\n' >"$dir/${entry#tidy:}" ;;
      messy:*) printf 'int   main( ){return 0;}\n' >"$dir/${entry#messy:}" ;;
    esac
  done
  case "$name" in *-bare) ;; *) git -C "$dir" init -q && git -C "$dir" add -A ;; esac
}

fails=0
# expect NAME STATUS: the check's status on the tree NAME is STATUS (0, or 1 for any failure).
expect() {
  local status=0
  "$source_dir/scripts/format-check" "$work/$1" >"$work/$1.out" 2>&1 </dev/null || status=1
  if [ "$status" != "$2" ]; then
    echo "FAIL: $1: status $status, expected $2: $(tail -n 3 "$work/$1.out")" >&2
    fails=1
  fi
}

tree tidy tidy:src/a.cpp tidy:tests/b.h
expect tidy 0
tree messy tidy:src/a.cpp messy:tests/b.cpp
expect messy 1
tree untracked tidy:src/a.cpp
printf 'int   main( ){return 0;}\n' >"$work/untracked/src/new.h"
expect untracked 1
# A tracked file deleted and not yet committed so is not there to check.
tree deleted tidy:src/a.cpp tidy:src/gone.cpp
rm "$work/deleted/src/gone.cpp"
expect deleted 0
# Every source deleted so: none is left to check, and clang-format, given none, would pass.
tree all-deleted tidy:src/gone.cpp
rm "$work/all-deleted/src/gone.cpp"
expect all-deleted 1
tree tidy-bare tidy:src/a.cpp tidy:tests/b.h
expect tidy-bare 0
tree messy-bare tidy:src/a.cpp messy:src/b.cpp
expect messy-bare 1
tree empty
expect empty 1
[ "$fails" = 0 ] && echo ok
exit "$fails"
