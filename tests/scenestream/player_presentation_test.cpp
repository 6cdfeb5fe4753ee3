// The scene player's own presentation loops, run from the scenestream module in the
// reference host: the display-area copy (0x801367DC), the opening transition (0x80136EA8)
// and the closing fade (0x80136FF0). Stand-ins: the resident frame routines (recorded;
// res_service_frame flips main_rec.buf_index, as a frame start does, so the loops must read
// it afresh) and the fade rectangle builder 0x80138354 (its fade record recorded).
#include <gtest/gtest.h>

#include <vector>

#include "player_fixture.h"

namespace {

using namespace sstest;
using namespace psxhost;

constexpr uint32_t blend_1 = 0x80137068, blend_2 = 0x80137074, one_frame = 0x80137080;
constexpr uint32_t stack_low = 0x801FF000;

struct Presented {
    uint32_t disp, draw, ot;   // the three addresses of one presentation (0 = not made)
};

class Presentation : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        stub({res_wait_gpu_idle, res_wait_vsync, res_draw_transition, res_set_draw_env});
        h.stand_in(res_service_frame, [](Host& host) { host.write32(buf_index, host.read32(buf_index) ^ 1); });
        h.stand_in(res_move_image, [this](Host& host) {
            moves.push_back({host.read16(host.arg(0)), host.read16(host.arg(0) + 2), host.read16(host.arg(0) + 4),
                             host.read16(host.arg(0) + 6), host.arg(1), host.arg(2)});
        });
        h.stand_in(res_put_disp_env, [this](Host& host) { frames.push_back({host.arg(0), 0, 0}); });
        h.stand_in(res_put_draw_env, [this](Host& host) { frames.back().draw = host.arg(0); });
        h.stand_in(res_draw_ot, [this](Host& host) { frames.back().ot = host.arg(0); });
        h.stand_in(fade_rect, [this](Host& host) {
            fades.push_back(host.read32(host.arg(1)));
            fade_a0.push_back(host.arg(0));
        });
        // Display positions: buffer 0 shows VRAM line 256, buffer 1 line 0.
        h.write16(frame_field(0, frame_buf_rec::disp_env + disp_env_rec::y), 256);
        h.write16(frame_field(1, frame_buf_rec::disp_env + disp_env_rec::y), 0);
        h.write32(gv_ss_cur_desc, desc(5));
        h.write32(gv_ss_vsync_wait, 2);
        for (uint32_t b : {0u, 1u}) h.write8(frame_field(b, frame_buf_rec::clear_flag), 0x5A);
    }

    // The presentation of buffer b as the loops make it.
    static Presented of(uint32_t b) {
        return {frame_field(b, frame_buf_rec::disp_env), frame_field(b, frame_buf_rec::draw_env),
                frame_field(b, frame_buf_rec::ot_last)};
    }
    void expect_frames(const std::vector<uint32_t>& buffers) {
        ASSERT_EQ(frames.size(), buffers.size());
        for (size_t i = 0; i < buffers.size(); ++i) {
            SCOPED_TRACE(i);
            const Presented want = of(buffers[i]);
            EXPECT_EQ(frames[i].disp, want.disp);
            EXPECT_EQ(frames[i].draw, want.draw);
            EXPECT_EQ(frames[i].ot, want.ot);
        }
    }
    uint32_t clear_flag(uint32_t b) { return h.read8(frame_field(b, frame_buf_rec::clear_flag)); }

    struct Move {
        uint32_t x, y, w, hgt, to_x, to_y;
    };
    psxhost::Recorded<Move> moves{"the images moved by res_move_image"};
    psxhost::Recorded<Presented> frames{"the display environments put by res_put_disp_env"};
    psxhost::Recorded<uint32_t> fades{"the fade words handed to fade_rect"};
    psxhost::Recorded<uint32_t> fade_a0{"the a0 values handed to fade_rect"};
};

