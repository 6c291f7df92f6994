#!/usr/bin/env bash
# scripts/run on a machine without a desktop: it builds only what the host needs, serves the host
# over VNC on 127.0.0.1 alone unless ZAZAV_VNC_LISTEN opens it wider, says how to reach it, and
# stops the VNC server when the host ends, also when the script is stopped. The VNC server is the
# real one; the host is a stand-in that records what it finds (the listening sockets, the VNC
# banner, its display) and ends, or stops the script. dpkg-query and cmake are faked on PATH.
# Usage: run_vnc_test.sh <source folder> <build folder>
# Each check below is "conditions || fail": any condition that fails counts.
# shellcheck disable=SC2015
set -uo pipefail
src=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/build/src/host" "$work/home"
real_ninja=$(command -v ninja)
for tool in Xvnc ss; do
  command -v $tool >/dev/null || {
    echo "FAILED: no $tool here (scripts/install-deps installs it)" >&2
    exit 1
  }
done
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
printf 'install ok installed'
FAKE
cat >"$work/bin/cmake" <<'FAKE'
#!/usr/bin/env bash
echo "cmake $*" >>"$FAKE_LOG"
FAKE
# The stand-in host: registration passes; started on the project, it writes what it finds into
# $FAKE_OUT, then ends with status 3, or (FAKE_STOP set) stops the script and waits to be ended.
cat >"$work/build/src/host/zazav-host" <<'FAKE'
#!/usr/bin/env bash
[ "$1" = --register ] && exit 0
{
  echo "args $*"
  echo "display $DISPLAY platform $QT_QPA_PLATFORM"
  # A process is known by its number and its start time: the number alone may be another's later.
  started() { sed 's/.*) //' "/proc/$1/stat" | cut -d' ' -f20; }
  echo "pid $$ $(started $$)"
  ss -Hltnp "sport = :$ZAZAV_VNC_PORT" | awk '{ print "listen", $4, $6 }'
  server=$(ss -Hltnp "sport = :$ZAZAV_VNC_PORT" | sed -n 's/.*pid=\([0-9]*\).*/\1/p' | head -n 1)
  [ -n "$server" ] && echo "server $server $(started "$server")"
  for address in 127.0.0.1 127.0.0.2; do
    if exec 3<>"/dev/tcp/$address/$ZAZAV_VNC_PORT"; then
      IFS= read -r -t 30 -n 12 banner <&3
      echo "banner $address $banner"
      exec 3>&-
    else
      echo "refused $address"
    fi
  done
} >"$FAKE_OUT" 2>/dev/null
# Only a script that runs the host as its child is stopped (one that became the host is not).
[ -n "${FAKE_STOP:-}" ] && tr '\0' '\n' <"/proc/$PPID/cmdline" | grep -qx ".*/scripts/run" || exit 3
kill -TERM "$PPID"
exec timeout 60 tail -f /dev/null
FAKE
chmod +x "$work/bin/"* "$work/build/src/host/zazav-host"
export FAKE_LOG="$work/cmake.log" FAKE_OUT="$work/host.txt"
failures=0

fail() {
  echo "FAILED: $1" >&2
  echo "  stderr: $err" >&2
  echo "  host: $(cat "$FAKE_OUT" 2>/dev/null)" >&2
  failures=$((failures + 1))
}

# A port nothing listens on, from a range that depends on this process.
free_port() {
  local p=$((20000 + ($$ + RANDOM) % 20000))
  while [ -n "$(ss -Hltn "sport = :$p")" ]; do p=$((p + 1)); done
  echo "$p"
}

# run <environment...>: scripts/run without a desktop, on a free port; its exit status in $status,
# its standard error in $err, the port in $port. A port taken in the meantime by another program is
# tried again on another.
run() {
  for _ in 1 2 3; do
    : >"$FAKE_LOG"
    rm -f "$FAKE_OUT"
    port=$(free_port)
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$work/bin:$PATH" \
      BUILD_DIR="$work/build" ZAZAV_HOME="$work/home" ZAZAV_JOBS=2 ZAZAV_VNC_PORT="$port" "$@" \
      bash "$src/scripts/run" --extra </dev/null >/dev/null 2>"$work/err"
    status=$?
    err=$(cat "$work/err")
    grep -q "Address already in use" <<<"$err" || break
  done
}
# What the stand-in host found: the value of its line that starts with $1.
found() { sed -n "s/^$1 //p" "$FAKE_OUT" 2>/dev/null; }
# The process "<pid> <start time>" has ended: no process has that number, or another one started
# later took it.
ended() {
  local pid start
  read -r pid start <<<"$1"
  [ -n "$pid" ] && [ -n "$start" ] || return 1
  [ ! -e "/proc/$pid" ] || [ "$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d' ' -f20)" != "$start" ]
}
# Nothing of the run is left: its VNC server and its host have ended and its port is closed. The
# display number is not looked at: once the run's server has gone, another X server may take it.
left_nothing() {
  [ -z "$(ss -Hltn "sport = :$port")" ] && ended "$(found server)" && ended "$(found pid)"
}

