#!/usr/bin/env bash
# Host instructions per guest instruction of the routines of tests/bench (workloads.h: fade
# overlay, glyph text, width loop and number text of frontend, area01's free-record search,
# the region's LZ unpacker), counted by callgrind over a fixed run, and the front-end
# module's .text bytes per guest instruction.
#
#   scripts/callgrind-per-instruction.sh [build folder, default build] [rounds, default 200]
#
# Each routine runs on three hosts: the flat host of tests/bench/flat_host.h with its
# optional slots empty (minimal) or set as a host keeping guest time would (timed), and the
# reference host with its own slots (reference). For each it prints the host instructions
# run inside the routine's module per guest instruction ("module"), the share of those spent
# in slow mode (the module's slow sink, its out-of-line steps and the entry to slow mode:
# "slow"), and the host instructions of the whole run including the host's memory functions,
# slots and dispatch ("with host"). Guest instructions are counted exactly from the block
# counts passed to the time slice. The lines "front end" sum the four front-end routines.
# Needs valgrind.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
rounds="${2:-200}"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target routine_bench -j8 >/dev/null
bench="$build/tests/bench/routine_bench"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

printf '%-12s %-9s %9s   %6s   %6s   %9s\n' routine host guest module slow "with host"
"$bench" --list | while read -r routine module; do
  for host in minimal timed reference; do
    file="$out/$routine.$host.out"
    guest=$(valgrind --tool=callgrind --callgrind-out-file="$file" \
              --collect-atstart=no --toggle-collect=bench_run_rounds \
              "$bench" --run "$routine" --host "$host" --rounds "$rounds" 2>/dev/null |
            awk '/^guest_instructions/ {print $2}')
    python3 - "$file" "$guest" "$routine" "$host" "$module" <<'PY'
import re, sys
path, guest, routine, host, module = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
# Functions of the bridge that run only in slow mode.
slow_fn = re.compile(r'\b(slow_sink|psx_sink_steps_known|psx_slow_steps|psx_enter_slow|after_steps)\b')
objects, names, cost, slow = {}, {}, {}, 0
ob = fn = None
skip = False
for line in open(path):
    if skip:
        skip = False
        continue
    m = re.match(r'(c?)(ob|fn)=\((\d+)\)(?: (.*))?', line)
    if m:
        table = objects if m.group(2) == 'ob' else names
        if m.group(4): table[m.group(3)] = m.group(4).strip()
        if not m.group(1):
            if m.group(2) == 'ob': ob = objects[m.group(3)]
            else: fn = names[m.group(3)]
        continue
    if line.startswith('calls='):
        skip = True            # the next line is the inclusive cost of the call
        continue
    if line[:1].isdigit() or line[:1] in '+-*':
        f = line.split()
        if len(f) >= 2:
            cost[ob] = cost.get(ob, 0) + int(f[1])
            if ob and ob.endswith('/' + module) and slow_fn.search(fn or ''):
                slow += int(f[1])
total = sum(cost.values())
mod = sum(v for k, v in cost.items() if k and k.endswith('/' + module))
print(f"{routine:12s} {host:9s} {guest:9d}   {mod / guest:6.2f}   {100 * slow / max(mod, 1):5.1f}%   {total / guest:9.2f}")
with open(path + '.sum', 'w') as f:
    print(module, guest, mod, slow, total, file=f)
PY
  done
done

# The four front-end routines together, per host (the figures of one front-end round).
for host in minimal timed reference; do
  cat "$out"/*."$host".out.sum | python3 -c '
import sys
host = sys.argv[1]
g = m = s = t = 0
for line in sys.stdin:
    module, guest, mod, slow, total = line.split()
    if module != "frontend.so": continue
    g += int(guest); m += int(mod); s += int(slow); t += int(total)
name = "front end"
print(f"{name:12s} {host:9s} {g:9d}   {m / g:6.2f}   {100 * s / max(m, 1):5.1f}%   {t / g:9.2f}")
' "$host"
done

# .text bytes per guest instruction: the front-end module's .text over the instructions of
# all its blocks (block counts after preprocessing; a shared-code template counts once per
# instance).
text=$(size -A "$build/modules/frontend.so" | awk '$1 == ".text" {print $2}')
python3 - "$build" "$text" <<'PY'
import json, re, shlex, subprocess, sys
build, text = sys.argv[1], int(sys.argv[2])
total = 0
for entry in json.load(open(f"{build}/compile_commands.json")):
    src = entry["file"]
    if "/slot_a/frontend/" not in src or "CMakeFiles/frontend.dir/" not in entry.get("output", entry["command"]):
        continue                # the module's own compilations, not the tests' copies
    args = shlex.split(entry["command"])
    keep = [a for a in args[1:] if a.startswith(("-I", "-D", "-std", "-isystem"))]
    pre = subprocess.run([args[0], "-E", "-P", *keep, src], capture_output=True, text=True,
                         cwd=entry["directory"], check=True).stdout
    # Template bodies (shared code) and the instances of each.
    spans = [(m.start(), m.group(1)) for m in re.finditer(r'template <class A> void (\w+)\(', pre)]
    for m in re.finditer(r'r\.begin\(\((.*?)\), \((\d+)\), \(', pre):
        n = int(m.group(2))
        owner = [name for start, name in spans if start < m.start()]
        if "A::" in m.group(1) and owner:
            n *= max(1, len(set(re.findall(owner[-1] + r'<(\w+)>', pre))))
        total += n
print(f".text {text} bytes / {total} guest instructions = {text / total:.1f} bytes per guest instruction")
PY
