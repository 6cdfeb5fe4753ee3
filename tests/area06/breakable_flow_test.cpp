// area06's breakable moving object over real frames, from its set-up on, as the host's frame
// driver runs it: the quiet run, the loop sound on flag 2, the moving run with its spheres,
// the area hit, the burst into 16 fragments that the registered routine 0x8013DB40 draws
// into the ordering table for 30 frames (each frame's draws decoded from the table), the
// removal, and a second object's burst taking all 16 fragments.
#include <cstdint>
#include <set>
#include <vector>

#include "guest/area06/breakable.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area06/debris_view.h"
#include "tests/support/actor_fixture.h"

using namespace psxhost;
using namespace area06;
using namespace area06test;

namespace {

class BreakableFlow : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area06");
        anims = svc->anim_table({{5, 9}});
        lay_debris_matrices(h);
        stand_in_plain_motion(h);
        h.write8(gv_spawn_count, 2);
    }
    uint32_t place_object(unsigned slot, int32_t x) {
        const uint32_t a = svc->place(slot, breakable_update, {.state = 1, .x = x, .y = 1000, .z = -400, .anim_table = anims});
        h.write8(a + actor_rec::spawn_param, 1);
        h.write8(a + actor_rec::sound, 0x33);        // a stale byte from the table
        return a;
    }
    // The records drawn this frame, from the markers res_draw_model linked into the table.
    std::set<uint32_t> drawn() {
        std::set<uint32_t> records;
        for (const auto& [record, entry] : drawn_markers(h)) {
            EXPECT_EQ(entry, 1);
            records.insert(record);
        }
        return records;
    }
    unsigned live() { return live_debris(h); }
};

TEST_F(BreakableFlow, FromSetUpThroughTheMovingRunToTheBurstAndItsDebris) {
    actor = place_object(0, 500);
    for (unsigned i = 0; i < debris_count; ++i) h.write8(piece(i) + debris_rec::life, 0);

    // Frame 1: the set-up registers the pool's routine, the object runs quietly.
    svc->run_frame();
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{debris_routine}));
    EXPECT_EQ(calls(res_set_object_model), debris_count);
    EXPECT_EQ(static_cast<int8_t>(h.read8(actor + actor_rec::sound)), -1);
    EXPECT_EQ(args(res_actor_prepare_move, 1), (std::vector<uint32_t>{110}));
    EXPECT_TRUE(drawn().empty()) << "an idle pool draws nothing";

    // Three quiet frames moving along +x.
    h.write16(actor + actor_rec::vel, 10);
    forget();
    svc->run_frames(3);
    EXPECT_EQ(pos(0), 530);
    EXPECT_EQ(svc->spheres.size(), 3u);
    EXPECT_EQ(state(), 1u);
    EXPECT_TRUE(svc->of(res_start_loop_sound).empty());

    // flag_8e 2 from outside: the loop sound, state 2, timer 17 counting down, motion 40.
    h.write8(actor + actor_rec::flag_8e, 2);
    forget();
    svc->run_frames(5);
    ASSERT_EQ(svc->of(res_start_loop_sound).size(), 1u);
    const uint32_t handle = svc->of(res_start_loop_sound)[0].v0;
    EXPECT_EQ(h.read8(actor + actor_rec::sound), handle & 0xFF);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(h.read8(actor + actor_rec::timer), 12u);
    EXPECT_EQ(args(res_actor_prepare_move, 1), (std::vector<uint32_t>(5, 40)));
    EXPECT_EQ(pos(0), 580);

    // The area test hits: state 3, no move this frame; the burst comes on the next one.
    svc->answer(res_actor_test_area, {1});
    forget();
    svc->run_frame();
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(pos(0), 580);
    EXPECT_TRUE(svc->spheres.empty());
    EXPECT_EQ(live(), 0u);

    forget();
    svc->run_frame();
    EXPECT_EQ(calls(debris_burst), 1u);
    EXPECT_EQ(args(res_stop_loop_sound, 0), (std::vector<uint32_t>{handle}));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{189}));
    EXPECT_EQ(h.read8(gv_spawn_count), 1u);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{actor}));
    EXPECT_FALSE(svc->live(0));
    EXPECT_EQ(live(), debris_count);
    EXPECT_EQ(drawn(), all_pieces()) << "the registered routine draws the new fragments in the burst's frame";

    // 29 more frames of all 16 fragments, falling and bouncing above y 950; then nothing.
    for (unsigned f = 0; f < 29; ++f) {
        SCOPED_TRACE(f);
        forget();
        svc->run_frame();
        EXPECT_EQ(drawn(), all_pieces());
        EXPECT_TRUE(h.calls_to(breakable_update).empty()) << "the removed object is not run again";
        for (unsigned i = 0; i < debris_count; ++i) EXPECT_LE(s32(piece(i) + debris_rec::pos + 4), 950);
    }
    EXPECT_EQ(live(), 0u);
    psxhost::Recorded<int32_t> rest{"the fragments' resting heights"};
    for (unsigned i = 0; i < debris_count; ++i) rest.push_back(s32(piece(i) + debris_rec::pos + 4));
    forget();
    svc->run_frames(3);
    EXPECT_TRUE(drawn().empty());
    EXPECT_TRUE(h.calls_to(res_test_point_culled).empty());
    for (unsigned i = 0; i < debris_count; ++i) EXPECT_EQ(s32(piece(i) + debris_rec::pos + 4), rest[i]) << "idle fragments stay";
}

TEST_F(BreakableFlow, ASecondBurstTakesAllFragmentsOfTheFirst) {
    const uint32_t first = place_object(0, 500);
    const uint32_t second = place_object(1, -9000);
    svc->run_frame();
    EXPECT_EQ(svc->registered.size(), 1u) << "one registration for the kind";
    h.write8(first + actor_rec::state, 3);
    svc->run_frames(5);
    EXPECT_EQ(h.read8(piece(0) + debris_rec::life), 25u);
    h.write8(second + actor_rec::state, 3);
    forget();
    svc->run_frame();
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{first, second}));
    EXPECT_EQ(h.read8(gv_spawn_count), 0u);
    for (unsigned i = 0; i < debris_count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.read8(piece(i) + debris_rec::life), 29u);
        EXPECT_LT(s32(piece(i) + debris_rec::pos), -8800) << "around the second object";
    }
    EXPECT_EQ(drawn(), all_pieces());
    EXPECT_TRUE(svc->of(res_stop_loop_sound).empty()) << "neither object started its loop sound";
}

}  // namespace
