// area20's scene-exit task and its collision bodies: the exports, the initialisation, the step
// routine's steps and exit box, and the bodies it puts on the resident objects.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "guest/area20/drops.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area20;

namespace {

constexpr int16_t kCx = 1000, kCz = -2000, kHalfX = 300, kHalfZ = 200;
constexpr uint32_t kSceneId = gv_main + main_rec::scene_id, kSceneSub = gv_main + main_rec::scene_sub;

uint32_t slot(unsigned i) { return gv_object_slots + object_slot_rec::size * i; }

class ExitTaskTest : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area20");
        task = svc->place_task(0, exit_task_step);
        set16(task + task_rec::link, kCx);
        set16(task + task_rec::arg, kCz);
        set16(task + task_rec::arg_0e, kHalfX);
        set16(task + task_rec::arg_10, kHalfZ);
        h.write16(kSceneId, 0x31);
        h.write16(kSceneSub, 7);
        player_at(kCx + 5000, kCz);
    }
    void player_at(int32_t x, int32_t z) { put3(gv_player + actor_rec::pos, x, -10, z); }
    void object(unsigned i, uint8_t mode, int32_t x, int32_t y, int32_t z) {
        put3(slot(i) + object_slot_rec::pos, x, y, z);
        h.write8(slot(i) + object_slot_rec::kind, mode);
    }
    int16_t step() { return s16(task + task_rec::step); }
    void set_step(int16_t s) { set16(task + task_rec::step, s); }
    uint32_t run() { return h.call(exit_task_step, {task}); }
    // (list, record position x) of each body linked, in order.
    std::vector<std::pair<uint32_t, int32_t>> linked() {
        std::vector<std::pair<uint32_t, int32_t>> v;
        for (const auto& l : svc->bodies->links) v.push_back({l.list, s32(l.body + body_rec::pos)});
        return v;
    }
    psxhost::Recorded<StageService::Call> requests() const { return svc->stage->of(res_request_scene); }
    void forget() {
        ActorTest::forget();
        svc->stage->calls.clear();
        svc->bodies->links.clear();
    }
    uint32_t task = 0;
};

TEST_F(ExitTaskTest, ExportsTheReturnPointsOfItsCalls) {
    expect_exports(*module, {exit_task_init, {}});
    expect_exports(*module, {exit_task_step, {0x8013D0FC, 0x8013D26C, 0x8013D27C}});
    expect_exports(*module, {exit_bodies, {0x8013D2FC, 0x8013D35C, 0x8013D37C, 0x8013D3FC}});
    expect_refused_entry(h, 0x8013D0FC, 0x8013D030, 0x8013D0FC);
    expect_refused_entry(h, 0x8013D2FC, 0x8013D2CC, 0x8013D2FC);
    expect_refused_entry(h, 0x8013D2FC, exit_bodies, 0x8013D2FC);
}

// The bodies' wrappers resume the loop at its head and at its allocation as well.
TEST_F(ExitTaskTest, BodyLoopResumesAtItsHead) {
    h.write8(gv_object_slots + object_slot_rec::kind, eligible_mode);
    for (uint32_t pc : {0x8013D2E4u, 0x8013D2F4u}) {
        SCOPED_TRACE(testing::Message() << std::hex << pc);
        forget();
        const uint32_t frame = kDefaultStackTop - 56;
        h.set_reg(reg::sp, frame);
        h.set_reg(reg::s0, gv_object_slots);
        h.set_reg(reg::s1, 0);
        h.set_reg(reg::s2, 15);
        h.set_reg(reg::s3, 0x800F0000);
        h.set_reg(reg::s4, 512);
        h.set_reg(reg::s5, 4);
        h.cpu().pc = pc;
        h.export_at(0x8013D2FC)(&h.cpu());
        EXPECT_EQ(h.cpu().pc, res_alloc_body) << "on to the body of record 0";
    }
}

