// setpiece4's whole set-piece mode over real frames in the reference host. A frame driver
// stands in for the resident loop: it begins the frame (the other buffer, its packet area
// and ordering table), runs the scene-exit task (set up once, then its step handler), the
// per-frame routine and the viewpoint, a collision pass writing link words, the bouncing
// particle pool's frame step at 0x80140F78, and presents the buffer's ordering table. From the
// set-up on a synthetic pack: idle frames with entity 7 drawn and the push near it, the touch
// with its transition and the wake, active frames with launches, glowing projectiles, chains,
// the ring effect and its body, then six hits on entity 0, the mode's end and the scene
// request; particle bursts at the player on chosen frames fly, bounce on the floor and fade.
#include "setpiece4_fixture.h"

#include <algorithm>
#include <map>

#include "host/testing/gpu_packets.h"
#include "host/resident/runtime_services.h"
#include "host/resident/audio_services.h"
#include "host/resident/stage4_services.h"
#include "host/resident/stage_services.h"

namespace sp4test {
namespace {

constexpr uint32_t task_setup = 0x8014149C, task_step = 0x801414F8;
constexpr uint32_t kStepTable = 0x80141830;
constexpr uint32_t kCases[6] = {0x80141538, 0x80141570, 0x80141594, 0x801415BC, 0x80141658, 0x801416C4};
constexpr uint32_t kTask = 0x80176000, kCamera = 0x80177000;
constexpr uint32_t kPack = 0x80190000, kTableOff = 0x40;
constexpr uint32_t kBody = 0x801A0000;   // the body the collision pass reports on entity 0
constexpr uint32_t kArea[2] = {0x801B0000, 0x801C0000};
constexpr uint32_t kPool = 0x80141880;   // the bouncing particles, 16 of 12 bytes
constexpr uint32_t ot_of(uint32_t b) { return 0x800EC3D0 + 16504 * b; }
constexpr uint16_t kEntry = 5;
constexpr uint32_t kHitFrames[6] = {700, 740, 780, 820, 860, 900};
constexpr uint32_t kBurstFrames[3] = {100, 400, 780};
constexpr int32_t kFloor = 128;          // the floor under the player

struct FrameLog {
    uint8_t idle = 0, hits_left = 0, ring_state = 0, chains_active = 0, projectiles = 0;
    uint16_t task_step = 0;
    int32_t shake = 0, delta_x = 0;
    uint32_t angle = 0, quads = 0, ring_draws = 0, launches = 0;
    uint32_t dots = 0, glyphs = 0, cursors = 0, gradients = 0;
    uint32_t triangles = 0, floor_hits = 0, live_particles = 0;
    bool triangles_after_their_mode = true;
};

class Stage4Flow : public Stage4Test {
protected:
    std::shared_ptr<SceneDrawService> draw;
    std::shared_ptr<Stage4Service> svc;
    std::shared_ptr<AudioService> audio;   // res_audio_fade
    psxhost::Recorded<FrameLog> logs{"the frame logs"};
    std::map<uint32_t, int> calls;   // guest calls counted by pc over the whole run
    std::shared_ptr<StageService> sp;
    bool ring_contact_sent = false;
    unsigned frame_no = 0;

