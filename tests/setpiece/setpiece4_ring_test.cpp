// setpiece4's ring effect sequence in the reference host: countdown, flames, the ring with
// its body, its two draws and its rim flames.
#include "setpiece4_fixture.h"
#include "host/resident/stage4_services.h"
#include "host/resident/stage_services.h"

#include <cstdlib>

namespace sp4test {
namespace {

constexpr uint32_t kRingTable = 0x800B1BB0;
constexpr uint32_t kFx = sp4_effect;
constexpr int16_t h_of(uint16_t r) { return static_cast<int16_t>(((r >> 8) - 128) / 2); }

struct Draw {
    int16_t outer, inner;
    uint32_t colour;
    uint32_t table0;
};
struct Group {
    uint32_t kind;
    int16_t x, y, z;
};

class Stage4Ring : public Stage4Test {
protected:
    psxhost::Recorded<Draw> draws{"the ring draws"};
    psxhost::Recorded<Group> groups{"the effect groups spawned"};
    std::shared_ptr<Stage4Service> svc;
    std::shared_ptr<StageService> sp;

    void SetUp() override {
        Stage4Test::SetUp();
        isolate({stop_projectiles});
        svc = install_stage4_services(h);
        sp = install_stage_services(h, bodies);
        for (uint32_t i = 0; i < 8; ++i) h.write32(kRingTable + 4 * i, 0x01010101u * (i + 1));
        h.fill(kFx, 72, 0);
        h.write16(kFx + 0, 100);
        h.write16(kFx + 2, static_cast<uint16_t>(-13000));
        h.write16(kFx + 4, 4792);
    }
    // One call; the ring's two draws as the drawer found the record.
    void frame() {
        svc->ring_draws.clear();
        draws.clear();
        groups.clear();
        sp->calls.clear();
        h.clear_records();
        set_callee_saved();
        h.call(ring_effect);
        expect_callee_saved();
        for (const StageService::Call& c : sp->of(res_spawn_effect_group)) {
            EXPECT_EQ(c.args[2], sp4_group_params);
            EXPECT_EQ(c.args[3], 0u);
            groups.push_back({c.args[0], static_cast<int16_t>(c.points[0].x), static_cast<int16_t>(c.points[0].y),
                              static_cast<int16_t>(c.points[0].z)});
        }
        for (const auto& d : svc->ring_draws) {
            EXPECT_EQ(d.record, kFx);
            draws.push_back({d.s16_at(0x10), d.s16_at(0x12), d.u32_at(0x1C), d.u32_at(0x20)});
        }
    }
    void state(uint8_t s, int16_t counter) {
        h.write8(kFx + sp4_effect_rec::state, s);
        h.write16(kFx + sp4_effect_rec::counter, static_cast<uint16_t>(counter));
    }
    std::vector<uint32_t> sounds() {
        std::vector<uint32_t> out;
        for (const CallRecord& c : h.calls_to(res_play_sound)) out.push_back(c.arg(0));
        return out;
    }
};

TEST_F(Stage4Ring, OffDoesNothing) {
    state(0, 7);
    frame();
    EXPECT_TRUE(h.calls().empty());
    EXPECT_TRUE(h.writes_in(0x80000000, kDefaultStackTop - 64).empty());
}

TEST_F(Stage4Ring, CountdownEndsIntoTheFirstFlames) {
    state(1, 2);
    uint16_t seed = 0x0F0F;
    h.write16(gv_rand_seed, seed);
    frame();
    EXPECT_EQ(h.read8(kFx + sp4_effect_rec::state), 1u);
    EXPECT_EQ(s16(kFx + sp4_effect_rec::counter), 1);
    EXPECT_TRUE(h.calls().empty());
    frame();
    EXPECT_EQ(h.read8(kFx + sp4_effect_rec::state), 2u);
    EXPECT_EQ(s16(kFx + sp4_effect_rec::counter), 1) << "0, then the first flame frame";
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{142, 146, 149}));
    ASSERT_EQ(groups.size(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        seed = advance(seed);
        EXPECT_EQ(groups[i].kind, 201 + i / 2);
        EXPECT_EQ(groups[i].x, static_cast<int16_t>(((seed >> 8) - 128) * 4));
        EXPECT_EQ(groups[i].y, -14336);
        EXPECT_EQ(groups[i].z, 4280);
    }
    expect_calls(h.calls_to(res_shake_camera), {{res_shake_camera, {0}}});
    EXPECT_EQ(h.calls().back().pc, res_shake_camera);
}

// The 30th flame frame still throws flames; the 31st starts the ring and runs its first frame.
TEST_F(Stage4Ring, RingStartsAfterThirtyFlameFrames) {
    state(2, 29);
    frame();
    EXPECT_EQ(groups.size(), 4u);
    EXPECT_EQ(h.read8(kFx + sp4_effect_rec::state), 2u);
    // A body word left from a former ring whose link still reads as a kind-6 contact.
    const uint32_t stale = bodies->body(20);
    h.write32(stale + 0x2C, 0x60000000);
    h.write32(kFx + sp4_effect_rec::body, stale);
    h.write32(kMode + sp4_mode_rec::launch_wait, 3);
    uint16_t seed = 0x2222;
    h.write16(gv_rand_seed, seed);
    frame();
    EXPECT_EQ(h.read8(kFx + sp4_effect_rec::state), 3u);
    EXPECT_EQ(h.read8(kFx + 0x0E), 32u);
    EXPECT_EQ(h.read16(kFx + 0x14), 910u);
    EXPECT_EQ(h.read16(kFx + 0x16), 31788u);
    EXPECT_EQ(h.read16(kFx + 0x0A), 0u);
    EXPECT_EQ(h.read16(kFx + 0x0C), 0u);
    EXPECT_EQ(h.read32(kFx + 0x18), 0x3F2F0008u);
    EXPECT_EQ(s16(kFx + 0x08), -512);
    EXPECT_EQ(h.read32(kMode + sp4_mode_rec::launch_wait), 60u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{148, 149}));
    const auto shakes = h.calls_to(res_shake_camera);
    ASSERT_FALSE(shakes.empty());
    EXPECT_EQ(shakes[0].arg(0), 1u);
    EXPECT_LT(shakes[0].seq, h.calls_to(stop_projectiles).at(0).seq);
    // The first ring frame: counter 0, a body although the stale word named a contact.
    const uint16_t r1 = advance(seed), r2 = advance(r1);
    const int16_t outer = static_cast<int16_t>(256 + h_of(r1)), inner = h_of(r2);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].outer, outer);
    EXPECT_EQ(draws[0].inner, inner);
    EXPECT_EQ(draws[0].colour, 0x8E8E8Eu);
    EXPECT_EQ(draws[0].table0, 0x01010101u);
    EXPECT_EQ(h.read8(kFx + sp4_effect_rec::body_flag), 1u);
    ASSERT_EQ(bodies->links.size(), 1u);
    const uint32_t b = bodies->links[0].body;
    EXPECT_EQ(h.read32(kFx + sp4_effect_rec::body), b);
    EXPECT_EQ(bodies->links[0].list, 16u);
    EXPECT_EQ(bodies->links[0].owner, 0u);
    EXPECT_EQ(s32(b + 0), 100);
    EXPECT_EQ(s32(b + 4), -13000 - 128);
    EXPECT_EQ(s32(b + 8), 4792);
    EXPECT_EQ(s16(b + body_rec::radius), outer);
    EXPECT_EQ(s16(b + 0x22), static_cast<int16_t>(std::abs(outer - inner)));
    EXPECT_EQ(h.read16(b + body_rec::class_a), 0x201u);
    EXPECT_EQ(h.read16(b + body_rec::class_b), 0x200u);
    EXPECT_EQ(s16(kFx + sp4_effect_rec::counter), 1);
}

