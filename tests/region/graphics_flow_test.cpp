// The region program's graphics over real frames, with both region modules and the
// interrupt service running: the GPU library reset on a version-2 GPU, the GTE start-up,
// both buffers' drawing and display environments built and applied, VRAM filled, two TIM
// images uploaded and read back from VRAM; then frames through the frame wait (0x80120814
// with 0). A test vertical-blank routine does the main program's part of the hand-over (the
// drawing query, the buffer's environments, its 2D table queued); the test's frame end flips
// the buffers and clears the tables, and its per-frame step runs the scene pass in each
// layout on synthetic models and player records, a text, the head-up display, and links the
// 3D tables into entry 4 of the 2D table. Channel 2's completions run the request ring;
// the GP0 stream of every frame and VRAM are checked. Every routine runs as itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "guest/gte.h"
#include "guest/region/gpu.h"
#include "guest/region/gpu_env.h"
#include "guest/region/gte.h"
#include "guest/region/player.h"
#include "guest/region/render.h"
#include "guest/region/screen.h"
#include "guest/region/time.h"
#include "host/hardware/timers.h"
#include "region_host.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace img = region_image;
namespace pr = region_player_rec;

constexpr uint32_t kFrame = 200000;                 // cycles per vertical blank

// Words of the main program.
constexpr uint32_t gv_frame_flags = region_gp + 512;   // u16: bit 2 a finished frame waits

// The two buffers: environments, tables.
constexpr uint32_t kDispEnv = 0x8016A0D0, kDrawEnv = 0x8016A128;
constexpr uint32_t kOt2d = 0x80147028, kOt3dA = 0x801473F8, kOt3dB = 0x801483F8;
constexpr int kDrawY[2] = {264, 8}, kShowY[2] = {0, 256};
uint32_t disp_env(unsigned b) { return kDispEnv + 20 * b; }
uint32_t draw_env(unsigned b) { return kDrawEnv + 92 * b; }
uint32_t ot2d(unsigned b) { return kOt2d + 64 * b; }
uint32_t ot3d_a(unsigned b) { return kOt3dA + 8192 * b; }
uint32_t ot3d_b(unsigned b) { return kOt3dB + 8192 * b; }

// Test data.
constexpr uint32_t kVblank = 0x80190000;            // the test vertical-blank routine, in steps
constexpr uint32_t kRect = 0x80190800;              // a rect_rec argument
constexpr uint32_t kTimA = 0x80191000, kTimB = 0x80191400;
constexpr uint32_t kReadBack = 0x80192000;
constexpr uint32_t kModels = 0x80193000;            // the scene model table
constexpr uint32_t kCharModel = 0x80196000, kPartList = 0x80196800;
constexpr uint32_t kText = 0x80197000;
constexpr uint32_t kModelBlock = 0x80197800;      // the alternate vertex sets: none
constexpr uint32_t kBarColour[3] = {0x40FFF0, 0x0040E0, 0x0000C8};   // slots 0, 1, 2 (b, g, r)
constexpr uint32_t kPlayerColour = 0x00FF00;         // the character models' triangles
constexpr uint16_t kFill = 0x0C63;                  // the fill colour (24, 24, 24) as a pixel
constexpr uint32_t p0 = gv_region_players, p1 = gv_region_players + region_player_size;

// A routine of the test written as guest calls: each step sees the previous call's v0 and
// names the next call (pc 0: return to the caller). It runs with its own 32-byte frame.
class StepRoutine {
public:
    struct Call {
        uint32_t pc;
        std::vector<uint32_t> args;
    };
    using Step = std::function<Call(Host&)>;

