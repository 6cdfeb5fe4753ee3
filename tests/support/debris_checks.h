// The debris bursts' record preparation as their tests check it: area04's and area15's bursts
// fill their pools of 16 model instances (132-byte records, the same model words) in the same
// way, so their tests check it with the same code.
#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

namespace psxhost {

// Every record `rec(i)` of the burst a model instance of first_model (even) or first_model + 1
// (odd), set and then linked; its model words: dir (0, 0, 4096), animation frame 0, model mode
// 3; life 60 and the burst's byte at +0x82. Offsets within the record: `Rec` (a debris record).
template <class Rec, class RecAt>
void expect_burst_records(Host& h, const ActorService& svc, RecAt rec, unsigned count, uint32_t first_model,
                          uint32_t byte_82) {
    const auto set = svc.of(res_set_object_model), link = svc.of(res_link_object_model);
    ASSERT_EQ(set.size(), count);
    ASSERT_EQ(link.size(), count);
    for (unsigned i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(set[i].args[0], rec(i));
        EXPECT_EQ(set[i].args[1], first_model + (i & 1));
        EXPECT_EQ(link[i].args[0], rec(i));
        EXPECT_EQ(link[i].args[1], first_model + (i & 1));
        EXPECT_EQ(h.read16(rec(i) + Rec::dir + 4), 4096u);
        EXPECT_EQ(h.read16(rec(i) + Rec::dir + 2), 0u);
        EXPECT_EQ(h.read16(rec(i) + Rec::dir), 0u);
        EXPECT_EQ(h.read16(rec(i) + Rec::anim_frame), 0u);
        EXPECT_EQ(h.read16(rec(i) + Rec::model_mode), 3u);
        EXPECT_EQ(h.read8(rec(i) + Rec::life), 60u);
        EXPECT_EQ(h.read8(rec(i) + 0x82), byte_82);
    }
}

}  // namespace psxhost
