# scripts/web's cache of the WebAssembly libraries, with the tools it calls stood in for: a
# recipe (web/deps.sh) that logs each build and installs one file, and no-op installers and
# compilers. What a run leaves must be a whole build or nothing the next run trusts.
# Usage: bash web_cache_test.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
holder=""
trap '[ -z "$holder" ] || kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT

tree="$work/tree" bin="$work/bin"
mkdir -p "$tree/scripts" "$tree/web" "$bin"
cp "$source_dir/scripts/web" "$tree/scripts/web"
stub() { printf '#!/bin/sh\n%s\n' "$2" >"$bin/$1" && chmod +x "$bin/$1"; }
stub dpkg-query 'printf "install ok installed"'
stub apt-cache 'echo "Version: 1.0-1"'
stub emcc 'echo "emcc (stand-in) ${EMCC_VERSION:-1.0}"' # another version, another recipe
stub emcmake 'exec "$@"'
stub cmake 'sleep "${CMAKE_SLEEP:-0}"'
# The recipe as the real one works: from inside WORKDIR, into PREFIX.
cat >"$tree/web/deps.sh" <<'DEPS'
set -euo pipefail
work="$1" prefix="$2"
echo "$work $prefix" >>"$DEPS_LOG"
mkdir -p "$work" "$prefix"
cd "$work"
sleep "${DEPS_SLEEP:-0}"
[ -z "${DEPS_FAIL:-}" ] || exit 1
mkdir -p "$prefix/lib"
echo built >"$prefix/lib/libSDL2.a"
DEPS
export PATH="$bin:$PATH" DEPS_LOG="$work/deps.log"
: >"$DEPS_LOG"