    void SetUp() override {
        Stage4Test::SetUp();
        h.log_writes(false);
        draw = install_scene_draw_services(h);
        svc = install_stage4_services(h);
        audio = install_audio_services(h);
        sp = install_stage_services(h, bodies);   // transitions (busy 3 calls), mode code, scene request
        sp->busy_results = {3, 2, 1};
        sp->floor_height = [](int32_t, int32_t, int32_t) { return kFloor; };
        install_runtime_services(h);                // res_memset of the burst
        h.stand_in_value(res_start_vibration, 0);
        h.stand_in_value(res_find_body, kBody);
        h.write16(kBody + body_rec::class_a, 0x0C00);
        // The pack: entity i bound to entry i; entity 0 has a body; one colour per model.
        h.write32(gv_main + main_rec::res_pack, kPack);
        h.write32(kPack + res_pack_table_off, kTableOff);
        for (uint32_t i = 0; i < 8; ++i) {
            const uint32_t e = kPack + kTableOff + 32 * i;
            h.write16(e, i == 0 ? 0xD4 : 0);
            h.write32(e + 0x18, 0x1000 + 0x100 * i);
            h.write32(e + 0x1C, 0x3000 + 0x100 * i);
            h.write16(kPack + 0x1000 + 0x100 * i + color_block_rec::count, 1);
            h.write32(kPack + 0x1000 + 0x100 * i + color_block_rec::colours, 0x2C806040);
            h.write32(sp4_entity(i) + 0x14, 0x801D0000 + 0x20 * i);   // the entity's matrix_rec
        }
        for (uint32_t i = 0; i < 3; ++i) h.write32(sp4_draw_scale + 4 * i, 4096);
        for (uint32_t i = 0; i < 6; ++i) h.write32(kStepTable + 4 * i, kCases[i]);
        h.fill(kTask, 0x20, 0);
        h.write16(kTask + task_rec::entry, kEntry);
        h.write16(kTask + task_rec::link, 0);   // the touch with transition
        h.write16(gv_player + actor_rec::touch_entry, 0xFFFF);
        h.write16(gv_main + main_rec::scene_id, 0x0207);
        h.write16(gv_main + main_rec::scene_sub, 0x0003);
        h.fill(kCamera, 0x40, 0);
        h.write16(gv_rand_seed, 0x2468);
        set_player(2000, 128, 4792);   // beside entity 7, outside its push radius
    }

    void frame() {
        const uint32_t b = frame_no & 1;
        h.write32(gv_main + main_rec::buf_index, b);
        h.write32(gv_main + main_rec::packet_ptr, kArea[b]);
        h.write32(ot_of(b), 0x00FFFFFF);
        for (uint32_t i = 1; i < 4096; ++i) h.write32(ot_of(b) + 4 * i, (ot_of(b) + 4 * (i - 1)) & 0xFFFFFF);
        bodies->reset();
        const size_t rings_before = svc->ring_draws.size();
        h.clear_records();
        h.call(task_step, {kTask});
        h.call(per_frame);
        h.call(viewpoint, {kCamera});
        collision_pass();
        if (std::find(std::begin(kBurstFrames), std::end(kBurstFrames), frame_no) != std::end(kBurstFrames)) {
            h.call(pool_burst, {60, static_cast<uint32_t>(kFloor), 2000});
        }
        h.call(pool_step);
        const auto prims = walk_ot(h, ot_of(b), 4096);
        for (const CallRecord& c : h.calls()) ++calls[c.pc];
        FrameLog l;
        l.idle = static_cast<uint8_t>(h.read8(kMode + sp4_mode_rec::idle));
        l.hits_left = static_cast<uint8_t>(h.read8(kMode + sp4_mode_rec::hits_left));
        l.ring_state = static_cast<uint8_t>(h.read8(sp4_effect + sp4_effect_rec::state));
        for (uint32_t k = 0; k < 4; ++k) l.chains_active += h.read8(sp4_chain(k) + sp4_chain_rec::active) != 0;
        for (uint32_t k = 0; k < 4; ++k) l.projectiles += h.read8(sp4_projectile(k) + sp4_projectile_rec::active) != 0;
        l.task_step = static_cast<uint16_t>(h.read16(kTask + task_rec::step));
        l.shake = s32(kMode + sp4_mode_rec::shake_offset);
        l.delta_x = s32(kPlayerDelta);
        l.angle = h.read32(kCamera + camera_rec::angle_2c);
        l.quads = static_cast<uint32_t>(std::count_if(prims.begin(), prims.end(), [](const GpuPrim& p) {
            return p.kind == GpuPrim::Kind::TexturedQuad && p.code == 0x2E;
        }));
        for (const GpuPrim& p : prims) {
            l.dots += p.kind == GpuPrim::Kind::Dot;
            l.glyphs += p.kind == GpuPrim::Kind::Sprite && p.code == 0x66;
            l.cursors += p.kind == GpuPrim::Kind::Line;
            l.gradients += p.kind == GpuPrim::Kind::ShadedQuad;
        }
        for (size_t i = 0; i < prims.size(); ++i) {
            if (prims[i].kind != GpuPrim::Kind::ShadedTriangle || prims[i].code != 0x32) continue;
            ++l.triangles;
            l.triangles_after_their_mode &= i > 0 && prims[i - 1].kind == GpuPrim::Kind::DrawMode &&
                                            prims[i - 1].mode == 0x220 && prims[i - 1].ot_entry == prims[i].ot_entry &&
                                            prims[i].ot_entry >= 1 && prims[i].ot_entry <= 4095;
        }
        for (const CallRecord& c : h.calls_to(res_spawn_effect)) l.floor_hits += c.arg(0) == 4;
        for (uint32_t i = 0; i < 16; ++i) l.live_particles += h.read8(kPool + 12 * i + 11) != 0;
        l.ring_draws = static_cast<uint32_t>(svc->ring_draws.size() - rings_before);
        l.launches = static_cast<uint32_t>(h.calls_to(launch).size());
        logs.push_back(l);
        ++frame_no;
    }

