// The leaper in each module that carries it (area06, and its copies in area08 and area15),
// loaded alone with the actor library: the carrier's addresses, a state table pointing at the
// five handlers, an animation table and one placed leaper.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"

namespace psxhost {

struct LeaperCarrier {
    const char* module;
    uint32_t code;              // the launch routine; every routine at area06's distance from it
    uint32_t state_table;
    uint32_t landing_effect;
    bool param2_first;          // the set-up stores res_param2 before res_param1
};
inline const LeaperCarrier kLeaperCarriers[] = {
    {"area06", 0x8013D000, 0x801417D0, 0x80141850, false},
    {"area08", 0x8013E7B8, 0x80141060, 0x8014117C, false},
    {"area15", 0x8013E4FC, 0x80140990, 0x80140A74, true},
};

// Animations: 0 rest, 1 rest variant, 2 rousing, 3 leap, 4 settling, 5 link kind 11 reaction.
inline const std::vector<std::pair<uint16_t, uint16_t>> kLeaperAnims = {
    {10, 20}, {30, 35}, {40, 45}, {100, 140}, {50, 55}, {60, 62}};

class LeaperTest : public ActorTest, public ::testing::WithParamInterface<LeaperCarrier> {
protected:
    // area06's address of a routine or return point, moved to the carrier's.
    uint32_t at(uint32_t area06_pc) const { return GetParam().code + (area06_pc - 0x8013D000u); }
    uint32_t update() const { return at(0x8013D51C); }
    uint32_t launch() const { return at(0x8013D000); }
    uint32_t add_sphere() const { return at(0x8013D0EC); }
    uint32_t landing_cue() const { return at(0x8013D144); }
    uint32_t leap_window() const { return at(0x8013D1E0); }
    uint32_t player_near() const { return at(0x8013D210); }
    uint32_t at_home() const { return at(0x8013D240); }
    uint32_t snap_home() const { return at(0x8013D27C); }
    uint32_t leap_step() const { return at(0x8013D2D0); }
    uint32_t contact_motion() const { return at(0x8013D430); }
    uint32_t body_height() const { return at(0x8013D474); }
    uint32_t reaction() const { return at(0x8013D4B4); }
    // The handlers, in the order the table is written by default (word n - 1 state n).
    uint32_t idle() const { return at(0x8013D64C); }
    uint32_t rouse() const { return at(0x8013D70C); }
    uint32_t leap() const { return at(0x8013D74C); }
    uint32_t contact() const { return at(0x8013D75C); }
    uint32_t settle() const { return at(0x8013D780); }

    void SetUp() override {
        load_with_actors(GetParam().module);
        set_table({idle(), rouse(), leap(), contact(), settle()});
        anims = svc->anim_table(kLeaperAnims);
        actor = svc->place(2, update(), {.state = 1, .anim_table = anims, .flags = 8});
    }
    void set_table(const std::vector<uint32_t>& words) {
        for (size_t i = 0; i < words.size(); ++i) h.write32(GetParam().state_table + 4 * i, words[i]);
    }
    uint32_t run(uint32_t routine) { return h.call(routine, {actor}); }
    uint8_t anim() { return h.read8(actor + actor_rec::anim); }
    uint16_t frame() { return h.read16(actor + actor_rec::anim_frame); }
    void set_anim(uint8_t a, uint16_t f) {
        h.write8(actor + actor_rec::anim, a);
        h.write16(actor + actor_rec::anim_frame, f);
    }
    uint8_t latch() { return h.read8(actor + actor_rec::work_dd); }
    uint8_t count() { return h.read8(actor + actor_rec::hit_count); }
    void forget() {
        ActorTest::forget();
        svc->stage->calls.clear();
    }
};

}  // namespace psxhost
