// The event-switched object and the swooping flyer as their tests run them: each carrier
// (area06, and the copies area08 and area15 carry at their own addresses) loaded alone with
// the host's actor library, the flyer's state table laid out as the overlay's image holds
// it, one placed actor, and the routines' addresses in the carrier.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "guest/area06/flyer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"

namespace area06test {
using namespace psxhost;

// One carrier of the two kinds: its module and where its copies lie against area06's.
struct Carrier {
    const char* module;
    int32_t flyer_offset;       // the flyer's routines (and its homeward start and attack step)
    uint32_t state_table;       // the flyer's state table
    int32_t switched_offset;    // the event-switched object (0 where the carrier has none)
    bool has_switched;
};
inline const Carrier kCarriers[] = {
    {"area06", 0, area06::flyer_state_table, 0, true},
    {"area08", 0xEE8, 0x80141098, 0, false},
    {"area15", -0x180, 0x801409A8, -0xBF0, true},
};
inline void PrintTo(const Carrier& c, std::ostream* os) { *os << c.module; }
inline std::string carrier_name(const testing::TestParamInfo<Carrier>& info) { return info.param.module; }

constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;
constexpr uint32_t kSetUp = 8;
constexpr uint32_t kAttacking = 1u << 16;
constexpr uint32_t kBit20 = 1u << 20, kBit21 = 1u << 21, kBit22 = 1u << 22, kBit23 = 1u << 23;
constexpr uint32_t kFinished = 0x55;    // res_finish_actor_frame's answer

// The flyer's five cases in area06, in the order of its state table's load-time words.
constexpr uint32_t kHoverCase = 0x8013F58C, kWindUpCase = 0x8013F5E4, kAttackCase = 0x8013F660,
                   kHomewardCase = 0x8013F718, kRecoveryCase = 0x8013F728;

class CarrierTest : public ActorTest, public testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override {
        load_with_actors(GetParam().module);
        svc->otherwise[res_finish_actor_frame] = kFinished;
        svc->otherwise[res_get_actor_floor] = 0x7FFF;       // far below: never under the floor
        anims = svc->anim_table({{10, 14}, {20, 23}, {30, 45}, {50, 53}, {60, 66}});
        const uint32_t cases[] = {kHoverCase, kWindUpCase, kAttackCase, kHomewardCase, kRecoveryCase};
        for (uint32_t i = 0; i < 5; ++i) h.write32(GetParam().state_table + 4 * i, at(cases[i]));
    }
    // area06's flyer address `pc` in this carrier.
    uint32_t at(uint32_t pc) const { return pc + static_cast<uint32_t>(GetParam().flyer_offset); }
    uint32_t switched() const { return area06::switched_update + static_cast<uint32_t>(GetParam().switched_offset); }
    uint32_t run(uint32_t routine) { return h.call(routine, {actor}); }
    uint8_t anim() { return h.read8(actor + actor_rec::anim); }
    uint16_t frame_no() { return h.read16(actor + actor_rec::anim_frame); }
};

}  // namespace area06test
