// setpiece4's per-frame routine in the reference host, with the mode's other routines stood
// in and recorded: arena clamp, projection and launch window, hit test, timers, aim point,
// near push and the order of the passes. The view is the identity with projection distance
// 1000 and screen offset (160, 120), so a point (x, y, 1000) lands at (160 + x, 120 + y).
#include "setpiece4_fixture.h"
#include "host/resident/stage_services.h"

namespace sp4test {
namespace {

constexpr uint32_t kBody = 0x80179000;
constexpr uint32_t kEntity0 = sp4_entity(0);
const std::vector<uint32_t> kPasses = {push_step, projectile_pass, chain_pass, particle_step,
                                       ring_effect, typing_panel, screen_overlay};

class Stage4Frame : public Stage4Test {
protected:
    uint32_t body_kind = 0;
    std::shared_ptr<StageService> sp;

    void SetUp() override {
        Stage4Test::SetUp();
        isolate({idle_pass, launch, stop_projectiles, push_start, vibration_strong, arc_start, push_step,
                 projectile_pass, chain_pass, particle_step, ring_effect, typing_panel, screen_overlay});
        sp = install_stage_services(h, bodies);
        sp->body_kind = [this](uint32_t) { return body_kind; };
        h.stand_in_value(res_find_body, kBody);
        h.fill(kMode, 0x40, 0);
        h.write8(kMode + sp4_mode_rec::hits_left, 6);
        h.write16(kMode + sp4_mode_rec::push_timer, 1);   // no near push unless a test wants one
        set_entity(0, 0, -13824, 4792);
        set_player(0, 128 + 500, 1000);                    // screen (160, 620): no launch
    }
    // Runs one frame; the pcs called, with the passes of an active frame checked.
    std::vector<uint32_t> frame() {
        h.clear_records();
        set_callee_saved();
        h.call(per_frame);
        expect_callee_saved();
        return call_pcs();
    }
    bool called(uint32_t pc) const { return !h.calls_to(pc).empty(); }
    void contact(uint32_t kind, uint32_t id, uint16_t klass, uint32_t bkind) {
        h.write32(kEntity0 + sp4_entity_rec::link, (kind << 28) | 0x0ABC0000 | id);
        h.write16(kBody + body_rec::class_a, klass);
        body_kind = bkind;
    }
};

TEST_F(Stage4Frame, IdleFrameIsTheIdlePassOnly) {
    h.write8(kMode + sp4_mode_rec::idle, 1);
    h.write32(kMode + sp4_mode_rec::launch_wait, 5);
    h.write32(kMode + sp4_mode_rec::hit_timer, 7);
    h.write16(kMode + sp4_mode_rec::impact, 64);
    set_player(9000, 0, 9000);                         // far outside the arena
    contact(0xB, 1, 0x100, 0);
    EXPECT_EQ(frame(), std::vector<uint32_t>{idle_pass});
    EXPECT_EQ(h.read32(kMode + sp4_mode_rec::frame_count), 0u);
    EXPECT_EQ(h.read32(kMode + sp4_mode_rec::launch_wait), 5u);
    EXPECT_EQ(h.read32(kMode + sp4_mode_rec::hit_timer), 7u);
    EXPECT_EQ(s16(kMode + sp4_mode_rec::impact), 64);
    EXPECT_EQ(s32(kPlayerPos + 0), 9000);
    EXPECT_EQ(s32(kPlayerPos + 8), 9000);
    for (uint32_t pc : {0x8013FDB8u, 0x80140254u}) expect_body_entry(0x8013FDB8, pc, true);
    for (uint32_t pc : {per_frame, 0x8013FDB0u, 0x8013FDC0u}) expect_body_entry(0x8013FDB8, pc, false);
}

TEST_F(Stage4Frame, ArenaClampPutsThePlayerBackOnTheCircle) {
    struct Case {
        int32_t x, z;
        int32_t want_x, want_z;
    };
    const Case cases[] = {
        {3840, 0x1000, 3840, 0x1000},             // exactly 3840: stays
        {3841, 0x1000, 3840, 0x1000},             // one further: back on the circle
        {0, 0x1000 - 3841, 0, 0x1000 - 3840},
        {-5000, 0x1000, -3840, 0x1000},
        {3000, 0x1000 + 3000, 2715, 0x1000 + 2715},   // unit (2896, 2896)
        {100, 0x1000 + 200, 100, 0x1000 + 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
        set_player(c.x, -777, c.z);
        frame();
        EXPECT_EQ(s32(kPlayerPos + 0), c.want_x);
        EXPECT_EQ(s32(kPlayerPos + 4), -777);
        EXPECT_EQ(s32(kPlayerPos + 8), c.want_z);
    }
}

TEST_F(Stage4Frame, LaunchesInsideTheScreenWindow) {
    struct Case {
        int32_t sx, sy;       // wanted screen point (z = 1000)
        uint32_t wait;
        bool launch;
    };
    const Case cases[] = {
        {161, 97, 0, true},   {223, 143, 0, true},  {160, 120, 0, false}, {224, 120, 0, false},
        {200, 96, 0, false},  {200, 144, 0, false}, {190, 120, 1, false}, {190, 120, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy << " wait " << c.wait);
        set_player(c.sx - 160, c.sy - 120 + 128, 1000);
        h.write32(kMode + sp4_mode_rec::launch_wait, c.wait);
        frame();
        EXPECT_EQ(s16(kMode + sp4_mode_rec::player_sx), c.sx);
        EXPECT_EQ(s16(kMode + sp4_mode_rec::player_sy), c.sy);
        EXPECT_EQ(called(launch), c.launch);
        // 15 on a launch, counted down in the same frame's timers.
        EXPECT_EQ(h.read32(kMode + sp4_mode_rec::launch_wait), c.launch ? 14u : (c.wait ? c.wait - 1 : 0u));
    }
}

// The arena keeps a player at z >= 256; with the clamp answered "inside" and the view moved
// 2000 back, a player at z <= 0 projects into the window and still does not launch.
TEST_F(Stage4Frame, PlayerAtOrBehindZeroDepthNeverLaunches) {
    h.stand_in_value(res_normalize_vector, 0);
    MatrixValue view;
    view.t[2] = 2000;
    write_matrix(h, gv_view_matrix, view);
    for (int32_t z : {1, 0, -1, -1000}) {
        set_player(z == 1 ? 30 : 60, 128, z);
        h.write32(kMode + sp4_mode_rec::launch_wait, 0);
        frame();
        EXPECT_GE(s16(kMode + sp4_mode_rec::player_sx), 161) << z;
        EXPECT_LE(s16(kMode + sp4_mode_rec::player_sx), 223) << z;
        EXPECT_EQ(s16(kMode + sp4_mode_rec::player_sy), 120) << z;
        EXPECT_EQ(called(launch), z == 1) << z;
    }
}

TEST_F(Stage4Frame, HitTestCountsHitsOnEntity0) {
    struct Case {
        uint32_t kind;
        uint16_t klass;
        uint32_t bkind;
        uint32_t timer;
        bool hit, push;
    };
    const Case cases[] = {
        {0xB, 0x0C12, 0, 0, true, true},    {0xB, 0x0E34, 0, 0, true, false},  {0xB, 0x0D00, 0, 0, false, false},
        {0xB, 0x0FFF, 0, 0, false, false},  {0xB, 0x0C00, 2, 0, false, false}, {0xB, 0x0C00, 3, 0, true, true},
        {0xB, 0x0C00, 0, 5, false, false},  {0xA, 0x0C00, 0, 0, false, false}, {0xC, 0x0C00, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " class " << hex8(c.klass) << " body " << c.bkind);
        h.write8(kMode + sp4_mode_rec::hits_left, 6);
        h.write32(kMode + sp4_mode_rec::hit_timer, c.timer);
        contact(c.kind, 0x345, c.klass, c.bkind);
        const std::vector<uint32_t> pcs = frame();
        EXPECT_EQ(h.read8(kMode + sp4_mode_rec::hits_left), c.hit ? 5u : 6u);
        EXPECT_EQ(h.read32(kMode + sp4_mode_rec::hit_timer), c.hit ? 31u : (c.timer ? c.timer - 1 : 0u));
        if (c.kind == 0xB && c.timer == 0) {
            expect_calls(h.calls_to(res_find_body), {{res_find_body, {0x345}}});
            expect_calls(h.calls_to(res_get_body_kind), {{res_get_body_kind, {0x345}}});
        } else {
            EXPECT_FALSE(called(res_find_body));
        }
        std::vector<uint32_t> want;
        if (c.hit) {
            want = {stop_projectiles};
            if (c.push) want.push_back(push_start);
            for (uint32_t pc : {res_shake_camera, res_play_sound, vibration_strong}) want.push_back(pc);
        }
        std::vector<uint32_t> got;
        for (uint32_t pc : pcs) {
            if (pc == stop_projectiles || pc == push_start || pc == res_shake_camera || pc == res_play_sound ||
                pc == vibration_strong) {
                got.push_back(pc);
            }
        }
        EXPECT_EQ(got, want);
        if (c.hit) {
            if (c.push) expect_calls(h.calls_to(push_start), {{push_start, {kEntity0, 12}}});
            expect_calls(h.calls_to(res_shake_camera), {{res_shake_camera, {1}}});
            expect_calls(h.calls_to(res_play_sound), {{res_play_sound, {0x79}}});
            EXPECT_EQ(s32(kMode + sp4_mode_rec::shake_offset), 11);
        }
    }
}

TEST_F(Stage4Frame, SixthHitEndsTheModeAndTheFrameStillRuns) {
    h.write8(kMode + sp4_mode_rec::hits_left, 1);
    h.write16(gv_mode_done, 0);
    contact(0xB, 1, 0x0C00, 0);
    const std::vector<uint32_t> pcs = frame();
    EXPECT_EQ(h.read8(kMode + sp4_mode_rec::hits_left), 0u);
    EXPECT_EQ(h.read16(gv_mode_done), 1u);
    EXPECT_EQ(h.read8(kMode + sp4_mode_rec::idle), 1u);
    EXPECT_EQ(h.read32(kMode + sp4_mode_rec::frame_count), 1u);
    EXPECT_EQ(std::vector<uint32_t>(pcs.end() - 7, pcs.end()), kPasses);
    // The next frame is idle.
    EXPECT_EQ(frame(), std::vector<uint32_t>{idle_pass});
}

// The 16 frames that start with a hit's frame: the shake offsets.
TEST_F(Stage4Frame, TimersDecayImpactAndShakeAfterAHit) {
    contact(0xB, 1, 0x0E00, 0);
    h.write16(kMode + sp4_mode_rec::impact, static_cast<uint16_t>(-9));
    std::vector<int32_t> shakes;
    std::vector<int16_t> impacts;
    for (int f = 0; f < 16; ++f) {
        frame();
        shakes.push_back(s32(kMode + sp4_mode_rec::shake_offset));
        impacts.push_back(s16(kMode + sp4_mode_rec::impact));
    }
    EXPECT_EQ(shakes, (std::vector<int32_t>{11, 10, -9, -8, 7, 6, -5, -4, 3, 2, -1, 0, -1, -2, 3, 0}));
    EXPECT_EQ(std::vector<int16_t>(impacts.begin(), impacts.begin() + 4), (std::vector<int16_t>{-7, -6, -5, -4}));
    EXPECT_EQ(h.read8(kMode + sp4_mode_rec::hits_left), 5u) << "one hit in 16 frames";
    EXPECT_EQ(h.read32(kMode + sp4_mode_rec::frame_count), 16u);
    for (const auto& [from, want] : {std::pair<int16_t, int16_t>{16, 14}, {1, 0}, {-1, 0}, {32767, 28671}}) {
        h.write16(kMode + sp4_mode_rec::impact, static_cast<uint16_t>(from));
        frame();
        EXPECT_EQ(s16(kMode + sp4_mode_rec::impact), want) << from;
    }
}

TEST_F(Stage4Frame, AimPointAndDistance) {
    struct Case {
        int32_t px, pz;
        int16_t height;
        int16_t aim_x, aim_z;
        int32_t dist;
    };
    // Entity 0 at (0, -13824, 4792).
    const Case cases[] = {
        {3000, 4792, 100, 186, 4792, 3000},          // 4096 / 22 = 186
        {0, 4792 - 2000, -50, 0, 4792 - 186, 2000},
        {-300, 4792 + 400, 0, -111, 4792 + 148, 500},   // (-2457, 3276) / 22
        {0, 4792, 0, 0, 4792, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.pz);
        set_player(c.px, 0, c.pz);
        h.write16(kMode + sp4_mode_rec::height_offset, static_cast<uint16_t>(c.height));
        frame();
        EXPECT_EQ(s16(kMode + sp4_mode_rec::aim_point + 0), c.aim_x);
        EXPECT_EQ(s16(kMode + sp4_mode_rec::aim_point + 2), static_cast<int16_t>(-13824 + c.height));
        EXPECT_EQ(s16(kMode + sp4_mode_rec::aim_point + 4), c.aim_z);
        EXPECT_EQ(s32(kMode + sp4_mode_rec::player_dist), c.dist);
    }
}

TEST_F(Stage4Frame, NearPushBelow768WhileNoPushRuns) {
    struct Case {
        int32_t dx;
        int16_t push_timer;
        bool push;
    };
    const Case cases[] = {{767, 0, true}, {768, 0, false}, {0, 0, true}, {100, 3, false}, {-767, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " timer " << c.push_timer);
        set_player(c.dx, 0, 4792);
        h.write16(kMode + sp4_mode_rec::push_timer, static_cast<uint16_t>(c.push_timer));
        uint16_t seed = 0x1357;
        h.write16(gv_rand_seed, seed);
        psxhost::Recorded<std::vector<int16_t>> points{"the arc start points"};
        h.stand_in(arc_start, [&points](Host& host) {
            const uint32_t p = host.arg(0);
            points.push_back({static_cast<int16_t>(host.read16(p)), static_cast<int16_t>(host.read16(p + 2)),
                              static_cast<int16_t>(host.read16(p + 4))});
            host.ret(0);
        });
        const std::vector<uint32_t> pcs = frame();
        if (!c.push) {
            EXPECT_FALSE(called(push_start));
            EXPECT_TRUE(points.empty());
            EXPECT_EQ(h.read16(gv_rand_seed), seed);
            continue;
        }
        std::vector<uint32_t> want = {push_start, stop_projectiles, res_shake_camera};
        for (int i = 0; i < 6; ++i) want.push_back(arc_start);
        want.insert(want.end(), kPasses.begin(), kPasses.end());
        EXPECT_EQ(std::vector<uint32_t>(pcs.end() - static_cast<long>(want.size()), pcs.end()), want);
        expect_calls(h.calls_to(push_start), {{push_start, {kEntity0, 24}}});
        expect_calls(h.calls_to(res_shake_camera), {{res_shake_camera, {0}}});
        for (const CallRecord& a : h.calls_to(arc_start)) {
            EXPECT_EQ(a.arg(1), kMode + sp4_mode_rec::player_point);
            EXPECT_EQ(a.arg(2), 1u);
            EXPECT_EQ(a.arg(3), 16u);
            EXPECT_EQ(a.arg(4), 128u);
        }
        ASSERT_EQ(points.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            seed = advance(seed);
            const int16_t x = static_cast<int16_t>(i % 2 == 0 ? 0 - 0x800 : 0x800);
            EXPECT_EQ(points[i], (std::vector<int16_t>{x, static_cast<int16_t>(-13824 - 8 * (seed >> 8) - 0x100),
                                                       static_cast<int16_t>(4792 - 0x384)}))
                << "point " << i;
        }
        EXPECT_EQ(h.read16(gv_rand_seed), seed);
    }
}

TEST_F(Stage4Frame, ActiveFrameEndsWithThePassesInOrder) {
    const std::vector<uint32_t> pcs = frame();
    EXPECT_EQ(std::vector<uint32_t>(pcs.end() - 7, pcs.end()), kPasses);
    EXPECT_EQ(h.read32(kMode + sp4_mode_rec::frame_count), 1u);
}

}  // namespace
}  // namespace sp4test
