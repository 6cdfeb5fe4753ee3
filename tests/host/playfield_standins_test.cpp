// The host's stand-ins for the playfield's not yet translated routines
// (host/standins/playfield.h) and its synthetic model pack.
#include <gtest/gtest.h>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "host/psxhost_gtest.h"
#include "host/standins/playfield.h"

namespace psxhost {
namespace {

class PlayfieldStandinsTest : public HostTest {
protected:
    void SetUp() override { st = install_playfield_standins(h); }
    std::shared_ptr<PlayfieldStandins> st;
    uint32_t slot(uint32_t i) const { return gv_slots + slot_rec::size * i; }
    uint32_t ship(uint32_t i) const { return gv_player_models + obj_rec::size * i; }
};

// An entry spends a spare ship and flies the ship in until its z reaches the play plane;
// with no spare ship left the slot goes out of play.
TEST_F(PlayfieldStandinsTest, EntryAndFlyInEndInPlayWithGuard) {
    for (uint32_t i : {0u, 1u}) {
        SCOPED_TRACE(i);
        h.write16(slot(i) + slot_rec::lives, 3);
        h.call(lose_ship, {i});
        EXPECT_EQ(h.read8(slot(i) + slot_rec::state), slot_state_entering);
        EXPECT_EQ(h.read16(slot(i) + slot_rec::lives), 2u);
        int frames = 0;
        while (h.read8(slot(i) + slot_rec::state) == slot_state_entering && frames < 1000) {
            h.call(fly_in, {i});
            ++frames;
        }
        EXPECT_EQ(h.read8(slot(i) + slot_rec::state), slot_state_playing);
        EXPECT_EQ(h.read32(ship(i) + obj_rec::pos + 8), static_cast<uint32_t>(play_plane_z));
        EXPECT_EQ(h.read16(ship(i) + obj_rec::guard), 180u);
        EXPECT_EQ(st->ship_draws[i], static_cast<uint32_t>(frames));
    }
    h.write16(slot(0) + slot_rec::lives, 0);
    h.call(lose_ship, {0});
    EXPECT_EQ(h.read8(slot(0) + slot_rec::state), slot_state_out);
    EXPECT_EQ(h.read16(slot(0) + slot_rec::lives), 0u);
}

// The time panel counts down once the start delay is over; at 0 it ends the play, giving a
// slot in play one more ship; then it shows nothing.
TEST_F(PlayfieldStandinsTest, TimePanelEndsThePlayAtZero) {
    h.write32(gv_play + play_rec::start_delay, 1);
    h.write32(gv_play + play_rec::time_left, 1);
    h.write8(slot(0) + slot_rec::state, slot_state_playing);
    h.write16(slot(0) + slot_rec::lives, 2);
    h.write16(slot(1) + slot_rec::lives, 2);
    for (int i = 0; i < 4; ++i) h.call(time_panel);
    EXPECT_TRUE(st->times_shown.empty()) << "nothing while the start delay runs";
    h.write32(gv_play + play_rec::start_delay, 0);
    for (int i = 0; i < 3; ++i) h.call(time_panel);
    EXPECT_EQ(st->times_shown, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(h.read32(gv_play + play_rec::time_left), 0xFFFFFFFFu);
    EXPECT_EQ(h.read8(slot(0) + slot_rec::state), slot_state_out);
    EXPECT_EQ(h.read16(slot(0) + slot_rec::lives), 3u);
    EXPECT_EQ(h.read16(slot(1) + slot_rec::lives), 2u);
}

TEST_F(PlayfieldStandinsTest, ModelPackItemsAreWhereTheTableSays) {
    const uint32_t keys[3] = {3, 0, 1};
    const ModelPack pack = make_model_pack(keys);
    h.write_bytes(gv_model_pack, pack.bytes.data(), pack.bytes.size());
    for (uint32_t n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(gv_model_pack + 4 * h.read16(gv_model_pack + 4 * n), pack.item[n]);
        EXPECT_EQ(pack.item[n] % 4, 0u);
    }
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(h.read32(pack.item[4 + 2 * k]), keys[k]);
    EXPECT_EQ(h.read16(pack.item[9] + 0x10), 8u);
    EXPECT_EQ(h.read16(pack.item[9] + 0x14), 10u);
}

}  // namespace
}  // namespace psxhost