TEST_F(ExitTaskTest, InitialisationStartsWatching) {
    set_step(3);
    h.write16(task + 0x16, 0x5555);
    h.write16(task + 0x14, 0x4444);
    EXPECT_EQ(h.call(exit_task_init, {task}), 0u);
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(h.read16(task + 0x16), 0);
    EXPECT_EQ(h.read16(task + 0x14), 0x4444);
}

TEST_F(ExitTaskTest, StepsOutsideZeroToThreeDoNothing) {
    object(0, eligible_mode, kCx, 0, kCz);
    player_at(kCx, kCz);
    for (int16_t s : {int16_t{-1}, int16_t{4}, int16_t{-32768}, int16_t{0x7FFF}}) {
        SCOPED_TRACE(s);
        set_step(s);
        EXPECT_EQ(run(), 0u);
        EXPECT_EQ(step(), s);
        EXPECT_TRUE(svc->bodies->links.empty());
        EXPECT_TRUE(requests().empty());
    }
}

TEST_F(ExitTaskTest, ExitBoxIsStrictOnBothAxes) {
    struct Case { int32_t dx, dz; bool inside; };
    const Case cases[] = {
        {0, 0, true},
        {kHalfX - 1, kHalfZ - 1, true},
        {-(kHalfX - 1), -(kHalfZ - 1), true},
        {kHalfX, 0, false},
        {-kHalfX, 0, false},
        {0, kHalfZ, false},
        {0, -kHalfZ, false},
        {100000, kHalfZ, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dz);
        forget();
        set_step(0);
        player_at(kCx + c.dx, kCz + c.dz);
        EXPECT_EQ(run(), 0u);
        EXPECT_EQ(step(), c.inside ? 1 : 0);
        EXPECT_EQ(requests().size(), c.inside ? 1u : 0u);
    }
}

TEST_F(ExitTaskTest, ThePlayerEnteringAsksForTheExitAndBodiesOnEveryObject) {
    object(0, eligible_mode, kCx, 0, kCz);           // inside too: the player's branch wins
    object(2, 3, 11, 0, 0);
    object(5, eligible_mode, 55, 0, 0);
    player_at(kCx, kCz);
    EXPECT_EQ(run(), 0u);
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(h.read16(kSceneSub), 2);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].args[0], 0x12u);
    EXPECT_EQ(requests()[0].args[1], 0x31u);
    EXPECT_EQ(requests()[0].args[2], 2u);
    EXPECT_EQ(linked(), (std::vector<std::pair<uint32_t, int32_t>>{{15, kCx}, {15, 55}}));
    EXPECT_EQ(h.read16(task + 0x14), 0) << "no object chosen";
}

TEST_F(ExitTaskTest, TheFirstModeFourObjectInTheBoxIsChosen) {
    object(0, 3, kCx, 0, kCz);                       // inside, but not in mode 4
    object(1, eligible_mode, kCx + kHalfX, 0, kCz);  // on the edge: outside
    object(3, eligible_mode, kCx + 1, 0, kCz - 1);
    object(6, eligible_mode, kCx, 0, kCz);
    EXPECT_EQ(run(), 0u);
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(h.read16(task + 0x14), 3);
    EXPECT_EQ(linked(), (std::vector<std::pair<uint32_t, int32_t>>{{14, kCx + 1}}));
    EXPECT_TRUE(requests().empty());
}

TEST_F(ExitTaskTest, NoObjectInTheBoxKeepsWatching) {
    object(7, eligible_mode, kCx, 0, kCz + kHalfZ);
    EXPECT_EQ(run(), 0u);
    EXPECT_EQ(step(), 0);
    EXPECT_TRUE(svc->bodies->links.empty());
}

