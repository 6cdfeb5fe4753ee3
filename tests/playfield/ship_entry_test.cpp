// The player slots' ships, run from the playfield module: the slot reset, the entry start
// with and without a spare ship, the fly-in of both slots frame by frame to the play plane
// (res_approach_value of the host), and the ship draw with its resident calls and the
// direction vectors it writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/scene_body_services.h"

namespace {

using namespace psxhost;

constexpr uint32_t kMatrices = 0x80141000;
constexpr uint32_t kOtEntry = 0x80100100;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t dir_vecs = gv_main + main_rec::dir_vecs;
constexpr uint32_t slot(uint32_t i) { return gv_slots + slot_rec::size * i; }
constexpr uint32_t ship(uint32_t i) { return gv_player_models + obj_rec::size * i; }

class ShipEntry : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        install_model_services(h);             // res_approach_value
        install_scene_math_services(h);        // res_make_model_matrix_c
        for (uint32_t pc : {res_prepare_model_b, res_update_model, res_draw_model_b}) h.stand_in_value(pc, 0, h.name_of(pc));
        h.fill(gv_slots, slot_rec::size * 2, 0);
        h.fill(gv_player_models, obj_rec::size * 2, 0);
        for (uint32_t i = 0; i < 2; ++i) h.write32(ship(i) + obj_rec::matrix, kMatrices + matrix_rec::size * i);
        h.write32(gv_main + main_rec::ot_ptr, kOtEntry);
        h.write32(frame_count, 5);
    }
    int32_t pos(uint32_t i, uint32_t k) { return static_cast<int32_t>(h.read32(ship(i) + obj_rec::pos + 4 * k)); }
    std::vector<int16_t> vec(uint32_t at) {
        return {static_cast<int16_t>(h.read16(at)), static_cast<int16_t>(h.read16(at + 2)),
                static_cast<int16_t>(h.read16(at + 4))};
    }
    uint32_t state(uint32_t i) { return h.read8(slot(i) + slot_rec::state); }
    uint32_t phase(uint32_t i) { return h.read8(slot(i) + slot_rec::entry_phase); }
};

TEST_F(ShipEntry, AResetAndAnEntryStartPlaceEachSlotsShipAtItsStartPoint) {
    struct Case {
        uint32_t slot;
        int32_t x, y;
    };
    for (const Case& c : {Case{0, 500, 300}, Case{1, -500, -60}}) {
        SCOPED_TRACE(c.slot);
        h.write32(slot(c.slot) + slot_rec::score, 777);
        h.write8(slot(c.slot) + slot_rec::state, slot_state_playing);
        h.write32(ship(c.slot) + obj_rec::weapon, 2);
        h.write8(slot(c.slot) + slot_rec::entry_phase, 1);
        h.write16(ship(c.slot) + obj_rec::guard, 77);
        EXPECT_EQ(h.call(slot_reset, {c.slot}), 3u);
        EXPECT_EQ(state(c.slot), slot_state_out);
        EXPECT_EQ(h.read16(slot(c.slot) + slot_rec::lives), 3u);
        EXPECT_EQ(h.read32(slot(c.slot) + slot_rec::score), 0u);
        EXPECT_EQ(h.read32(ship(c.slot) + obj_rec::weapon), 0u);
        EXPECT_EQ(phase(c.slot), 1u) << "the reset leaves the entry phase";
        h.write32(ship(c.slot) + obj_rec::weapon, 1);
        h.call(lose_ship, {c.slot});
        EXPECT_EQ(h.read16(slot(c.slot) + slot_rec::lives), 2u);
        EXPECT_EQ(state(c.slot), slot_state_entering);
        EXPECT_EQ(phase(c.slot), 0u);
        EXPECT_EQ(h.read32(ship(c.slot) + obj_rec::weapon), 0u);
        EXPECT_EQ((std::vector<int32_t>{pos(c.slot, 0), pos(c.slot, 1), pos(c.slot, 2)}),
                  (std::vector<int32_t>{c.x, c.y, 984}));
        EXPECT_EQ(vec(ship(c.slot) + obj_rec::dir), (std::vector<int16_t>{0, 0, -4096}));
        EXPECT_EQ(vec(ship(c.slot) + obj_rec::up), (std::vector<int16_t>{0, 4096, 0}));
        EXPECT_EQ(h.read16(ship(c.slot) + obj_rec::guard), 77u);
    }
    EXPECT_EQ(h.read16(slot(1) + slot_rec::lives), 2u) << "each slot its own";
}