    StepRoutine(Host& h, uint32_t base, std::vector<Step> steps, const char* name) : steps_(std::move(steps)) {
        for (size_t k = 0; k <= steps_.size(); ++k) {
            h.stand_in(base + 8 * static_cast<uint32_t>(k), [this, base, k](Host& x) {
                if (k == 0) {
                    ra_ = x.reg(reg::ra);
                    x.set_reg(reg::sp, x.reg(reg::sp) - 32);
                }
                const Call c = k < steps_.size() ? steps_[k](x) : Call{0, {}};
                if (c.pc == 0) {
                    x.set_reg(reg::sp, x.reg(reg::sp) + 32);
                    x.set_reg(reg::ra, ra_);
                    x.jump(ra_);
                    return;
                }
                for (size_t i = 0; i < c.args.size(); ++i) {
                    if (i < 4) x.set_reg(reg::a0 + static_cast<unsigned>(i), c.args[i]);
                    else x.write32(x.reg(reg::sp) + 4 * static_cast<uint32_t>(i), c.args[i]);
                }
                x.set_reg(reg::ra, base + 8 * static_cast<uint32_t>(k + 1));
                x.jump(c.pc);
            }, name);
        }
    }

private:
    std::vector<Step> steps_;
    uint32_t ra_ = 0;
};

class GraphicsFlow : public RegionHost {
protected:
    std::shared_ptr<Timers> timers;
    std::unique_ptr<StepRoutine> vblank;
    unsigned presented = 0;                      // frames the vertical-blank routine handed over

    void SetUp() override {
        set_up({"region_extra"});
        set_up_graphics();
        h.log_writes(false);
        h.set_cycles_per_vblank(kFrame);
        timers = install_timers(h);
        timers->set_rate(h, 1, 64);
        h.cpu().cop0[PSX_COP0_STATUS] = 0x00000401;
        for (uint32_t k = 0; k < 6; ++k) h.write32(KernelRecord::b56_code + kernel_patch_offset + 4 * k, img::kernel_patch_old[k]);
        const uint16_t factors[8] = {4, 2, 1, 0, 0, 0, 0, 0};
        for (uint32_t i = 0; i < 8; ++i) h.write16(gv_tim_texel_factor + 2 * i, factors[i]);
        for (int i = 0; i < 8; ++i) h.write32(rg_prim_types + 4 * i, rg_prim_handlers[i]);

        // The main program's part of the hand-over, at every vertical blank: with the GPU
        // idle and a finished frame waiting, buffer b's display and drawing environments,
        // then its 2D table queued, and the mark cleared.
        vblank = std::make_unique<StepRoutine>(h, kVblank, std::vector<StepRoutine::Step>{
            [](Host&) { return StepRoutine::Call{rg_gpu_sync, {1}}; },
            [this](Host& x) {
                if (x.reg(reg::v0) != 0 || (x.read16(gv_frame_flags) & 4) == 0) return StepRoutine::Call{0, {}};
                return StepRoutine::Call{rg_disp_env_apply, {disp_env(x.read16(gv_buffer) & 1)}};
            },
            [](Host& x) { return StepRoutine::Call{rg_draw_env_apply, {draw_env(x.read16(gv_buffer) & 1)}}; },
            [](Host& x) { return StepRoutine::Call{rg_gpu_draw_list, {x.read32(gv_ot2d)}}; },
            [this](Host& x) {
                x.write16(gv_frame_flags, static_cast<uint16_t>(x.read16(gv_frame_flags) & 0xFFFB));
                ++presented;
                return StepRoutine::Call{0, {}};
            },
        }, "vblank routine");
    }

    uint32_t call(uint32_t pc, std::vector<uint32_t> args = {}) {
        h.set_reg(reg::gp, region_gp);
        return h.call(pc, args);
    }
    void rect(int x, int y, int w, int hh) {
        h.write16(kRect, static_cast<uint16_t>(x));
        h.write16(kRect + 2, static_cast<uint16_t>(y));
        h.write16(kRect + 4, static_cast<uint16_t>(w));
        h.write16(kRect + 6, static_cast<uint16_t>(hh));
    }