TEST_F(Stage4Ring, RingFrameDrawsTwiceAndThrowsRimFlames) {
    state(3, 10);
    h.write8(kFx + sp4_effect_rec::body_flag, 1);
    h.write32(kFx + sp4_effect_rec::colour, 0x707070);
    h.write32(kFx + sp4_effect_rec::body, 0);
    uint16_t seed = 0x5A5A;
    h.write16(gv_rand_seed, seed);
    frame();
    const uint16_t r1 = advance(seed), r2 = advance(r1), r3 = advance(r2), r4 = advance(r3), r5 = advance(r4),
                   r6 = advance(r5);
    const int16_t outer = static_cast<int16_t>(960 + 256 + h_of(r1)), inner = static_cast<int16_t>(960 + h_of(r2));
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].outer, outer);
    EXPECT_EQ(draws[0].inner, inner);
    EXPECT_EQ(draws[0].colour, 0x6E6E6Eu);
    EXPECT_EQ(draws[1].outer, static_cast<int16_t>(outer - 256 + h_of(r3)));
    EXPECT_EQ(draws[1].inner, static_cast<int16_t>(inner - 256 + h_of(r4)));
    EXPECT_EQ(draws[1].colour, 0x373737u);
    // The full values are back when the call returns.
    EXPECT_EQ(s16(kFx + sp4_effect_rec::outer), outer);
    EXPECT_EQ(s16(kFx + sp4_effect_rec::inner), inner);
    EXPECT_EQ(h.read32(kFx + sp4_effect_rec::colour), 0x6E6E6Eu);
    const uint32_t angle = 2048 + 8 * ((r5 >> 8) & 0xFF);
    const auto cosv = static_cast<int32_t>(h.call(res_cos, {angle}));
    const auto sinv = static_cast<int32_t>(h.call(res_sin, {angle}));
    ASSERT_EQ(groups.size(), 8u);
    for (uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(groups[i].kind, 201 + i / 4);
        EXPECT_EQ(groups[i].x, static_cast<int16_t>((outer * cosv) >> 12));
        EXPECT_EQ(groups[i].y, -13952);
        EXPECT_EQ(groups[i].z, static_cast<int16_t>(((outer * sinv) >> 12) + 4792));
    }
    const bool loud = ((r6 >> 8) & 0x1F) == 0;
    EXPECT_EQ(sounds().size(), loud ? 1u : 0u);
    EXPECT_EQ(h.read16(gv_rand_seed), r6);
    EXPECT_EQ(s16(kFx + sp4_effect_rec::counter), 11);
    EXPECT_EQ(h.read8(kFx + sp4_effect_rec::state), 3u);
}

