// area13 loaded alone on the host's actor library, with the overlay image's words the column's
// routines read written by the test: the two state tables (the block of state 1 .. 5 each, in
// the order of the blocks in the code) and the kinds' animation tables. Access to the column
// record and to the shot pool's records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "guest/area13/column.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"

namespace a13test {

using namespace area13;

// The blocks of the segment's and of the base's states 1 .. 5.
constexpr uint32_t kSegmentBlocks[column_states] = {0x8013E42C, 0x8013E454, 0x8013E47C, 0x8013E4AC, 0x8013E500};
constexpr uint32_t kBaseBlocks[column_states] = {0x8013E9A4, 0x8013E9E0, 0x8013E9FC, 0x8013EA0C, 0x8013EAA4};
constexpr uint32_t kSetUpDone = 8;                     // flags bit 3
constexpr uint32_t kHitBit = 0x100000;                 // flags bit 20
constexpr uint32_t kStanding = 0x10;                   // flags bit 4 of a segment
constexpr uint32_t kPosY = actor_rec::pos + 4;
constexpr uint32_t kHomeY = actor_rec::home + 2;
constexpr uint32_t kShotStride = 20;

class ColumnTest : public psxhost::ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area13");
        for (uint32_t i = 0; i < column_states; ++i) {
            h.write32(segment_state_table + 4 * i, kSegmentBlocks[i]);
            h.write32(base_state_table + 4 * i, kBaseBlocks[i]);
        }
        segment_anims = svc->anim_table({{10, 19}, {20, 29}, {30, 39}, {40, 49}});
        base_anims = svc->anim_table({{60, 69}});
    }

    // What a column's run over real frames needs beside the tables: the segments the base
    // spawns are placed as object kind segment_kind; the body of id `body_id` at `body`
    // strikes them (class 0x0100, at (600, -900, -700)), each contact costing the struck
    // segment 6 of its hit_timer; the player near.
    void spawned_segments_struck_by(uint32_t body_id, uint32_t body) {
        psxhost::ActorService::ObjectKind segment;
        segment.root = segment_update;
        segment.placement.anim_table = segment_anims;
        segment.placement.flags = kStanding;
        segment.placement.state = 0;
        svc->object_kinds[segment_kind] = segment;
        svc->stage->named_bodies[body_id] = body;
        h.write16(body + body_rec::class_a, 0x0100);
        put3(body + body_rec::pos, 600, -900, -700);
        svc->stage->body_contact = [this](uint32_t a, uint32_t) {
            const uint8_t t = h.read8(a + actor_rec::hit_timer);
            h.write8(a + actor_rec::hit_timer, t > 6 ? t - 6 : 0);
            return 0u;
        };
        svc->otherwise[res_test_player_near] = 1;
    }
    // The records dropped, the stage group's (effects, events) too.
    void forget() {
        ActorTest::forget();
        svc->stage->calls.clear();
    }
    // a13_column_rec's words.
    int32_t col(int16_t field) { return static_cast<int32_t>(h.read32(a13_column_rec + field)); }
    void set_col(int16_t field, int32_t v) { h.write32(a13_column_rec + field, static_cast<uint32_t>(v)); }
    // Shot record i of the pool.
    static uint32_t shot(unsigned i) { return a13_shot_pool + kShotStride * i; }
    int8_t shot_life(unsigned i) { return static_cast<int8_t>(h.read8(shot(i) + 0x10)); }
    psxhost::Recorded<int16_t> shot_words(unsigned i) {
        psxhost::Recorded<int16_t> v{"the words of shot record " + std::to_string(i)};
        for (uint32_t off : {0u, 2u, 4u, 8u, 10u, 12u}) v.push_back(s16(shot(i) + off));
        return v;
    }
    uint8_t spawn_count() { return h.read8(gv_spawn_count); }
    // The events posted (res_post_event's three arguments each), in order.
    std::vector<uint32_t> events() const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->stage->of(res_post_event))
            for (unsigned k = 0; k < 3; ++k) v.push_back(c.args[k]);
        return v;
    }


    // A segment in table slot `slot`, its base the entry of index `base_slot`, numbered `n`.
    uint32_t place_segment(unsigned slot, unsigned base_slot, uint8_t n, uint8_t state, bool set_up = true) {
        const uint32_t a = svc->place(slot, segment_update,
                                      {.state = state, .x = 1000, .y = -2000, .z = 3000, .anim_table = segment_anims,
                                       .type = segment_kind, .flags = set_up ? kSetUpDone | kStanding : kStanding});
        h.write8(a + actor_rec::offset_ca, static_cast<uint8_t>(base_slot));
        h.write8(a + actor_rec::timer, n);
        return a;
    }
    // The base in table slot `slot`.
    uint32_t place_base(unsigned slot, uint8_t state, bool set_up = true) {
        return svc->place(slot, base_update,
                          {.state = state, .x = 500, .y = 0, .z = -700, .anim_table = base_anims,
                           .flags = set_up ? kSetUpDone : 0});
    }

    uint32_t segment_anims = 0, base_anims = 0;
};

}  // namespace a13test