fails=0
fail() {
  echo "FAIL: $*" >&2
  fails=1
}
# web NAME [VAR=VALUE...]: scripts/web in the stand-in tree, from $work/run, into NAME.out;
# its status in $status.
mkdir -p "$work/run"
web() {
  local name="$1"
  shift
  status=0
  (cd "$work/run" && env "$@" bash "$tree/scripts/web") >"$work/$name.out" 2>&1 || status=$?
}
builds() { wc -l <"$DEPS_LOG"; }
# complete CACHE: the one recipe folder of CACHE is whole (marked, and the library there).
complete() {
  local dirs=("$1"/*/)
  [ ${#dirs[@]} = 1 ] && [ -f "${dirs[0]}prefix/.complete" ] && [ -s "${dirs[0]}prefix/lib/libSDL2.a" ]
}

# A build that fails leaves nothing marked complete; the next run builds again.
web failed TAVIN_WEB_CACHE="$work/c1" DEPS_FAIL=1
[ "$status" != 0 ] || fail "a failed build: status 0"
[ -z "$(find "$work/c1" -name .complete)" ] || fail "a failed build marked complete"
web after-failed TAVIN_WEB_CACHE="$work/c1"
[ "$status" = 0 ] || fail "after a failed build: status $status: $(tail -n 3 "$work/after-failed.out")"
[ "$(builds)" = 2 ] || fail "after a failed build: $(builds) builds, not 2"
complete "$work/c1" || fail "after a failed build: the cache is not whole"
web cached TAVIN_WEB_CACHE="$work/c1"
[ "$(builds)" = 2 ] || fail "a whole cache was built again"

# A run killed part way through its build: the next run builds again.
: >"$DEPS_LOG"
(cd "$work/run" && TAVIN_WEB_CACHE="$work/c2" DEPS_SLEEP=30 exec setsid bash "$tree/scripts/web") \
  >"$work/killed.out" 2>&1 &
killed=$!
for _ in $(seq 100); do [ "$(builds)" = 0 ] || break; sleep 0.1; done
{
  kill -KILL -- "-$killed"
  wait "$killed" || true
} 2>/dev/null
web after-killed TAVIN_WEB_CACHE="$work/c2"
[ "$status" = 0 ] || fail "after a killed build: status $status: $(tail -n 3 "$work/after-killed.out")"
[ "$(builds)" = 2 ] || fail "after a killed build: $(builds) builds, not 2"
complete "$work/c2" || fail "after a killed build: the cache is not whole"

# Two runs at once: one builds, the other waits and uses it.
: >"$DEPS_LOG"
web first TAVIN_WEB_CACHE="$work/c3" DEPS_SLEEP=1 &
first=$!
web second TAVIN_WEB_CACHE="$work/c3" DEPS_SLEEP=1
wait "$first" || fail "the first of two runs at once failed: $(tail -n 3 "$work/first.out")"
[ "$status" = 0 ] || fail "the second of two runs at once: status $status"
[ "$(builds)" = 1 ] || fail "two runs at once built $(builds) times"
complete "$work/c3" || fail "after two runs at once: the cache is not whole"

# A cache folder given as a relative path, from the folder the run starts in.
: >"$DEPS_LOG"
web relative TAVIN_WEB_CACHE=relative
[ "$status" = 0 ] || fail "a relative cache folder: status $status: $(tail -n 3 "$work/relative.out")"
complete "$work/run/relative" || fail "a relative cache folder: the cache is not whole"
case "$(cat "$DEPS_LOG")" in /*) ;; *) fail "the recipe was given relative folders: $(cat "$DEPS_LOG")" ;; esac

# Other recipes' libraries, beside a run that builds its own: one that another run is using
# stays, an unfinished build goes; the one in use goes at the first run after it is let go.
other="$work/c4/0123456789abcdef" unfinished="$work/c4/fedcba9876543210"
mkdir -p "$other/prefix/lib" "$unfinished/work"
touch "$other/prefix/.complete"
(exec 7<"$other/prefix/.complete" && flock -s 7 && exec sleep 60) &
holder=$!
for _ in $(seq 100); do flock -n "$other/prefix/.complete" true || break; sleep 0.1; done
web in-use TAVIN_WEB_CACHE="$work/c4"
[ "$status" = 0 ] || fail "beside a recipe in use: status $status: $(tail -n 3 "$work/in-use.out")"
[ -d "$other" ] || fail "another recipe's libraries were removed while a run used them"
[ ! -d "$unfinished" ] || fail "another recipe's unfinished build was kept"
kill "$holder"
wait "$holder" 2>/dev/null || true
holder=""
web unused TAVIN_WEB_CACHE="$work/c4"
[ ! -d "$other" ] || fail "another recipe's libraries were kept once no run used them"
complete "$work/c4" || fail "beside other recipes: this recipe's cache is not whole"

# Two runs of two recipes: the one building its game keeps its libraries from the other's pruning.
: >"$DEPS_LOG"
web building TAVIN_WEB_CACHE="$work/c6" CMAKE_SLEEP=2 &
building=$!
for _ in $(seq 100); do [ "$(builds)" = 0 ] || break; sleep 0.1; done
web newer TAVIN_WEB_CACHE="$work/c6" EMCC_VERSION=2.0
wait "$building" || fail "a run building its game beside another recipe's: $(tail -n 3 "$work/building.out")"
[ "$(find "$work/c6" -name .complete | wc -l)" = 2 ] ||
  fail "a run's libraries were removed by another recipe's run while it built its game"

# A cache folder that holds other things too (TAVIN_WEB_CACHE=~/.cache): only recipe folders
# are ever removed.
mkdir -p "$work/c5/notes" "$work/c5/0123456789abcdeg/prefix" "$work/c5/0123456789abcdef0/prefix" \
  "$work/c5/old-0123456789abcdef/prefix"
echo mine >"$work/c5/notes/todo"
web shared TAVIN_WEB_CACHE="$work/c5"
[ "$status" = 0 ] || fail "a shared cache folder: status $status: $(tail -n 3 "$work/shared.out")"
[ -f "$work/c5/notes/todo" ] || fail "a shared cache folder: another folder there was removed"
for kept in 0123456789abcdeg 0123456789abcdef0 old-0123456789abcdef; do
  [ -d "$work/c5/$kept" ] || fail "a shared cache folder: $kept, not named as a recipe, was removed"
done

[ "$fails" = 0 ] && echo ok
exit "$fails"