TEST_F(Presentation, DisplayCopyMovesTheCurrentPictureToTheOtherPosition) {
    struct Case {
        uint32_t buffer;
        uint16_t y0, y1;
        uint32_t from_y, to_y;
    };
    const Case cases[] = {
        {0, 256, 0, 256, 0},
        {1, 256, 0, 0, 256},
        {1, 0x8010, 7, 7, 0xFFFF8010},   // the destination y is read as s16
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buffer);
        moves.clear();
        h.write32(buf_index, c.buffer);
        h.write16(frame_field(0, frame_buf_rec::disp_env + disp_env_rec::y), c.y0);
        h.write16(frame_field(1, frame_buf_rec::disp_env + disp_env_rec::y), c.y1);
        h.call(display_copy);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].x, 0u);
        EXPECT_EQ(moves[0].y, c.from_y);
        EXPECT_EQ(moves[0].w, 384u);
        EXPECT_EQ(moves[0].hgt, 240u);
        EXPECT_EQ(moves[0].to_x, 0u);
        EXPECT_EQ(moves[0].to_y, c.to_y);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Presentation, OpeningTransitionOnlyForLetterboxScenes) {
    h.write32(buf_index, 0);
    h.write32(desc(5) + scene_desc_rec::flags, 0xFFFFFFF7);
    h.call(opening_transition);
    EXPECT_TRUE(h.call_sequence().empty());
    for (const WriteRecord& w : h.writes()) EXPECT_GE(w.norm, stack_low) << std::hex << w.norm;
}

TEST_F(Presentation, OpeningTransitionRunsSixtyFourFramesOfRisingLevel) {
    h.write32(buf_index, 1);
    h.write32(desc(5) + scene_desc_rec::flags, scene_letterbox);
    psxhost::Recorded<uint32_t> flags_in_loop{"the clear flags at each res_draw_transition"};
    h.stand_in(res_draw_transition, [&](Host& host) {
        flags_in_loop.push_back(clear_flag(0) | clear_flag(1) << 8);
        host.ret(0);
    });
    for (unsigned r = reg::s0; r <= reg::s4; ++r) h.set_reg(r, 0x5EED0000 + r);
    h.call(opening_transition);

    // Toggled once before the copy: the copy moves buffer 0's picture.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].y, 256u);
    const auto levels = h.calls_to(res_draw_transition);
    ASSERT_EQ(levels.size(), 64u);
    for (uint32_t i = 0; i < 64; ++i) {
        EXPECT_EQ(levels[i].a[0], 30u);
        EXPECT_EQ(levels[i].a[1], 30u);
        EXPECT_EQ(levels[i].a[2], 4 * i);
        EXPECT_EQ(flags_in_loop[i], 0u) << "no screen clearing while the transition runs";
    }
    // Each frame presents the buffer that res_service_frame left current.
    std::vector<uint32_t> buffers;
    for (uint32_t i = 0; i < 64; ++i) buffers.push_back((i + 1) & 1);
    expect_frames(buffers);
    for (const CallRecord& c : h.calls_to(res_wait_vsync)) EXPECT_EQ(c.a[0], 0u);
    EXPECT_EQ(h.calls_to(res_wait_vsync).size(), 64u);
    EXPECT_EQ(h.calls_to(res_wait_gpu_idle).size(), 65u);
    EXPECT_EQ(clear_flag(0), 1u);
    EXPECT_EQ(clear_flag(1), 1u);
    const std::vector<uint32_t> head = {display_copy, res_move_image, res_wait_gpu_idle, res_service_frame};
    const auto seq = h.call_sequence();
    EXPECT_EQ(std::vector<uint32_t>(seq.begin(), seq.begin() + 4), head);
    for (unsigned r = reg::s0; r <= reg::s4; ++r) EXPECT_EQ(h.reg(r), 0x5EED0000 + r);
}