TEST_F(ShipEntry, AnEntryStartWithoutASpareShipPutsTheSlotOutAndChangesNothingElse) {
    struct Case {
        uint16_t lives;
        uint32_t state, lives_after;
    };
    for (const Case& c : {Case{1, slot_state_entering, 0}, Case{0, slot_state_out, 0}, Case{0x8000, slot_state_out, 0x8000},
                          Case{0xFFFF, slot_state_out, 0xFFFF}}) {
        SCOPED_TRACE(c.lives);
        h.write16(slot(1) + slot_rec::lives, c.lives);
        h.write8(slot(1) + slot_rec::state, slot_state_playing);
        h.write32(ship(1) + obj_rec::pos, 1234);
        h.write32(ship(1) + obj_rec::weapon, 2);
        h.call(lose_ship, {1});
        EXPECT_EQ(state(1), c.state);
        EXPECT_EQ(h.read16(slot(1) + slot_rec::lives), c.lives_after);
        const bool entered = c.state == slot_state_entering;
        EXPECT_EQ(pos(1, 0), entered ? -500 : 1234);
        EXPECT_EQ(h.read32(ship(1) + obj_rec::weapon), entered ? 0u : 2u);
    }
}

TEST_F(ShipEntry, TheFlyInGlidesToTheCentreLineThenIntoThePlaneAndStartsPlay) {
    struct Case {
        uint32_t slot;
        int32_t glide_x;
    };
    for (const Case& c : {Case{0, -512}, Case{1, 512}}) {
        SCOPED_TRACE(c.slot);
        h.write16(slot(c.slot) + slot_rec::lives, 3);
        h.call(lose_ship, {c.slot});
        h.clear_records();
        // Phase 0: x eases to 0 by 16 (32 frames from +-500); the frame after it arrived
        // stores it unchanged and switches to phase 1.
        int frames = 0;
        while (phase(c.slot) == 0 && frames < 100) {
            const int32_t before = pos(c.slot, 0);
            h.call(fly_in, {c.slot});
            ++frames;
            if (phase(c.slot) == 1) {
                EXPECT_EQ(pos(c.slot, 0), before);
            }
        }
        EXPECT_EQ(frames, 33);
        EXPECT_EQ(pos(c.slot, 0), 0);
        EXPECT_EQ(state(c.slot), slot_state_entering);
        // Phase 1: z from 984 to 0xA40 by 16 takes 103 frames; the last one starts play.
        psxhost::Recorded<CallRecord> first{"the first frame's approach calls"};
        while (state(c.slot) == slot_state_entering && frames < 300) {
            h.clear_records();
            h.call(fly_in, {c.slot});
            ++frames;
            if (first.empty()) first = h.calls_to(res_approach_value);
        }
        EXPECT_EQ(frames, 33 + 103);
        EXPECT_EQ(state(c.slot), slot_state_playing);
        EXPECT_EQ(h.read16(ship(c.slot) + obj_rec::guard), 180u);
        EXPECT_EQ(pos(c.slot, 2), play_plane_z);
        EXPECT_EQ(pos(c.slot, 0), c.glide_x);
        EXPECT_EQ(pos(c.slot, 1), 984);
        EXPECT_EQ(vec(ship(c.slot) + obj_rec::dir), (std::vector<int16_t>{0, -4096, 0}));
        EXPECT_EQ(vec(ship(c.slot) + obj_rec::up), (std::vector<int16_t>{0, 0, 4096}));
        EXPECT_EQ(h.calls_to(res_draw_model_b).size(), 1u) << "the last frame draws the ship too";
        // The first phase-1 frame eases the nine values in order, each from its stored value.
        ASSERT_EQ(first.size(), 9u);
        const int32_t goals[9] = {c.glide_x, 984, play_plane_z, 0, -4096, 0, 0, 0, 4096};
        for (size_t k = 0; k < 9; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(static_cast<int32_t>(first[k].a[1]), goals[k]);
            EXPECT_EQ(first[k].a[2], k < 3 ? 16u : 63u);
        }
        EXPECT_EQ(static_cast<int32_t>(first[4].a[0]), 0) << "dir y read as s16 from (0, 0, -4096)";
        EXPECT_EQ(static_cast<int32_t>(first[5].a[0]), -4096);
    }
}

