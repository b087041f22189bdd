#!/usr/bin/env bash
# The instance channel under load, measured on the real binary against a private user on a private X11 desktop
# (Xvfb, openbox, picom), with the instance running and holding a glow on screen:
#  - N launches of `vivad-ozuv URL` at the same moment (default 100): how many exit 0, how many URLs the instance
#    took in (each signal the store records is a line of the instance's verbose log), the wall time of the burst,
#    and when the last was taken in after the last sender exited;
#  - silent connections (more than the instance serves at once) that never send a line: when the instance
#    closes them, and how long a real launch waits behind them;
#  - 1,000 connections opened and dropped at once: whether a launch afterwards is still taken in;
#  - N launches at once with no instance running: one becomes the instance, how many URLs are recorded.
#   bench/run-instance-load.sh [N]
# VO_BUILD_DIR picks the build folder (default: build/).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VO_BUILD_DIR:-$here/build}"
if [ -z "${VO_INSTANCE_LOAD_INSIDE:-}" ]; then
  cmake --build "$build" --target vivad-ozuv >/dev/null
  exec env VO_INSTANCE_LOAD_INSIDE=1 "$here/tests/support/with-display.sh" "$0" "$@"
fi
n="${1:-100}"
bin="$build/vivad-ozuv"
root="$(mktemp -d /tmp/vo-instance-load-XXXXXX)"
app=""
cleanup() { [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null; rm -rf "$root"; }
trap cleanup EXIT

fresh_user() {
  rm -rf "$root/user"; mkdir -p "$root/user/data" "$root/user/config" "$root/user/run"; chmod 700 "$root/user/run"
  export HOME="$root/user" XDG_DATA_HOME="$root/user/data" XDG_CONFIG_HOME="$root/user/config" \
         XDG_RUNTIME_DIR="$root/user/run"
  unset DBUS_SESSION_BUS_ADDRESS
}
socket() { echo "$XDG_RUNTIME_DIR/vivad-ozuv/instance.sock"; }
prefs() { echo "$XDG_DATA_HOME/Vivad Ozuv/preferences.json"; }
now() { date +%s.%N; }
recorded() {  # harnesses registered whose id starts with $1
  python3 - "$(prefs)" "$1" <<'PY'
import json, sys
try:
    p = json.load(open(sys.argv[1]))
except Exception:
    print(0); sys.exit()
print(sum(1 for a in p.get("customAgents", []) if str(a.get("id", "")).startswith(sys.argv[2])))
PY
}
log_lines() { grep -c 'vivad-ozuv: signal: ' "$root/app.log" || true; }  # signals the instance took in
taken_in_after() {  # before, count, end: polls every 10 ms until `count` signals past `before` are logged, or
  # none more for 2 s; prints "count seconds": how many, and when the last was taken in, in seconds after `end`
  python3 - "$root/app.log" "$1" "$2" "$3" <<'PY'
import sys, time
path, before, want, end = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
def count():
    try:
        return sum(1 for l in open(path, errors="replace") if "vivad-ozuv: signal: " in l) - before
    except Exception:
        return 0
seen, last_change = -1, time.clock_gettime(time.CLOCK_REALTIME)
while seen < want and time.clock_gettime(time.CLOCK_REALTIME) - last_change < 2.0:
    c = count()
    if c > seen:
        seen, last_change = c, time.clock_gettime(time.CLOCK_REALTIME)
    time.sleep(0.01)
print(f"{max(seen, 0)} {max(last_change - end, 0):.3f}")
PY
}
watch_taken_in() {  # before, count, file: started before a burst, writes "count time" (wall clock) each time the
  # number of signals past `before` grows, until `count` are logged or none more for 10 s. Watching from before the
  # burst, every line is timed when it appears, however long the burst's own bookkeeping takes afterwards.
  python3 - "$root/app.log" "$1" "$2" "$3" <<'PY'
import sys, time
path, before, want, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
def count():
    try:
        return sum(1 for l in open(path, errors="replace") if "vivad-ozuv: signal: " in l) - before
    except Exception:
        return 0
seen, last_change = 0, time.clock_gettime(time.CLOCK_REALTIME)
with open(out, "w") as f:
    while seen < want and time.clock_gettime(time.CLOCK_REALTIME) - last_change < 10.0:
        c = count()
        if c > seen:
            seen, last_change = c, time.clock_gettime(time.CLOCK_REALTIME)
            f.write(f"{seen} {last_change:.6f}\n")
            f.flush()
        time.sleep(0.005)
PY
}
wait_recorded() {  # prefix, count: waits up to 30 s for the instance to record them
  for _ in $(seq 1 300); do [ "$(recorded "$1")" -ge "$2" ] && break; sleep 0.1; done
  recorded "$1"
}
burst() {  # prefix, count: launches at once; prints "exit0 seconds"
  local start end pids=() ok=0
  start="$(now)"
  for i in $(seq 1 "$2"); do
    ( "$bin" "vivadozuv://signal?src=hook&event=done&agent=$1$i" >/dev/null 2>&1; echo $? >"$root/rc.$1$i" ) &
    pids+=($!)
  done
  wait "${pids[@]}"
  end="$(now)"
  for i in $(seq 1 "$2"); do [ "$(cat "$root/rc.$1$i")" = 0 ] && ok=$((ok + 1)); done
  echo "$ok $(echo "$end - $start" | bc) $end"
}

fresh_user
VIVAD_OZUV_VERBOSE=1 "$bin" >"$root/app.log" 2>&1 & app=$!
for _ in $(seq 1 300); do [ -S "$(socket)" ] && break; sleep 0.05; done
# A held approval glow: the instance's GUI thread is busy drawing while the load comes in.
"$bin" "vivadozuv://signal?agent=codex&event=approval&surfaces=bezel,pointer"
# Its first frames reach the screen, and then a while of it animating: the first glow of a new user compiles its
# programs (Mesa's shader cache is still empty), which is not what this measures.
for _ in $(seq 1 300); do grep -q 'first frame presented' "$root/app.log" && break; sleep 0.05; done
sleep 1.5

before="$(log_lines)"
watch_taken_in "$before" "$n" "$root/taken" & watcher=$!
read -r ok secs end < <(burst load- "$n")
wait "$watcher"
read -r taken last < <(tail -n 1 "$root/taken" 2>/dev/null || echo "0 $end")
after="$(python3 -c "import sys; print(f'{max(float(sys.argv[1]) - float(sys.argv[2]), 0):.3f}')" "$last" "$end")"
echo "running instance, $n launches at once: $ok exit 0 within ${secs}s; $taken taken in, the last ${after}s after" \
     "the last sender exited (load $(cut -d' ' -f1-3 /proc/loadavg))"

silent_report="$(python3 - "$(socket)" "$bin" <<'PY'
import socket, subprocess, sys, time
path, binary = sys.argv[1], sys.argv[2]
idle = []
for _ in range(48):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM); s.connect(path); idle.append(s)
t0 = time.monotonic()
rc = subprocess.run([binary, "vivadozuv://signal?src=hook&event=done&agent=behind-silent"]).returncode
waited = time.monotonic() - t0
closed = []
for s in idle:
    s.settimeout(10)
    start = time.monotonic()
    try:
        data = s.recv(1)
        closed.append(time.monotonic() - t0 if data == b"" else -1)
    except Exception:
        closed.append(-1)
