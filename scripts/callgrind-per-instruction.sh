#!/usr/bin/env bash
# Host instructions per guest instruction of the front-end routines of tests/bench
# (fade overlay, glyph text, width loop, number text), counted by callgrind over a fixed
# run, and the module's .text bytes per guest instruction.
#
#   scripts/callgrind-per-instruction.sh [build folder, default build] [rounds, default 200]
#
# For each host table of tests/bench/flat_host.h (minimal: optional slots empty; timed:
# the slots of a host that keeps guest time) it prints the host instructions run inside
# frontend.so per guest instruction ("module"), and those of the whole run including the
# host's memory functions, slots and dispatch ("with host"). Guest instructions are
# counted exactly from the block counts passed to the time slice. Needs valgrind.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
rounds="${2:-200}"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target frontend_bench -j8 >/dev/null
bench="$build/tests/bench/frontend_bench"
module="$build/modules/frontend.so"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

for table in minimal timed; do
  flag=""
  [ "$table" = timed ] && flag="--timed"
  guest=$(valgrind --tool=callgrind --callgrind-out-file="$out/$table.out" \
            --collect-atstart=no --toggle-collect=bench_run_rounds \
            "$bench" --rounds "$rounds" $flag 2>/dev/null | awk '/^guest_instructions/ {print $2}')
  python3 - "$out/$table.out" "$guest" "$table" <<'PY'
import re, sys
path, guest, table = sys.argv[1], int(sys.argv[2]), sys.argv[3]
objects, cost, ob, skip = {}, {}, None, False
for line in open(path):
    if skip:
        skip = False
        continue
    m = re.match(r'(c?)ob=\((\d+)\)(?: (.*))?', line)
    if m:
        if m.group(3): objects[m.group(2)] = m.group(3).strip()
        if not m.group(1): ob = objects[m.group(2)]
        continue
    if line.startswith('calls='):
        skip = True            # the next line is the inclusive cost of the call
        continue
    if line[:1].isdigit() or line[:1] in '+-*':
        f = line.split()
        if len(f) >= 2:
            cost[ob] = cost.get(ob, 0) + int(f[1])
total = sum(cost.values())
mod = sum(v for k, v in cost.items() if k and k.endswith('/frontend.so'))
print(f"{table:8s} guest instructions {guest:9d}   module {mod / guest:6.2f}   with host {total / guest:6.2f}  host instr/guest instr")
PY
done

# .text bytes per guest instruction: the module's .text over the instructions of all its
# blocks (block counts after preprocessing; a shared-code template counts once per instance).
text=$(size -A "$module" | awk '$1 == ".text" {print $2}')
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
