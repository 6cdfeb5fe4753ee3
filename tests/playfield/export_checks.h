// The check the playfield's export tests share: a plain routine with the wrappers of its
// return points, and no other wrapper before the next plain routine.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/host.h"

namespace psxhost {

struct ExportedRoutine {
    uint32_t plain;
    std::vector<uint32_t> wrappers;
};

inline void expect_exports(const Module& m, const ExportedRoutine& r) {
    SCOPED_TRACE(hex8(r.plain));
    auto has = [](const std::vector<uint32_t>& v, uint32_t pc) { return std::find(v.begin(), v.end(), pc) != v.end(); };
    EXPECT_TRUE(has(m.plain, r.plain));
    EXPECT_FALSE(has(m.wrappers, r.plain));
    for (uint32_t w : r.wrappers) EXPECT_TRUE(has(m.wrappers, w)) << hex8(w);
    const auto next = std::upper_bound(m.plain.begin(), m.plain.end(), r.plain);
    const uint32_t end = next == m.plain.end() ? 0xFFFFFFFF : *next;
    const auto n = std::count_if(m.wrappers.begin(), m.wrappers.end(), [&](uint32_t w) { return w > r.plain && w < end; });
    EXPECT_EQ(static_cast<size_t>(n), r.wrappers.size());
}

}  // namespace psxhost