    // A TIM: id, flags, an optional colour-table block, the image block; block data are
    // pixels p(i).
    void tim(uint32_t at, uint32_t flags, int cx, int cy, int cw, int ix, int iy, int iw, int ih,
             std::function<uint16_t(int)> p) {
        h.write32(at, 0x10);
        h.write32(at + 4, flags);
        uint32_t b = at + 8;
        auto block = [&](int x, int y, int w, int hh) {
            h.write32(b, 12 + 2 * static_cast<uint32_t>(w * hh));
            h.write16(b + 4, static_cast<uint16_t>(x));
            h.write16(b + 6, static_cast<uint16_t>(y));
            h.write16(b + 8, static_cast<uint16_t>(w));
            h.write16(b + 10, static_cast<uint16_t>(hh));
            for (int i = 0; i < w * hh; ++i) h.write16(b + 12 + 2 * static_cast<uint32_t>(i), p(i));
            b += 12 + 2 * static_cast<uint32_t>(w * hh);
        };
        if (flags & 8) block(cx, cy, cw, 1);
        block(ix, iy, iw, ih);
    }

    // Scene model k: one flat triangle record (type 12) over three vertices in front of the
    // views, its colour k.
    uint32_t model_at(int k) { return kModels + 0x100 + 0x100 * static_cast<uint32_t>(k); }
    void poly_model(uint32_t m, uint32_t colour, int dz) {
        h.write16(m, 3);
        h.write32(m + 8, 0x20);
        h.write32(m + 16, 1);
        h.write32(m + 20, 0x40);
        const int v[3][3] = {{-40, -30, dz}, {40, -30, dz}, {-40, 30, dz}};
        for (uint32_t i = 0; i < 3; ++i) {
            h.write16(m + 0x20 + 8 * i, static_cast<uint16_t>(v[i][0]));
            h.write16(m + 0x22 + 8 * i, static_cast<uint16_t>(v[i][1]));
            h.write16(m + 0x24 + 8 * i, static_cast<uint16_t>(v[i][2]));
            h.write16(m + 0x26 + 8 * i, 0);
        }
        h.write16(m + 0x40, 1);
        h.write16(m + 0x42, 12);
        const uint32_t rec = m + 0x44;
        for (uint32_t b = 0; b < 2; ++b) {
            h.write32(rec + 20 * b, 4u << 24);
            h.write32(rec + 20 * b + 4, 0x20000000u | colour);
        }
        for (uint32_t i = 0; i < 3; ++i) h.write32(rec + 40 + 4 * i, 4 * i);
    }
    void matrix(uint32_t m, int tz) {
        static const int16_t id[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
        for (uint32_t i = 0; i < 9; ++i) h.write16(m + 2 * i, static_cast<uint16_t>(id[i]));
        h.write16(m + 18, 0);
        h.write32(m + 20, 0);
        h.write32(m + 24, 0);
        h.write32(m + 28, static_cast<uint32_t>(tz));
    }
    void scene_data() {
        h.write32(gv_anim_block, kModels);
        h.write32(gv_model_block, kModelBlock);
        h.fill(kModelBlock, 16, 0);
        for (int k = 0; k <= 10; ++k) {
            h.write32(kModels + 4 * static_cast<uint32_t>(k), model_at(k) - kModels);
            poly_model(model_at(k), 0x000010u * static_cast<uint32_t>(k + 1), 0);
        }
        for (uint32_t m = 0; m < 4; ++m) poly_model(kCharModel + 0x100 * m, kPlayerColour, 0);   // per player and copy
        h.write16(kPartList, 1);
        h.write16(kPartList + 2, 3);
        matrix(gv_region_view_matrix, 4000);
        matrix(gv_region_view_matrix2, 4000);
        for (uint32_t n = 0; n < 2; ++n) {
            const uint32_t p = n == 0 ? p0 : p1;
            h.write16(p + pr::flags, 0);
            h.write16(p + pr::mode, static_cast<uint16_t>(n));   // label n; no pulse sprite at full health
            h.write16(p + pr::anim_mark, 0);
            h.write32(p + pr::hud_vals, 0x4000);
            h.write32(p + pr::hud_vals + 4, 0x4000);
            for (uint32_t k = 0; k < 3; ++k) h.write32(p + pr::data + 4 * k, k < 2 ? kCharModel + 0x100 * (2 * n + k) : kPartList);
            for (uint32_t k = 0; k < 14; ++k) matrix(p + pr::xform + 32 * k, 0);
            for (uint32_t q = 0; q < 16; ++q) {            // the floor patches' quads and draw modes
                h.write32(p + pr::quads_a + 40 * q, 9u << 24);
                h.write32(p + pr::quads_a + 40 * q + 4, 0x2C808080);
            }
            for (uint32_t t = 0; t < 10; ++t) {           // the bars' five slots in both buffers
                const uint32_t tile = p + pr::hud_tiles + 16 * t;
                h.write32(tile, 3u << 24);
                h.write32(tile + 4, 0x60000000u | kBarColour[(t / 2) % 3]);
                h.write16(tile + 10, 200);
                h.write16(tile + 12, 0);
                h.write16(tile + 14, 6);
            }
            for (uint32_t q = 0; q < 8; ++q) {
                h.write32(p + pr::modes_a + 12 * q, 2u << 24);
                h.write32(p + pr::modes_a + 12 * q + 4, 0xE1000000);
                h.write32(p + pr::modes_a + 12 * q + 8, 0);
            }
        }
        // The drifting triangles: eight colours of flat triangles, records and shapes built.
        for (uint32_t i = 0; i < 8; ++i) h.write32(gv_drift_colours + 4 * i, 0x20000000u | (0x102030u * (i + 1)));
        call(rg_drift_build);
        for (uint32_t n = 0; n < 2; ++n) {
            h.write32(gv_label_table + 4 * n, kText + 0x100 + 0x10 * n);
            h.write_bytes(kText + 0x100 + 0x10 * n, n == 0 ? "A" : "B", 2);
        }
        const char* s = "GO";
        for (uint32_t i = 0; i < 3; ++i) h.write16(kText + 2 * i, static_cast<uint16_t>(i < 2 ? s[i] : 0));
    }

    // The frame end: mark the frame, wait a blank at a time until the vertical-blank routine
    // has taken it, then the other buffer with its tables and its 2D table cleared.
    void frame_end() {
        h.write16(gv_frame_flags, static_cast<uint16_t>(h.read16(gv_frame_flags) | 5));
        for (int n = 0; (h.read16(gv_frame_flags) & 4) != 0 && n < 10; ++n) call(rg_frame_sync, {0});
        ASSERT_EQ(h.read16(gv_frame_flags) & 4, 0u) << "the frame was never taken";
        const unsigned b = (h.read16(gv_buffer) & 1) ^ 1;
        h.write16(gv_buffer, static_cast<uint16_t>(b));
        h.write32(gv_ot2d, ot2d(b));
        h.write32(gv_ot3d_a, ot3d_a(b));
        h.write32(gv_ot3d_b, ot3d_b(b));
        call(rg_ot_clear, {ot2d(b), 16});
        h.write16(gv_frame_flags, static_cast<uint16_t>(h.read16(gv_frame_flags) & ~5u));
    }
    // The per-frame step: the tables cleared, the packet area reset, the scene pass in the
    // layout, the text and the head-up display, the 3D tables linked into entry 4.
    void frame_step(uint32_t layout, uint16_t flags) {
        call(rg_ot_clear, {h.read32(gv_ot3d_a), 1024});
        call(rg_ot_clear, {h.read32(gv_ot3d_b), 1024});
        call(rg_packet_reset);
        h.write16(gv_scene_flags, flags);
        call(rg_scene_pass, {1, layout});
        call(rg_text_print, {kText});
        call(rg_hud_draw, {1});
        // Layouts 0, 1 and 3 (bit 0x2000 set) show two views, 2 and 4 one view of entries 0
        // to 767.
        const uint32_t e = h.read32(gv_ot2d) + 16;
        const bool two_views = layout != 2 && layout != 4;
        if (two_views) call(rg_ot_link_chain, {e, h.read32(gv_ot3d_b), h.read32(gv_ot3d_b) + 4092});
        call(rg_ot_link_chain, {e, h.read32(gv_ot3d_a), h.read32(gv_ot3d_a) + (two_views ? 4092 : 3068)});
    }

    // The GP0 commands the GPU has met since the set-up, frame by frame.
    psxhost::Recorded<GpuPrim> stream() const {
        psxhost::Recorded<GpuPrim> v{"the GP0 commands the GPU took"};
        for (const GpuFrame& f : gpu->frames) v.insert(v.end(), f.commands.begin(), f.commands.end());
        v.insert(v.end(), gpu->commands.begin(), gpu->commands.end());
        return v;
    }

    void start_up() {
        h.set_reg(reg::gp, region_gp);
        h.set_critical(true);
        ASSERT_EQ(h.call(rg_intr_start_front), gv_intr_state);
        EXPECT_EQ(call(rg_gpu_reset, {0}), 1u) << "the kind of a version-2 GPU";
        call(rg_gte_start);
        EXPECT_EQ(h.cpu().gte_ctrl[gte_h], 1000u);
        EXPECT_EQ(h.read32(KernelRecord::b56_code + kernel_patch_offset), img::kernel_patch_new[0]);
        for (unsigned b = 0; b < 2; ++b) {
            call(rg_draw_env_default, {draw_env(b), 0, static_cast<uint32_t>(kDrawY[b]), 320, 224});
            call(rg_disp_env_default, {disp_env(b), 0, static_cast<uint32_t>(kShowY[b]), 320, 240});
        }
        EXPECT_EQ(call(rg_set_vsync4_front, {kVblank}), 0u);
    }
};

TEST_F(GraphicsFlow, StartUpUploadsAndFramesInEveryLayout) {
    start_up();
    ASSERT_FALSE(HasFatalFailure());

    // Both buffers' environments applied, buffer 1's last: its drawing area and offset, and
    // its display start in VRAM.
    for (unsigned b = 0; b < 2; ++b) {
        call(rg_draw_env_apply, {draw_env(b)});
        call(rg_disp_env_apply, {disp_env(b)});
    }
    EXPECT_EQ(call(rg_gpu_sync, {0}), 0u);
    EXPECT_EQ(gpu->area_tl, (8u << 10) | 0u);
    EXPECT_EQ(gpu->area_br, ((8u + 223u) << 10) | 319u);
    EXPECT_EQ(gpu->offset, (8u << 11) | 0u);
    EXPECT_EQ(gpu->display_start, 256u << 10);

    // VRAM filled: both display areas.
    for (unsigned b = 0; b < 2; ++b) {
        rect(0, kShowY[b], 320, 240);
        call(rg_vram_fill, {kRect, 24, 24, 24});
    }
    EXPECT_EQ(call(rg_gpu_sync, {0}), 0u);
    for (int y : {0, 239, 256, 495}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(gpu->vram->at(0, y), kFill);
        EXPECT_EQ(gpu->vram->at(319, y), kFill);
    }
    EXPECT_EQ(gpu->vram->at(320, 0), 0u);
    EXPECT_EQ(gpu->vram->at(0, 240), 0u);

    // Two TIM images: a direct-colour image at its own place, a 4-bit image with its colour
    // table placed by the caller; both read back from VRAM as they were given.
    auto pa = [](int i) { return static_cast<uint16_t>(0x8000 | (i * 37)); };
    auto pb = [](int i) { return static_cast<uint16_t>(0x1000 + i); };
    tim(kTimA, 2, 0, 0, 0, 640, 0, 16, 8, pa);
    tim(kTimB, 8, 0, 0, 16, 0, 0, 4, 16, pb);
    EXPECT_EQ(call(rg_tim_upload, {kTimA, 0xFFFF, 0, 0xFFFF}), 0u);
    EXPECT_EQ(call(rg_tim_upload, {kTimB, 704, 0, 768, 480}), 0u);
    EXPECT_EQ(call(rg_gpu_sync, {0}), 0u);
    struct Back {
        int x, y, w, hh;
        std::function<uint16_t(int)> p;
    };
    const Back backs[] = {{640, 0, 16, 8, pa}, {704, 0, 4, 16, pb}, {768, 480, 16, 1, pb}};
    for (const Back& r : backs) {
        SCOPED_TRACE(r.x);
        h.fill(kReadBack, 2 * static_cast<uint32_t>(r.w * r.hh), 0);
        rect(r.x, r.y, r.w, r.hh);
        call(rg_vram_download, {kRect, kReadBack});
        EXPECT_EQ(call(rg_gpu_sync, {0}), 0u);
        for (int i = 0; i < r.w * r.hh; ++i) {
            ASSERT_EQ(h.read16(kReadBack + 2 * static_cast<uint32_t>(i)), r.p(i)) << i;
            ASSERT_EQ(gpu->vram->at(r.x + i % r.w, r.y + i / r.w), r.p(i)) << i;
        }
    }

    // Frames: buffer 0 first, its tables cleared by the frame end of the set-up.
    scene_data();
    h.write16(gv_buffer, 1);
    h.write32(gv_ot2d, ot2d(1));
    call(rg_ot_clear, {ot2d(1), 16});
    frame_end();
    ASSERT_FALSE(HasFatalFailure());
    h.clear_records();
    struct Layout {
        uint32_t layout;
        std::vector<int> models;   // scene models drawn, in colour order
        size_t players;            // character model triangles
        size_t quads;              // the players' floor patches
        size_t drift;              // drifting triangles
    };
    const Layout layouts[] = {
        {0, {2, 4, 6}, 4, 16, 0},
        {1, {0, 1}, 2, 8, 0},
        {2, {2, 5}, 2, 8, 0},
        {3, {8, 9}, 2, 8, 0},
        {4, {2, 5, 10}, 1, 4, 80},
    };
    size_t seen = stream().size();
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.layout);
        const unsigned b = h.read16(gv_buffer) & 1;
        frame_step(l.layout, 0x2220);
        const unsigned before = presented;
        frame_end();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(presented, before + 1);
        EXPECT_EQ(h.read16(gv_buffer), (b ^ 1u));
        EXPECT_EQ(call(rg_gpu_sync, {0}), 0u);
        // What the GPU met for buffer b's frame: the flat triangles by colour, the floor
        // patches, the bars.
        const auto all = stream();
        const std::vector<GpuPrim> drawn(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
        std::vector<int> models;
        size_t players = 0, quads = 0, rects = 0, drift = 0;
        for (const GpuPrim& p : drawn) {
            if (p.kind == GpuPrim::Kind::Triangle) {
                if (p.color == kPlayerColour) ++players;
                else if ((p.color & 0xFFFF0F) == 0) models.push_back(static_cast<int>(p.color >> 4) - 1);
                else ++drift;
            }
            quads += p.kind == GpuPrim::Kind::TexturedQuad ? 1 : 0;
            rects += p.kind == GpuPrim::Kind::Rect ? 1 : 0;
        }
        std::sort(models.begin(), models.end());
        EXPECT_EQ(models, l.models);
        EXPECT_EQ(players, l.players);
        EXPECT_EQ(quads, l.quads);
        EXPECT_EQ(drift, l.drift);
        EXPECT_EQ(rects, 6u) << "both players' three bar slots";
        EXPECT_EQ(gpu->area_tl, static_cast<uint32_t>(kDrawY[b]) << 10);
        EXPECT_EQ(gpu->display_start, static_cast<uint32_t>(kShowY[b]) << 10);
        // The head-up display's full bars in buffer b's drawing area, in slot 0's colour.
        const int y = kDrawY[b] + 200;
        EXPECT_EQ(gpu->vram->at(12, y), vram_pixel(0xF0, 0xFF, 0x40));
        EXPECT_EQ(gpu->vram->at(307, y + 5), vram_pixel(0xF0, 0xFF, 0x40));
        EXPECT_EQ(gpu->vram->at(11, y), kFill);
        EXPECT_EQ(gpu->vram->at(12, y + 6), kFill);
    }
    EXPECT_EQ(h.calls_to(rg_char_render).empty(), false);
    EXPECT_EQ(h.calls_to(rg_prim_render).empty(), false);
    size_t from_completion = 0;
    for (const CallRecord& c : h.calls_to(rg_gpu_run_queue)) from_completion += c.ra == 0x801213D8 ? 1 : 0;
    EXPECT_GE(from_completion, 1u) << "channel 2's completions ran the ring";
    EXPECT_TRUE(print_calls().empty()) << kernel->console;
}

}  // namespace