TEST_F(Stage4Ring, BodiesStopAfterAKind6ContactAndWithoutAFreeBody) {
    state(3, 5);
    h.write8(kFx + sp4_effect_rec::body_flag, 1);
    const uint32_t b = bodies->body(3);
    h.write32(kFx + sp4_effect_rec::body, b);
    struct Case {
        uint32_t link;
        bool contact;
    };
    for (const Case& c : {Case{0x50000000, false}, Case{0x6ABC0123, true}}) {
        h.write8(kFx + sp4_effect_rec::body_flag, 1);
        h.write32(kFx + sp4_effect_rec::body, b);
        h.write32(b + 0x2C, c.link);
        bodies->links.clear();
        frame();
        EXPECT_EQ(h.read8(kFx + sp4_effect_rec::body_flag), c.contact ? 0u : 1u);
        EXPECT_EQ(bodies->links.size(), c.contact ? 0u : 1u);
        EXPECT_EQ(draws.size(), 2u);
    }
    // The flag off: no body in later frames either.
    bodies->links.clear();
    h.write32(kFx + sp4_effect_rec::body, 0);
    frame();
    EXPECT_TRUE(bodies->links.empty());
    EXPECT_TRUE(h.calls_to(res_alloc_body).empty());
    // No free body: the word becomes 0 and the frame goes on.
    h.write8(kFx + sp4_effect_rec::body_flag, 1);
    h.stand_in_value(res_alloc_body, 0);
    h.write32(kFx + sp4_effect_rec::body, 0);
    frame();
    EXPECT_EQ(h.read32(kFx + sp4_effect_rec::body), 0u);
    EXPECT_EQ(draws.size(), 2u);
    EXPECT_EQ(groups.size(), 8u);
}

// The ring has 41 frames, counter 0..40; the colour runs from 0x8E8E8E to 0x3E3E3E.
TEST_F(Stage4Ring, RingEndsAfterFortyOneFrames) {
    state(3, 0);
    h.write32(kFx + sp4_effect_rec::colour, 0x909090);
    h.write8(kFx + sp4_effect_rec::body_flag, 0);
    psxhost::Recorded<uint32_t> colours{"the ring's colours"};
    for (int f = 0; f < 41; ++f) {
        ASSERT_EQ(h.read8(kFx + sp4_effect_rec::state), 3u) << f;
        frame();
        colours.push_back(draws.at(0).colour);
    }
    EXPECT_EQ(colours.front(), 0x8E8E8Eu);
    EXPECT_EQ(colours.back(), 0x3E3E3Eu);
    EXPECT_EQ(h.read8(kFx + sp4_effect_rec::state), 0u);
    for (uint32_t pc : {0x8013DC20u, 0x8013DBE0u, 0x8013DDE4u, 0x8013D8DCu}) expect_body_entry(0x8013D8CC, pc, true);
    for (uint32_t pc : {ring_effect, 0x8013D8A4u, 0x8013D8C0u}) expect_body_entry(0x8013D8CC, pc, false);
}

}  // namespace
}  // namespace sp4test
