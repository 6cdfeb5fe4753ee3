// The object burst (0x80136000), run from the playfield module in the reference host: one
// effect of kind 0x105 at half the position of every live object slot, in slot order, each
// slot freed after its effect, the object records left as they were.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;
constexpr uint32_t burst_resume = 0x8013606C;

constexpr uint32_t slot_addr(uint32_t n) { return gv_obj_slots + obj_slot_rec::size * n; }
constexpr uint32_t pos_addr(uint32_t n, uint32_t axis) { return slot_addr(n) + obj_slot_rec::obj + obj_rec::pos + 4 * axis; }

struct Effect {
    uint32_t kind;
    int16_t x, y, z;
    uint32_t first_live;          // the first slot still live while the effect starts
};

class ObjectBurst : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        // The effect point is read while the effect starts: the next slot reuses it. Kept here
        // rather than the host's effect recorder: it also notes the first slot still live at
        // each start, which shows when each slot is freed.
        h.stand_in(res_spawn_effect, [this](Host& host) {
            const uint32_t p = host.arg(1);
            effects.push_back({host.arg(0), static_cast<int16_t>(host.read16(p)), static_cast<int16_t>(host.read16(p + 2)),
                               static_cast<int16_t>(host.read16(p + 4)), 0});
            for (uint32_t s = 0; s < obj_slot_count; ++s) {
                if (host.read32(slot_addr(s)) != 0) {
                    effects.back().first_live = s;
                    break;
                }
            }
            host.ret(0x1234);
        }, "res_spawn_effect");
        // Every slot: kind 0 and a recognisable record.
        for (uint32_t s = 0; s < obj_slot_count; ++s) {
            h.write32(slot_addr(s), 0);
            for (uint32_t b = 4; b < obj_slot_rec::size; b += 4) h.write32(slot_addr(s) + b, 0xA5000000 | s << 8 | b);
        }
    }
    void place(uint32_t s, uint32_t kind, int32_t x, int32_t y, int32_t z) {
        h.write32(slot_addr(s), kind);
        h.write32(pos_addr(s, 0), static_cast<uint32_t>(x));
        h.write32(pos_addr(s, 1), static_cast<uint32_t>(y));
        h.write32(pos_addr(s, 2), static_cast<uint32_t>(z));
    }
    psxhost::Recorded<Effect> effects{"the effects started"};
};

TEST_F(ObjectBurst, EveryLiveSlotBurstsInSlotOrderAndIsFreed) {
    struct Case {
        const char* name;
        std::vector<uint32_t> live;   // slots with a non-zero kind word
    };
    const Case cases[] = {
        {"none", {}},
        {"one at each end", {0, 15}},
        {"some", {3, 4, 9}},
        {"all", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        effects.clear();
        const uint32_t kinds[] = {1, 5, 0x80000000, 0xFFFFFFFF};   // any non-zero word is live
        size_t k = 0;
        for (uint32_t s : c.live) place(s, kinds[k++ % 4], 100 * static_cast<int32_t>(s), -2, 0xA40);
        const std::vector<uint8_t> records_before = h.read_bytes(gv_obj_slots, obj_slot_rec::size * obj_slot_count);
        h.clear_records();
        h.call(burst_objects);

        ASSERT_EQ(effects.size(), c.live.size());
        for (size_t i = 0; i < c.live.size(); ++i) {
            SCOPED_TRACE(c.live[i]);
            EXPECT_EQ(effects[i].kind, 0x105u);
            EXPECT_EQ(effects[i].x, 50 * static_cast<int32_t>(c.live[i]));
            EXPECT_EQ(effects[i].y, -1);
            EXPECT_EQ(effects[i].z, 0x520);
            EXPECT_EQ(effects[i].first_live, c.live[i]) << "the slots before it freed, itself only after its effect";
        }
        for (const CallRecord& call : h.calls_to(res_spawn_effect)) EXPECT_EQ(call.ra, burst_resume);
        // Every kind word ends 0; nothing else of the slots changed.
        std::vector<uint8_t> records_after = h.read_bytes(gv_obj_slots, obj_slot_rec::size * obj_slot_count);
        for (uint32_t s = 0; s < obj_slot_count; ++s) {
            EXPECT_EQ(h.read32(slot_addr(s)), 0u) << "slot " << s;
            for (uint32_t b = 0; b < 4; ++b) records_after[s * obj_slot_rec::size + b] = records_before[s * obj_slot_rec::size + b];
        }
        EXPECT_EQ(records_after, records_before);
        // The only writes outside the frame are the live slots' kind words.
        const uint32_t frame_lo = kDefaultStackTop - 40;
        size_t kind_writes = 0;
        for (const WriteRecord& w : h.writes()) {
            if (w.norm >= frame_lo && w.norm < kDefaultStackTop) continue;
            EXPECT_EQ(w.value, 0u);
            EXPECT_EQ((w.norm - gv_obj_slots) % obj_slot_rec::size, 0u) << std::hex << w.norm;
            ++kind_writes;
        }
        EXPECT_EQ(kind_writes, c.live.size());
    }
}

TEST_F(ObjectBurst, PositionsAreHalvedArithmeticallyAndCutTo16Bits) {
    struct Case {
        int32_t pos;
        int16_t half;
    };
    const Case cases[] = {
        {0, 0}, {1, 0}, {-1, -1}, {-3, -2}, {0xA40, 0x520},
        {0x2F001, 0x7800},                     // 0x17800 cut to 16 bits
        {0xFFFF, 0x7FFF}, {0x10000, -0x8000},
        {-0x20000, 0},                         // -0x10000 cut to 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        effects.clear();
        place(7, 1, c.pos, c.pos, c.pos);
        h.call(burst_objects);
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].x, c.half);
        EXPECT_EQ(effects[0].y, c.half);
        EXPECT_EQ(effects[0].z, c.half);
    }
}

TEST_F(ObjectBurst, EachAxisGoesToItsOwnHalfword) {
    place(2, 1, 10, -20, 30);
    h.call(burst_objects);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].x, 5);
    EXPECT_EQ(effects[0].y, -10);
    EXPECT_EQ(effects[0].z, 15);
}

TEST_F(ObjectBurst, FrameAndSavedRegistersAreKept) {
    place(5, 1, 0, 0, 0);
    const std::array<uint32_t, 3> saved = {0x11, 0x22, 0x33};
    h.set_reg(reg::s0, saved[0]);
    h.set_reg(reg::s1, saved[1]);
    h.set_reg(reg::s2, saved[2]);
    h.clear_records();
    h.call(burst_objects);
    const CallRecord call = h.calls_to(res_spawn_effect).at(0);
    const uint32_t sp = kDefaultStackTop - 40;
    EXPECT_EQ(call.sp, sp);
    EXPECT_EQ(call.a[1], sp + 16);
    EXPECT_EQ(h.read32(sp + 24), saved[0]);
    EXPECT_EQ(h.read32(sp + 28), saved[1]);
    EXPECT_EQ(h.read32(sp + 32), saved[2]);
    EXPECT_EQ(h.read32(sp + 36), kReturnSentinel);
    EXPECT_EQ(h.reg(reg::s0), saved[0]);
    EXPECT_EQ(h.reg(reg::s1), saved[1]);
    EXPECT_EQ(h.reg(reg::s2), saved[2]);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
