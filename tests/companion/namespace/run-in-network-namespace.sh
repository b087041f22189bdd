#!/usr/bin/env bash
# Runs a command inside a private network namespace whose only interface is its own loopback, with a private
# system bus and an avahi-daemon bound to that loopback, so mDNS and every other packet of the test stay inside
# it. Exits 77 (skipped) with the reason when the namespace or the daemon cannot be made here.
#   run-in-network-namespace.sh COMMAND [ARGS...]
set -uo pipefail

skip() { echo "SKIPPED: $*"; exit 77; }

if [ "${VO_IN_NETNS:-}" != 1 ]; then
  for tool in unshare ip avahi-daemon dbus-daemon; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
  done
  if unshare --net --mount true 2>/dev/null; then
    exec unshare --net --mount env VO_IN_NETNS=1 "$0" "$@"
  elif unshare --user --map-root-user --net --mount true 2>/dev/null; then
    exec unshare --user --map-root-user --net --mount env VO_IN_NETNS=1 "$0" "$@"
  fi
  skip "no private network namespace can be created here (needs root or unprivileged user namespaces)"
fi

# Inside the namespace. Mounts made here stay here.
mount --make-rprivate / 2>/dev/null || skip "mounts cannot be made private"
ip link set lo up || skip "the loopback interface cannot be brought up"
ip link set lo multicast on || true
# Nothing but the loopback: a test that would reach another interface has none to reach.
if ip -o link show | grep -v ': lo:' | grep -q .; then skip "the namespace has more than a loopback interface"; fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/vo-netns-XXXXXX")"
pids=()
cleanup() {
  for ((i=${#pids[@]}-1; i>=0; i--)); do kill "${pids[$i]}" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  umount /run 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

mkdir -p "$scratch/run" "$scratch/etc"
mount --bind "$scratch/run" /run || skip "/run cannot be replaced inside the namespace"
mkdir -p /run/dbus /run/avahi-daemon

cat >"$scratch/etc/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=/run/dbus/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
CONF
dbus-daemon --nofork --config-file="$scratch/etc/bus.conf" >"$scratch/dbus.log" 2>&1 &
pids+=($!)
# Bounds only: a busy machine can take many seconds to start a daemon.
for _ in $(seq 1 1200); do [ -S /run/dbus/system_bus_socket ] && break; sleep 0.05; done
[ -S /run/dbus/system_bus_socket ] || skip "the private system bus did not start: $(cat "$scratch/dbus.log")"
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/run/dbus/system_bus_socket

cat >"$scratch/etc/avahi-daemon.conf" <<CONF
[server]
use-ipv4=yes
use-ipv6=no
allow-interfaces=lo
enable-dbus=yes
ratelimit-interval-usec=0
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
[reflector]
enable-reflector=no
CONF
avahi-daemon --file="$scratch/etc/avahi-daemon.conf" --no-drop-root --no-chroot --no-rlimits \
  >"$scratch/avahi.log" 2>&1 &
pids+=($!)
ready=0
for _ in $(seq 1 2400); do
  if dbus-send --system --print-reply --dest=org.freedesktop.Avahi / org.freedesktop.Avahi.Server.GetState \
       >/dev/null 2>&1; then ready=1; break; fi
  sleep 0.05
done
[ "$ready" = 1 ] || skip "avahi-daemon did not start: $(tail -5 "$scratch/avahi.log")"

"$@"