TEST_F(ExitTaskTest, StepTwoWaitsForThePlayerWithTheChosenObjectsBody) {
    set_step(2);
    h.write16(task + 0x14, 4);
    object(4, 9, 444, 0, 0);                         // no longer in mode 4: still its body
    run();
    EXPECT_EQ(step(), 2);
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(linked(), (std::vector<std::pair<uint32_t, int32_t>>{{14, 444}}));

    forget();
    player_at(kCx - 10, kCz + 10);
    run();
    EXPECT_EQ(step(), 3);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].args[0], 0x1Au);
    EXPECT_EQ(requests()[0].args[1], 0x31u);
    EXPECT_EQ(requests()[0].args[2], 7u);
    EXPECT_EQ(linked(), (std::vector<std::pair<uint32_t, int32_t>>{{14, 444}}));
    const auto seq = h.call_sequence();
    const auto req = std::find(seq.begin(), seq.end(), res_request_scene);
    EXPECT_NE(std::find(req, seq.end(), exit_bodies), seq.end()) << "the body after the request";
}

TEST_F(ExitTaskTest, FinalStepsOnlyPutBodies) {
    object(1, eligible_mode, 11, 0, 0);
    object(6, eligible_mode, 66, 0, 0);
    player_at(kCx, kCz);
    set_step(1);
    run();
    run();
    EXPECT_EQ(linked(), (std::vector<std::pair<uint32_t, int32_t>>{{15, 11}, {15, 66}, {15, 11}, {15, 66}}));
    forget();
    set_step(3);
    h.write16(task + 0x14, 6);
    run();
    EXPECT_EQ(linked(), (std::vector<std::pair<uint32_t, int32_t>>{{14, 66}}));
    EXPECT_TRUE(requests().empty());
    forget();
    object(1, 0, 11, 0, 0);
    object(6, 0, 66, 0, 0);
    set_step(1);
    run();
    EXPECT_TRUE(svc->bodies->links.empty());
}

TEST_F(ExitTaskTest, EachBodyCarriesTheRecordsPositionAndTheFixedShape) {
    // The direction's fourth halfword comes from a stack slot the routine never writes.
    const uint32_t frame = kDefaultStackTop - 56;
    h.write16(frame + 0x16, 0xABCD);
    object(2, eligible_mode, -7, 88, 123456);
    for (int32_t index : {-1, 2}) {
        SCOPED_TRACE(index);
        forget();
        EXPECT_EQ(h.call(exit_bodies, {9, static_cast<uint32_t>(index)}), 0u);
        ASSERT_EQ(svc->bodies->links.size(), 1u);
        const auto l = svc->bodies->links[0];
        EXPECT_EQ(l.list, 9u);
        EXPECT_EQ(l.owner, gv_player);
        EXPECT_EQ(s32(l.body + body_rec::pos), -7);
        EXPECT_EQ(s32(l.body + body_rec::pos + 4), 88);
        EXPECT_EQ(s32(l.body + body_rec::pos + 8), 123456);
        EXPECT_EQ(h.read16(l.body + body_rec::push), 0x1000);
        EXPECT_EQ(h.read16(l.body + body_rec::push + 2), 0);
        EXPECT_EQ(h.read16(l.body + body_rec::push + 4), 0);
        EXPECT_EQ(h.read16(l.body + body_rec::push + 6), 0xABCD);
        EXPECT_EQ(s16(l.body + body_rec::radius), 512);
        EXPECT_EQ(h.read16(l.body + body_rec::class_a), 0);
        EXPECT_EQ(h.read16(l.body + body_rec::class_b), 0);
    }
}

TEST_F(ExitTaskTest, AMissingBodyIsSkipped) {
    object(0, eligible_mode, 10, 0, 0);
    object(1, eligible_mode, 11, 0, 0);
    object(2, eligible_mode, 12, 0, 0);
    svc->bodies->count = svc->bodies->handed_out + 1;   // one body left
    h.call(exit_bodies, {15, static_cast<uint32_t>(-1)});
    EXPECT_EQ(linked(), (std::vector<std::pair<uint32_t, int32_t>>{{15, 10}}));
    EXPECT_EQ(calls(res_alloc_body), 3u) << "the loop goes on past a missing body";
    forget();
    h.call(exit_bodies, {14, 1});
    EXPECT_TRUE(svc->bodies->links.empty());
}

}  // namespace
