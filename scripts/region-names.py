#!/usr/bin/env python3
"""Lists the guest names of the region program's headers that clash: a name defined in more
than one header (in the same namespace), and an address (a value from 0x1F800000 up, or a gp
word) that two headers, or one header, give under different names. Masks and small constants
are left aside: only values that are guest addresses count. Exit status 1 on a clash."""
import glob
import re
import sys
from collections import defaultdict

GP = 0x80135888

# Addresses that carry two names on purpose: the gp base is no word of its own; the start
# code's zero-initialised area begins at gv_text_extent; the scratchpad holds the launcher's
# parameter block until main has read it and the renderer's depth array afterwards.
SHARED = {
    0x80135888: {'region_gp', 'gv_limb_length'},
    0x80135950: {'zero_data_start', 'gv_text_extent'},
    0x1F800000: {'launch_block', 'depth_array'},
}
DEF = re.compile(r'constexpr\s+[\w:]+\s+(\w+)\s*=\s*([^,;]+)')
MORE = re.compile(r',\s*(\w+)\s*=\s*([^,;]+)')


def value(expr):
    expr = expr.strip()
    m = re.fullmatch(r'region_gp\s*\+\s*(\d+)', expr)
    if m:
        return GP + int(m.group(1)), True
    try:
        return int(expr.rstrip('uUlL'), 0), False
    except ValueError:
        return None, False


def scan(paths):
    names = defaultdict(list)  # (scope, name) -> [(file, (value, gp word))]
    for path in paths:
        text = re.sub(r'//[^\n]*', '', open(path).read())
        scope = []
        for stmt in re.split(r'(?<=[;{}])', text):
            s = stmt.strip()
            if s.endswith('{'):
                m = re.search(r'(?:namespace|struct|class|enum(?:\s+class)?)\s+(\w+)[^{]*\{$', s)
                scope.append(m.group(1) if m else '{')
                continue
            if s.endswith('}'):
                if scope:
                    scope.pop()
                continue
            m = DEF.search(s)
            if not m:
                continue
            items = [(m.group(1), m.group(2))] + MORE.findall(s[m.end():])
            for name, expr in items:
                names[('::'.join(scope), name)].append((path, value(expr)))
    return names


def main():
    paths = sorted(glob.glob('guest/region/*.h')) + sorted(glob.glob('guest/*.h'))
    names = scan(paths)
    bad = 0
    for (scope, name), defs in sorted(names.items()):
        files = sorted({f for f, _ in defs})
        if len(defs) > 1:
            bad += 1
            print(f'name twice: {scope + "::" if scope else ""}{name}: ' +
                  ', '.join(f'{f} ({hex(v[0]) if v[0] is not None else "?"})' for f, v in defs))
    by_addr = defaultdict(set)
    for (scope, name), defs in names.items():
        if scope != 'region':
            continue
        for f, (v, gp) in defs:
            if v is None or not (gp or v >= 0x1F800000):
                continue
            if not f.startswith('guest/region/') and not gp:
                continue
            by_addr[v].add((name, f))
    for v, defs in sorted(by_addr.items()):
        if len({n for n, _ in defs}) > 1 and {n for n, _ in defs} != SHARED.get(v):
            bad += 1
            print(f'address {v:#x} named ' + ', '.join(f'{n} ({f})' for n, f in sorted(defs)))
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