print(f"48 silent connections: a launch behind them exits {rc} after {waited:.2f}s; "
      f"silent ones closed after {min(closed):.2f}..{max(closed):.2f}s")
PY
)"
echo "$silent_report"

python3 - "$(socket)" <<'PY'
import socket, sys, threading
path = sys.argv[1]
def churn(k):
    for i in range(250):
        try:
            s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM); s.connect(path)
            if (i + k) % 3 == 0: s.send(b"url vivadozuv://x")
            s.close()
        except Exception:
            pass
threads = [threading.Thread(target=churn, args=(k,)) for k in range(4)]
[t.start() for t in threads]; [t.join() for t in threads]
PY
sleep 1.5
before="$(log_lines)"
"$bin" "vivadozuv://signal?src=hook&event=done&agent=after-churn" && rc=0 || rc=$?
read -r taken _ < <(taken_in_after "$before" 1 "$(now)")
echo "after 1000 connections opened and dropped: a launch exits $rc, taken in $taken"

kill "$app"; wait "$app" 2>/dev/null || true; app=""
fresh_user
pids=()
for i in $(seq 1 20); do
  "$bin" "vivadozuv://signal?src=hook&event=done&agent=cold-$i" >/dev/null 2>&1 &
  pids+=($!)
done
for _ in $(seq 1 600); do
  running=0
  for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && running=$((running + 1)); done
  [ "$running" -le 1 ] && break
  sleep 0.1
done
ok=0
for p in "${pids[@]}"; do
  if kill -0 "$p" 2>/dev/null; then app="$p"; else wait "$p" && ok=$((ok + 1)); fi
done
echo "no instance running, 20 launches at once: $ok of the 19 that hand over exit 0, $(wait_recorded cold- 20) recorded"
