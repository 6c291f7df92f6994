#!/usr/bin/env bash
# The setup scripts as a person who is not root meets them: install-deps names the missing
# packages and how to install them instead of failing in apt-get, and scripts/test and scripts/run
# name them again when the build then fails; both build and test with the number of jobs asked.
# dpkg-query, id, apt-get, cmake, ctest and nproc are faked on PATH.
# Usage: install_deps_test.sh <source folder>
# Each check below is "conditions || fail": any condition that fails counts.
# shellcheck disable=SC2015
set -uo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# The packages named in FAKE_MISSING are not installed; every other one is.
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
for p in $FAKE_MISSING; do [ "$p" = "${!#}" ] && exit 1; done
printf 'install ok installed'
FAKE
cat >"$work/bin/id" <<'FAKE'
#!/usr/bin/env bash
echo "$FAKE_UID"
FAKE
cat >"$work/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "apt-get $*" >>"$FAKE_LOG"
[ "$FAKE_UID" = 0 ] && exit 0
echo "E: Could not open lock file /var/lib/apt/lists/lock - open (13: Permission denied)" >&2
exit 100
FAKE
# cmake fails for want of a package unless FAKE_BUILDS is set; cmake and ctest log their
# arguments, and the machine has 7 cores.
cat >"$work/bin/cmake" <<'FAKE'
#!/usr/bin/env bash
echo "cmake $*" >>"$FAKE_LOG"
[ -n "${FAKE_BUILDS:-}" ] && exit 0
echo "CMake Error: Could NOT find GTest" >&2
exit 1
FAKE
cat >"$work/bin/ctest" <<'FAKE'
#!/usr/bin/env bash
echo "ctest $*" >>"$FAKE_LOG"
FAKE
cat >"$work/bin/nproc" <<'FAKE'
#!/usr/bin/env bash
echo 7
FAKE
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH" FAKE_LOG="$work/apt.log"
hint="installing them needs root and apt-get (as root: bash scripts/install-deps)"
failures=0

# run <uid> <missing packages> <command...>: the exit status in $status, standard error in $err.
run() {
  : >"$FAKE_LOG"
  FAKE_UID=$1 FAKE_MISSING=$2 "${@:3}" >/dev/null 2>"$work/err"
  status=$?
  err=$(cat "$work/err")
}
fail() {
  echo "FAILED: $1" >&2
  echo "  stderr: $err" >&2
  failures=$((failures + 1))
}
hints() { grep -c "these packages are missing: $1\$" <<<"$err"; }

run 1000 "libgtest-dev sqlite3" bash "$src/scripts/install-deps"
[ $status -ne 0 ] || fail "not root: fails"
[ "$(hints "sqlite3 libgtest-dev")" = 1 ] || fail "not root: names the missing packages"
grep -qF "$hint" <<<"$err" || fail "not root: says how to install them"
[ ! -s "$FAKE_LOG" ] || fail "not root: leaves apt-get alone"

run 0 "libgtest-dev" bash "$src/scripts/install-deps"
[ $status -eq 0 ] || fail "root: passes"
grep -q "install -y --no-install-recommends libgtest-dev$" "$FAKE_LOG" ||
  fail "root: installs what is missing"

run 0 "libgtest-dev" bash "$src/scripts/install-deps" --missing
[ $status -eq 0 ] && [ "$(hints libgtest-dev)" = 1 ] || fail "--missing: names them"
[ ! -s "$FAKE_LOG" ] || fail "--missing: installs nothing, even as root"

run 1000 "" bash "$src/scripts/install-deps"
[ $status -eq 0 ] && [ -z "$err" ] && [ ! -s "$FAKE_LOG" ] || fail "nothing missing: passes quietly"

for script in test run; do
  run 1000 "libgtest-dev" env BUILD_DIR="$work/build" bash "$src/scripts/$script" "$work/build"
  [ $status -ne 0 ] || fail "$script: a failed build fails"
  [ "$(hints libgtest-dev)" = 2 ] && [ "$(tail -n 1 <<<"$err")" = "install-deps: $hint" ] ||
    fail "$script: names the package before the build and again at its end"
  run 1000 "" env BUILD_DIR="$work/build" bash "$src/scripts/$script" "$work/build"
  [ $status -ne 0 ] && ! grep -q "missing" <<<"$err" ||
    fail "$script: a failed build with nothing missing names no package"
done

# The number of parallel jobs: every core, or ZAZAV_JOBS; a value that is no number builds nothing.
mkdir -p "$work/build/src/host"
cat >"$work/build/src/host/zazav-host" <<'FAKE'
#!/usr/bin/env bash
echo "host $*" >>"$FAKE_LOG"
FAKE
chmod +x "$work/build/src/host/zazav-host"
# A ZAZAV_JOBS of the caller's (the README's own advice) does not reach the case without one.
for script in test run; do
  for jobs in "" 3; do
    run 1000 "" env -u ZAZAV_JOBS FAKE_BUILDS=1 ${jobs:+ZAZAV_JOBS=$jobs} BUILD_DIR="$work/build" \
      QT_QPA_PLATFORM=offscreen bash "$src/scripts/$script" "$work/build"
    want=${jobs:-7}
    [ $status -eq 0 ] && grep -q "^cmake --build $work/build --parallel $want\( \|\$\)" "$FAKE_LOG" ||
      fail "$script with ZAZAV_JOBS='$jobs': builds with $want jobs"
    [ $script = run ] || grep -q "^ctest .* --parallel $want " "$FAKE_LOG" ||
      fail "$script with ZAZAV_JOBS='$jobs': tests with $want jobs"
  done
  for jobs in 0 three -2; do
    run 1000 "" env FAKE_BUILDS=1 ZAZAV_JOBS=$jobs BUILD_DIR="$work/build" \
      bash "$src/scripts/$script" "$work/build"
    [ $status -eq 2 ] && [ "$err" = "$script: ZAZAV_JOBS is '$jobs': give it a number of jobs, 1 or more" ] &&
      ! grep -q "^c" "$FAKE_LOG" || fail "$script with ZAZAV_JOBS='$jobs': refused, nothing built"
  done
done

[ $failures -eq 0 ] && echo "all passed"
exit $((failures > 0))