TEST_F(Presentation, ClosingFadeFramesByKindFlagsAndReason) {
    struct Case {
        const char* what;
        uint32_t kind, target;   // target written into gv_ss_fade_cases[kind] (kind <= 8)
        bool letterbox;
        uint32_t reason;
        uint32_t frames, blend, flags_after;
    };
    const Case cases[] = {
        {"blend 1, letterbox", 0, blend_1, true, 0, 64, 1, 1},
        {"blend 2, stopped early", 1, blend_2, false, 1, 64, 2, 1},
        {"blend 1, first frame missing", 4, blend_1, false, 2, 64, 1, 1},
        {"blend 1 at the end of a full-screen scene", 4, blend_1, false, 0, 0, 0, 1},
        {"blend 2 at the end of a full-screen scene", 1, blend_2, false, 0, 0, 0, 1},
        {"one frame", 2, one_frame, false, 0, 1, 0, 0},
        {"one frame, letterbox", 8, one_frame, true, 1, 1, 0, 0},
        {"kind 9: past the table, blend 0", 9, 0, true, 0, 1, 0, 0},
        {"kind 255 at the end of a full-screen scene", 255, 0, false, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        frames.clear();
        fades.clear();
        fade_a0.clear();
        moves.clear();
        h.write32(buf_index, 0);
        h.write8(desc(5) + scene_desc_rec::fade_kind, c.kind);
        h.write32(desc(5) + scene_desc_rec::flags, c.letterbox ? scene_letterbox : 0);
        if (c.kind <= 8) h.write32(gv_ss_fade_cases + 4 * c.kind, c.target);
        for (uint32_t b : {0u, 1u}) h.write8(frame_field(b, frame_buf_rec::clear_flag), 0x5A);
        h.write32(kDefaultStackTop - 72 + 36, 0x77777777);   // the fade record's stale contents
        h.call(closing_fade, {c.reason});

        // Before any fade frame: waits, the current environments, the copy, the whole-screen
        // drawing areas, clearing off, a frame start and a GPU wait.
        const auto waits = h.calls_to(res_wait_vsync);
        ASSERT_EQ(waits.size(), c.frames + 1);
        for (const CallRecord& w : waits) EXPECT_EQ(w.a[0], 2u);
        ASSERT_EQ(moves.size(), 1u);
        const auto areas = h.calls_to(res_set_draw_env);
        ASSERT_EQ(areas.size(), 2u);
        EXPECT_EQ(areas[0].a[0], ss_draw_env0);
        EXPECT_EQ(areas[0].a[2], 0u);
        EXPECT_EQ(areas[1].a[0], ss_draw_env1);
        EXPECT_EQ(areas[1].a[2], 256u);
        for (const CallRecord& a : areas) {
            EXPECT_EQ(a.a[1], 0u);
            EXPECT_EQ(a.a[3], 384u);
            EXPECT_EQ(a.stack[0], 240u);
        }
        // The first presentation (buffer 0) has no ordering table; then one per fade frame.
        ASSERT_EQ(frames.size(), c.frames + 1);
        EXPECT_EQ(frames[0].disp, of(0).disp);
        EXPECT_EQ(frames[0].ot, 0u);
        ASSERT_EQ(fades.size(), c.frames);
        for (uint32_t i = 0; i < c.frames; ++i) {
            const uint32_t level = (4 * i) & 0xFF;
            EXPECT_EQ(fades[i], level | level << 8 | level << 16 | c.blend << 24) << i;
            EXPECT_EQ(fade_a0[i], kDefaultStackTop - 72 + 32);
        }
        EXPECT_EQ(clear_flag(0), c.flags_after);
        EXPECT_EQ(clear_flag(1), c.flags_after);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Presentation, ClosingFadePresentsTheBufferLeftCurrentEachFrame) {
    h.write32(buf_index, 1);
    h.write8(desc(5) + scene_desc_rec::fade_kind, 3);
    h.write32(gv_ss_fade_cases + 12, blend_2);
    h.call(closing_fade, {1});
    // Buffer 1 first (before the loop, without a table); the service before the loop flips
    // to 0, each frame's service flips again.
    ASSERT_EQ(frames.size(), 65u);
    EXPECT_EQ(frames[0].disp, of(1).disp);
    EXPECT_EQ(frames[0].draw, of(1).draw);
    for (uint32_t i = 1; i <= 64; ++i) {
        SCOPED_TRACE(i);
        const Presented want = of((i + 1) & 1);
        EXPECT_EQ(frames[i].disp, want.disp);
        EXPECT_EQ(frames[i].draw, want.draw);
        EXPECT_EQ(frames[i].ot, want.ot);
    }
    // The clearing goes off before the loop, buffer 1 first, and comes back on after it.
    const auto f1 = h.writes_in(ss_clear_flag1, ss_clear_flag1 + 1);
    const auto f0 = h.writes_in(ss_clear_flag0, ss_clear_flag0 + 1);
    ASSERT_EQ(f1.size(), 2u);
    ASSERT_EQ(f0.size(), 2u);
    EXPECT_EQ(f1[0].value, 0u);
    EXPECT_LT(f1[0].seq, f0[0].seq);
    EXPECT_LT(f0[0].seq, first_call(fade_rect));
    EXPECT_EQ(f1[1].value, 1u);
    EXPECT_LT(f1[1].seq, f0[1].seq);
}

TEST_F(Presentation, ClosingFadeLeavesForAnUnknownCaseAddress) {
    constexpr uint32_t elsewhere = 0x80150000;
    const auto reached = h.ends_run_at(elsewhere);
    h.write8(desc(5) + scene_desc_rec::fade_kind, 6);
    h.write32(gv_ss_fade_cases + 24, elsewhere);
    h.call(closing_fade, {0});
    EXPECT_EQ(*reached, 1u);
    EXPECT_TRUE(frames.empty());
    EXPECT_TRUE(h.calls_to(res_wait_gpu_idle).empty());
}

}  // namespace