    // Link words of the resident collision pass: entity 0 struck on the hit frames, the ring's
    // body once touched by a kind-6 body.
    void collision_pass() {
        const bool hit = std::find(std::begin(kHitFrames), std::end(kHitFrames), frame_no) != std::end(kHitFrames);
        h.write32(sp4_entity(0) + sp4_entity_rec::link, hit ? 0xB0000000u | 0x123 : 0u);
        const uint32_t ring_body = h.read32(sp4_effect + sp4_effect_rec::body);
        if (!ring_contact_sent && h.read8(sp4_effect + sp4_effect_rec::state) == 3 &&
            h.read16(sp4_effect + sp4_effect_rec::counter) == 20 && ring_body != 0) {
            h.write32(ring_body + 0x2C, 0x60000000);
            ring_contact_sent = true;
        }
    }
};

TEST_F(Stage4Flow, WholeModeFromSetUpToTheSceneRequest) {
    h.call(mode_setup);
    h.call(task_setup, {kTask});
    ASSERT_EQ(h.read16(kTask + task_rec::step), 0u);

    // Idle: entity 7 drawn every frame; the player comes near it at frame 5 and is pushed.
    for (unsigned f = 0; f < 30; ++f) {
        if (f == 5) set_player(700, 128, 4792);
        if (f == 6) set_player(2000, 128, 4792);
        frame();
        EXPECT_EQ(logs.back().idle, 1u) << f;
    }
    EXPECT_EQ(calls[entity_draw], 30);
    EXPECT_EQ(calls[push_start], 1) << "only while near";
    EXPECT_EQ(calls[res_emit_effect], 1);
    EXPECT_EQ(logs[5].delta_x, 4096 / 20 / 2) << "away from entity 7, in the frame the push starts";
    EXPECT_NE(logs[10].delta_x, 0);
    EXPECT_EQ(logs[25].delta_x, logs[24].delta_x) << "the push is over";
    EXPECT_EQ(h.read32(kMode + sp4_mode_rec::frame_count), 0u);
    for (unsigned f = 0; f < 30; ++f) EXPECT_EQ(logs[f].dots + logs[f].glyphs + logs[f].gradients, 0u) << f;

    // The touch: transition 9, three busy frames, then the wake.
    h.write16(gv_player + actor_rec::touch_entry, kEntry);
    set_player(60, 128, 2000);   // screen (190, 120): the launch window
    for (unsigned f = 0; f < 5; ++f) frame();
    h.write16(gv_player + actor_rec::touch_entry, 0xFFFF);
    EXPECT_EQ(logs[30].task_step, 1u);
    EXPECT_EQ(audio->audio_fades, (std::vector<std::array<uint32_t, 2>>{{2, 40}, {0, 0}}));
    EXPECT_EQ(calls[res_start_transition], 1);
    EXPECT_EQ(logs[33].task_step, 1u);
    EXPECT_EQ(logs[34].task_step, 3u);
    EXPECT_EQ(logs[34].idle, 0u) << "woken by the task before this frame's per-frame routine";

    // Active frames: launches every 15 frames from the 31st, glowing projectiles, chains and
    // the ring effect once enough projectiles have ended; no contact until frame 700.
    unsigned first_quads = 0;
    bool ring_seen[4] = {};
    while (frame_no < 700) {
        frame();
        const FrameLog& l = logs.back();
        EXPECT_EQ(l.idle, 0u);
        if (l.quads && !first_quads) first_quads = frame_no - 1;
        ring_seen[l.ring_state] = true;
    }
    for (unsigned f = 34; f < 64; ++f) EXPECT_EQ(logs[f].launches, 0u) << "the 30-frame hold after the wake: " << f;
    EXPECT_EQ(logs[64].launches, 1u);
    for (unsigned f = 65; f < 79; ++f) EXPECT_EQ(logs[f].launches, 0u) << "held 15 frames: " << f;
    EXPECT_EQ(logs[79].launches, 1u);
    EXPECT_EQ(first_quads, 64u);
    EXPECT_EQ(logs[64].quads, 4u);
    // Every active frame: the overlay's dots and gradient; the panel types on (its cursor
    // blinks with the active frame count, and its rows of glyphs grow).
    for (unsigned f = 34; f < 700; ++f) {
        const unsigned active = f - 34;   // frame_count before this frame's increment
        EXPECT_GE(logs[f].dots, 2u * (61 + 37)) << f;
        EXPECT_EQ(logs[f].gradients, 1u) << f;
        EXPECT_EQ(logs[f].cursors, ((active + 1) & 7) <= 3 ? 1u : 0u) << f;
    }
    EXPECT_EQ(logs[34].glyphs, 0u);
    EXPECT_GT(logs[40].glyphs, 0u);
    EXPECT_GT(calls[res_spawn_puffs], 0);
    EXPECT_GT(calls[res_spawn_effect], 0);
    EXPECT_TRUE(ring_seen[1] && ring_seen[2] && ring_seen[3]);
    EXPECT_EQ(svc->ring_draws.size(), 82u) << "41 ring frames, two draws each";
    EXPECT_TRUE(ring_contact_sent);
    EXPECT_EQ(h.read8(sp4_effect + sp4_effect_rec::body_flag), 0u) << "no more ring bodies after the contact";
    EXPECT_EQ(h.read8(kMode + sp4_mode_rec::hits_left), 6u);

    // Six hits, 40 frames apart; the sixth ends the mode and the task asks for the next scene.
    while (frame_no < 905) frame();
    for (unsigned i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const FrameLog& l = logs[kHitFrames[i] + 1];
        EXPECT_EQ(l.hits_left, 5u - i);
        EXPECT_EQ(l.shake, 11) << "the shake starts in the frame after the contact";
        if (i < 5) {
            EXPECT_EQ(l.angle, 125u) << "11 degrees as a roll angle";
        }
        EXPECT_EQ(l.projectiles, 0u) << "all stopped by the hit";
    }
    EXPECT_EQ(h.read16(gv_mode_done), 1u);
    EXPECT_EQ(h.read8(kMode + sp4_mode_rec::idle), 1u);
    EXPECT_EQ(calls[res_set_mode_code], 1);
    EXPECT_EQ(calls[res_request_scene], 1);
    EXPECT_EQ(logs.back().task_step, 5u);

    // The particle bursts: 16 particles at the player, all in view in the burst's frame, each
    // drawn after its draw mode; they bounce on the floor and are gone before 72 frames pass.
    for (unsigned f = 0; f < 100; ++f) EXPECT_EQ(logs[f].triangles + logs[f].live_particles, 0u) << f;
    for (uint32_t bf : kBurstFrames) {
        SCOPED_TRACE(bf);
        EXPECT_EQ(logs[bf].triangles, 16u);
        EXPECT_EQ(logs[bf].floor_hits, 0u) << "thrown up first";
        unsigned hits = 0, end = bf;
        for (unsigned f = bf; f < bf + 72; ++f) {
            EXPECT_TRUE(logs[f].triangles_after_their_mode) << f;
            EXPECT_LE(logs[f].triangles, 16u) << f;
            hits += logs[f].floor_hits;
            if (logs[f].live_particles != 0) end = f + 1;
        }
        EXPECT_GE(hits, 16u) << "every particle meets the floor";
        EXPECT_LE(end, bf + 71) << "no life lasts beyond 71 frames";
        EXPECT_EQ(logs[end].live_particles, 0u);
        EXPECT_EQ(logs[end + 1].triangles, 0u);
    }
}

}  // namespace
}  // namespace sp4test
