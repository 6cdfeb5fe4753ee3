// The checks the modules' export tests share: a plain routine with the wrappers of its
// return points (by address, or by number), and no other wrapper before the next plain
// routine; and an export entered with a pc it does not own.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

struct ExportedRoutine {
    uint32_t plain;
    std::vector<uint32_t> wrappers;
};

// The plain routine is exported as one, and exactly `count` wrappers lie between it and the
// next plain routine.
inline void expect_wrapper_count(const Module& m, uint32_t plain, size_t count) {
    SCOPED_TRACE(hex8(plain));
    EXPECT_TRUE(std::binary_search(m.plain.begin(), m.plain.end(), plain));
    EXPECT_FALSE(std::binary_search(m.wrappers.begin(), m.wrappers.end(), plain));
    const auto next = std::upper_bound(m.plain.begin(), m.plain.end(), plain);
    const uint32_t end = next == m.plain.end() ? 0xFFFFFFFF : *next;
    const auto n = std::count_if(m.wrappers.begin(), m.wrappers.end(), [&](uint32_t w) { return w > plain && w < end; });
    EXPECT_EQ(static_cast<size_t>(n), count);
}

inline void expect_exports(const Module& m, const ExportedRoutine& r) {
    expect_wrapper_count(m, r.plain, r.wrappers.size());
    SCOPED_TRACE(hex8(r.plain));
    for (uint32_t w : r.wrappers)
        EXPECT_TRUE(std::binary_search(m.wrappers.begin(), m.wrappers.end(), w)) << hex8(w);
}

// The export at `entry` entered with ctx->pc = pc reports one bad entry naming `expected`
// and `pc`, and leaves the pc in the context as it was.
inline void expect_refused_entry(Host& h, uint32_t entry, uint32_t pc, uint32_t expected) {
    SCOPED_TRACE(testing::Message() << "entry " << hex8(entry) << " pc " << hex8(pc));
    psx_func_fn f = h.export_at(entry);
    ASSERT_NE(f, nullptr);
    h.expect_bad_entries(true);
    const size_t before = h.bad_entries().size();
    h.cpu().pc = pc;
    f(&h.cpu());
    h.expect_bad_entries(false);
    ASSERT_EQ(h.bad_entries().size(), before + 1);
    EXPECT_EQ(h.bad_entries().back().expected, expected);
    EXPECT_EQ(h.bad_entries().back().received, pc);
    EXPECT_EQ(h.cpu().pc, pc);
}

// A routine's exports refuse the pcs they do not own: the plain entry a pc that starts no
// block (plain + 2); the body, which names itself by its first wrapper, the plain entry's pc
// and a pc outside the module.
inline void expect_refusals(Host& h, const ExportedRoutine& r) {
    SCOPED_TRACE(hex8(r.plain));
    expect_refused_entry(h, r.plain, r.plain + 2, r.plain);
    if (r.wrappers.empty()) return;
    expect_refused_entry(h, r.wrappers.back(), r.plain, r.wrappers.front());
    expect_refused_entry(h, r.wrappers.front(), 0x80100000, r.wrappers.front());
}

}  // namespace psxhost