TEST_F(ShipEntry, AnyOtherPhaseReturnsAtOnceWithoutADraw) {
    h.write8(slot(0) + slot_rec::entry_phase, 2);
    h.write32(ship(0) + obj_rec::pos, 500);
    h.call(fly_in, {0});
    EXPECT_TRUE(h.calls_to(res_approach_value).empty());
    EXPECT_TRUE(h.calls_to(draw_ship).empty());
    EXPECT_EQ(pos(0, 0), 500);
}

TEST_F(ShipEntry, TheShipDrawBuildsItsMatrixTurnsTheDirectionVectorsAndDrawsTheModel) {
    struct Case {
        uint32_t frame;
        uint16_t y0, y1, y2;
        uint32_t prepare_a2;
    };
    for (const Case& c : {Case{0x2001, 0x0008, 0x0020, 0xFFC0, static_cast<uint32_t>(-0x80040)},
                          Case{0x1000, 0x8000, 0, 0, static_cast<uint32_t>(-0x40000)},
                          Case{1, 8, 32, 0xFFC0, static_cast<uint32_t>(-64)}}) {
        SCOPED_TRACE(c.frame);
        h.clear_records();
        h.fill(dir_vecs, 24, 0x77);
        h.write32(frame_count, c.frame);
        h.write16(ship(1) + obj_rec::dir + 4, 0x1000);
        h.write16(ship(1) + obj_rec::up + 2, 0x1000);
        h.call(draw_ship, {ship(1)});
        EXPECT_EQ(h.read_bytes(dir_vecs, 24),
                  (std::vector<uint8_t>{0, 0, static_cast<uint8_t>(c.y0), static_cast<uint8_t>(c.y0 >> 8), 0, 0, 0x77, 0x77,
                                        0, 0, static_cast<uint8_t>(c.y1), static_cast<uint8_t>(c.y1 >> 8), 0, 0, 0x77, 0x77,
                                        0, 0, static_cast<uint8_t>(c.y2), static_cast<uint8_t>(c.y2 >> 8), 0, 0, 0x77, 0x77}));
        const auto m = h.calls_to(res_make_model_matrix_c);
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ((std::vector<uint32_t>{m[0].a[0], m[0].a[1], m[0].a[2], m[0].a[3]}),
                  (std::vector<uint32_t>{ship(1) + obj_rec::dir, ship(1) + obj_rec::up, kMatrices + matrix_rec::size, 0}));
        const auto p = h.calls_to(res_prepare_model_b);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ((std::vector<uint32_t>{p[0].a[0], p[0].a[1], p[0].a[2]}), (std::vector<uint32_t>{ship(1), 1, c.prepare_a2}));
        ASSERT_EQ(h.calls_to(res_update_model).size(), 1u);
        EXPECT_EQ(h.calls_to(res_update_model)[0].a[0], ship(1));
        const auto d = h.calls_to(res_draw_model_b);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ((std::vector<uint32_t>{d[0].a[0], d[0].a[1], d[0].a[2]}), (std::vector<uint32_t>{kOtEntry, gv_model_view, ship(1)}));
        EXPECT_LT(m[0].seq, p[0].seq);
        EXPECT_LT(p[0].seq, d[0].seq);
    }
    // The matrix came from the two vectors: dir (0, 0, 1) as row 2.
    EXPECT_EQ(h.read16(kMatrices + matrix_rec::size + 16), 0x1000u);
}

}  // namespace