# By default: 127.0.0.1 only, reached there and refused on another address; the host draws on
# the server's X display; the way in from another machine is an ssh tunnel.
run
[ "$status" -eq 3 ] || fail "default: the host's exit status is the script's"
[ "$(found listen | cut -d' ' -f1)" = "127.0.0.1:$port" ] || fail "default: listens on 127.0.0.1 alone"
[[ "$(found "banner 127.0.0.1")" == "RFB "* ]] || fail "default: a VNC server answers on 127.0.0.1"
[ "$(found refused)" = 127.0.0.2 ] || fail "default: refused on another address"
[[ "$(found display)" =~ ^:[0-9]+\ platform\ xcb$ ]] || fail "default: the host draws on the X display"
[ "$(found args)" = "$src/examples/Example.vbp --extra" ] || fail "default: the host opens the example"
grep -qF "ssh -L $port:localhost:$port $(id -un)@" <<<"$err" && grep -qF "localhost::$port" <<<"$err" ||
  fail "default: says how to reach it through an ssh tunnel"
! grep -q WARNING <<<"$err" || fail "default: warns of nothing"
left_nothing || fail "default: the VNC server is stopped with the host"
# Only the host, the add-in library and the databases are built, targets of the real build.
grep -qx "cmake --build $work/build --parallel 2 --target zazav-host ZazavUV6 zazav_databases" \
  "$FAKE_LOG" || fail "builds only what the host needs"
targets=$("$real_ninja" -C "$build" -t targets all)
for target in zazav-host ZazavUV6 zazav_databases; do
  grep -q "^$target: " <<<"$targets" || fail "$target is a target of the build"
done

# ZAZAV_VNC_LISTEN opens it wider, with a warning.
run ZAZAV_VNC_LISTEN=0.0.0.0
[ "$status" -eq 3 ] && [ "$(found listen | cut -d' ' -f1)" = "0.0.0.0:$port" ] ||
  fail "0.0.0.0: listens on every address"
[[ "$(found "banner 127.0.0.2")" == "RFB "* ]] || fail "0.0.0.0: a VNC server answers on another address"
grep -q "^WARNING: ZAZAV_VNC_LISTEN=0.0.0.0: .*Anyone who reaches that port drives the IDE" <<<"$err" ||
  fail "0.0.0.0: warns that anyone reaching the port drives the IDE"
left_nothing || fail "0.0.0.0: the VNC server is stopped with the host"

# Other addresses that only this machine reaches: served there, no warning, and the ssh tunnel
# leads to that address. (::1 where this machine has IPv6.)
for listen in 127.0.0.2 localhost ::1; do
  case $listen in
    127.0.0.2) at=127.0.0.2 target=127.0.0.2 ;;
    localhost) at=127.0.0.1 target=localhost ;;
    ::1) at="[::1]" target="[::1]" ;;
  esac
  if [ "$listen" = ::1 ] && ! grep -qs '^0\{31\}1 ' /proc/net/if_inet6; then
    echo "skipped ZAZAV_VNC_LISTEN=::1: this machine has no IPv6 loopback" >&2
    continue
  fi
  run ZAZAV_VNC_LISTEN=$listen
  [ "$status" -eq 3 ] && [ "$(found listen | cut -d' ' -f1)" = "$at:$port" ] ||
    fail "$listen: listens on $at alone"
  ! grep -q WARNING <<<"$err" || fail "$listen: warns of nothing"
  grep -qF "served over VNC on $listen port $port, which only this machine reaches" <<<"$err" &&
    grep -qF "ssh -L $port:$target:$port $(id -un)@" <<<"$err" ||
    fail "$listen: says that only this machine reaches it, and the tunnel to $target"
  left_nothing || fail "$listen: the VNC server is stopped with the host"
done

# The script stopped while the host runs: the host and the VNC server end with it.
run FAKE_STOP=1
[ "$status" -eq 143 ] || fail "stopped: exits as stopped by SIGTERM"
left_nothing || fail "stopped: the host and the VNC server end with the script"

# An address the server cannot listen on: no host starts, and the reason is given.
run ZAZAV_VNC_LISTEN=192.0.2.1
[ "$status" -eq 1 ] && [ ! -e "$FAKE_OUT" ] && grep -q "did not start on 192.0.2.1 port $port" <<<"$err" ||
  fail "an address not of this machine: refused, the host not started"

# The port is checked before anything is built or started.
for bad in 0 65536 70000 59x0 099999999999999999999; do
  run ZAZAV_VNC_PORT=$bad
  [ "$status" -eq 2 ] && [ ! -s "$FAKE_LOG" ] && [ ! -e "$FAKE_OUT" ] &&
    [ "$err" = "run: ZAZAV_VNC_PORT is '$bad': give it a port number, 1 to 65535" ] ||
    fail "the port '$bad' is refused before the build"
done

[ $failures -eq 0 ] && echo "all passed"
exit $((failures > 0))
