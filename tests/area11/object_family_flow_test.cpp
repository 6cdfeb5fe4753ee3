// area11's swooping flyer over real frames, area11 loaded alone: the host's frame driver calls
// its update routine (0x8013DA5C) from the set-up on, through the hover, contacts of link kind
// 11 that return it to rest frame after frame, the dive and the contact that removes it - with
// area11's own empty sound routines, removal and release, and no looping sound at all.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "guest/area11/large_root.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"

using namespace psxhost;
using namespace area11;

namespace {

constexpr uint32_t kPlayerY = gv_player + actor_rec::pos + 4;
constexpr int16_t kHomeY = -1000;

class ObjectFamilyFlow : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area11");
        anims = svc->anim_table({{12, 15}});
        actor = svc->place(3, family_update, {.state = 1, .x = 100, .y = kHomeY, .z = 200, .anim_table = anims});
        set16(actor + actor_rec::home, 100);
        set16(actor + actor_rec::home + 2, kHomeY);
        set16(actor + actor_rec::home + 4, 200);
        set16(actor + actor_rec::range_b, 64);
        h.write8(actor + actor_rec::sound, 0x33);
        h.write32(kPlayerY, static_cast<uint32_t>(kHomeY));   // level with home: no dive
    }
    // How often the frame's guest code entered `pc` at its start (the trace hook's record).
    size_t entered(uint32_t pc) const { return std::count(h.entries().begin(), h.entries().end(), pc); }
    void frame() {
        forget();
        svc->run_frame();
        EXPECT_EQ(h.read8(actor + actor_rec::sound), 0x33u) << "the sound byte is never touched";
        EXPECT_TRUE(svc->of(res_start_loop_sound).empty());
        EXPECT_TRUE(svc->of(res_stop_loop_sound).empty());
    }
};

TEST_F(ObjectFamilyFlow, FromSetUpThroughRestsAndTheDiveToTheRemovingContact) {
    frame();                                          // set-up, then the hover
    EXPECT_EQ(entered(family_update), 1u);
    EXPECT_EQ(calls(family_setup), 1u);
    EXPECT_EQ(calls(family_sound_start), 1u);
    EXPECT_EQ(flags() & 8u, 8u);
    EXPECT_EQ(calls(family_release), 1u);
    EXPECT_TRUE(svc->of(res_return_actor_idle).empty()) << "no contact yet";

    h.write32(actor + actor_rec::link, 0xBu << 28);   // a contact of link kind 11, two frames long
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        frame();
        EXPECT_EQ(calls(family_setup), 0u);
        EXPECT_EQ(calls(family_sound_stop), 1u);
        EXPECT_EQ(svc->of(res_return_actor_idle).size(), 1u);
        EXPECT_EQ(svc->of(res_reset_actor_action).size(), 1u);
    }
    h.write32(actor + actor_rec::link, 0);
    frame();
    EXPECT_EQ(calls(family_release), 1u);
    EXPECT_TRUE(svc->of(res_return_actor_idle).empty());

    h.write32(kPlayerY, static_cast<uint32_t>(kHomeY + 0x100));   // below home, in view: the dive
    svc->answer(res_test_player_in_view, {1});
    frame();
    ASSERT_EQ(state(), 2u);
    frame();                                          // the dive's sphere
    ASSERT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(calls(family_release), 1u);

    svc->touching.insert(h.read32(actor + actor_rec::sphere));
    h.write32(actor + actor_rec::link, 0xBu << 28);   // a link kind 11 as well: no release on this frame
    frame();
    EXPECT_EQ(calls(family_removal), 1u);
    EXPECT_EQ(calls(family_release), 0u) << "nothing runs on the removed record";
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x5F}));
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{actor}));
    EXPECT_EQ(routines().back(), res_remove_actor);

    frame();
    EXPECT_EQ(entered(family_update), 0u) << "out of play";
    EXPECT_TRUE(svc->calls.empty());
}

}  // namespace
