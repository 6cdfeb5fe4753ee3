// The demonstration's cursor: its controller (0x8013D044) by target, with the marker point
// projected on the host's GTE, and the overlay (0x8013D1F0) on the packets it links: the
// turning squares, the leader lines, the draw mode and the labels, by the counter, the
// target and marker 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "gte_view.h"
#include "host/resident/audio_services.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/view_services.h"

namespace {

using namespace psxhost;

constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t kPackets = 0x80110000;
constexpr uint32_t kOt = 0x80118000;
constexpr uint32_t marker(uint32_t i) { return gv_markers + marker_rec::size * i; }
constexpr uint32_t sound_target = 0x24;

int16_t sine(uint32_t a) { return static_cast<int16_t>(std::lround(4096.0 * std::sin(2 * M_PI * (a & 4095) / 4096.0))); }
int16_t cosine(uint32_t a) { return static_cast<int16_t>(std::lround(4096.0 * std::cos(2 * M_PI * (a & 4095) / 4096.0))); }

struct Label {
    int32_t x, y;
    uint32_t text, style;
};

class DemoCursor : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        install_3d_services(h);
        install_model_services(h);         // res_approach_value
        install_view_loads(h);
        install_audio_services(h);         // res_play_sound
        h.stand_in(set_text_style, [this](Host& x) { style = x.arg(0); }, "set_text_style");
        h.stand_in(draw_text_12, [this](Host& x) {
            EXPECT_EQ(x.arg(3), 0x808080u);
            labels.push_back({static_cast<int16_t>(x.arg(0)), static_cast<int16_t>(x.arg(1)), x.arg(2), style});
        }, "draw_text_12");
        h.fill(gv_markers, marker_rec::size * marker_count, 0);
        // The view: no rotation, no translation; projection distance 2624 on a 384 x 240
        // screen, so a point on the play plane lands at (192 + x, 120 + y).
        write_matrix(h, gv_view_matrix, MatrixValue{});
        pftest::set_screen(h, 192, 120, play_plane_z);
        h.write32(packet_ptr, kPackets);
        h.write32(gv_main + main_rec::ot_ptr, kOt);
        h.write32(kOt, 0x00FFFFFF);
    }
    void set_cursor(int16_t x, int16_t y, uint32_t target) {
        h.write16(gv_cursor + cursor_rec::x, static_cast<uint16_t>(x));
        h.write16(gv_cursor + cursor_rec::y, static_cast<uint16_t>(y));
        h.write32(gv_cursor + cursor_rec::target, target);
    }
    void set_marker(uint32_t i, int16_t x, int16_t y, uint16_t kind) {
        h.write16(marker(i) + marker_rec::x, static_cast<uint16_t>(x));
        h.write16(marker(i) + marker_rec::y, static_cast<uint16_t>(y));
        h.write16(marker(i) + marker_rec::kind, kind);
    }
    int16_t s16(uint32_t a) { return static_cast<int16_t>(h.read16(a)); }
    size_t sounds() const { return h.calls_to(res_play_sound).size(); }

    uint32_t style = 0xFF;
    psxhost::Recorded<Label> labels{"the labels drawn"};
};

TEST_F(DemoCursor, ControllerEasesTowardItsTargetAndSoundsANewOne) {
    struct Case {
        const char* name;
        uint32_t old_target;
        int16_t x, y;
        int32_t target;            // a0
        uint16_t marker0, marker1; // kinds
        int16_t x_after, y_after;
        uint32_t target_after;
        size_t sounds;
    };
    const Case cases[] = {
        {"parks", 2, 100, 90, 0, 0, 0, 0, 190, 0, 0},
        {"off again", 0, 0, 190, 0, 0, 0, 0, 190, 0, 0},
        {"first left", 0, 0, 190, 1, 0, 0, 8, 190, 1, 1},
        {"left again", 1, 144, 186, 1, 0, 0, 148, 190, 1, 0},
        {"then right", 1, 148, 190, 2, 0, 0, 156, 190, 2, 1},
        {"marker 0 free", 2, 150, 180, 3, 0, 1, 150, 180, 0, 0},
        {"beyond the targets", 1, 150, 180, 4, 0, 0, 150, 180, 1, 1},
        {"negative", 1, 150, 180, -1, 0, 0, 150, 180, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.clear_records();
        set_cursor(c.x, c.y, c.old_target);
        set_marker(0, 40, 30, c.marker0);
        set_marker(1, 40, 30, c.marker1);
        h.call(cursor_step, {static_cast<uint32_t>(c.target)});
        EXPECT_EQ(s16(gv_cursor + cursor_rec::x), c.x_after);
        EXPECT_EQ(s16(gv_cursor + cursor_rec::y), c.y_after);
        EXPECT_EQ(h.read32(gv_cursor + cursor_rec::target), c.target_after);
        EXPECT_EQ(sounds(), c.sounds);
        for (const CallRecord& s : h.calls_to(res_play_sound)) EXPECT_EQ(s.arg(0), sound_target);
        EXPECT_TRUE(h.calls_to(res_load_rotation).empty());
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The projected point lands at (192 + x, 120 + y); the goals handed to res_approach_value are
// the projected x and y + 2 sign-extended, so a point left of or above the screen's origin
// eases the cursor down, from (280, 160) by 8.
TEST_F(DemoCursor, MarkerTargetFollowsTheProjectedMarkerZero) {
    struct Case {
        const char* name;
        int16_t marker_x, marker_y;
        int16_t sx, sy;              // the projection
        int16_t x_after, y_after;
    };
    const Case cases[] = {
        {"left of the origin", -300, 50, -108, 170, 272, 168},
        {"above the origin", 100, -200, 292, -80, 288, 152},
        {"right of and below the origin", 100, 50, 292, 170, 288, 168},   // the last: followed below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.clear_records();
        set_cursor(280, 160, 2);
        set_marker(0, c.marker_x, c.marker_y, 1);
        h.call(cursor_step, {3});
        const uint32_t sxy = h.cpu().gte_data[14];
        const int16_t sx = static_cast<int16_t>(sxy), sy = static_cast<int16_t>(sxy >> 16);
        EXPECT_NEAR(sx, c.sx, 1);
        EXPECT_NEAR(sy, c.sy, 1);
        EXPECT_EQ(s16(gv_cursor + cursor_rec::mark_x), sx);
        EXPECT_EQ(s16(gv_cursor + cursor_rec::mark_y), sy + 2);
        const auto eases = h.calls_to(res_approach_value);
        ASSERT_EQ(eases.size(), 2u);
        EXPECT_EQ(eases[0].arg(1), static_cast<uint32_t>(int32_t{sx}));
        EXPECT_EQ(eases[1].arg(1), static_cast<uint32_t>(int32_t{sy} + 2));
        EXPECT_EQ(s16(gv_cursor + cursor_rec::x), c.x_after) << "eased by 8 toward the projection";
        EXPECT_EQ(s16(gv_cursor + cursor_rec::y), c.y_after);
        EXPECT_EQ(h.read32(gv_cursor + cursor_rec::target), 3u);
        EXPECT_EQ(sounds(), 1u);
        EXPECT_EQ(h.calls_to(res_load_rotation).at(0).arg(0), gv_view_matrix);
        EXPECT_EQ(h.calls_to(res_load_translation).at(0).arg(0), gv_view_matrix);
        EXPECT_EQ(h.read16(0x1F800024), static_cast<uint32_t>(play_plane_z));
    }
    // The same target again: silent; the cursor goes on toward the marker as it moves.
    set_marker(0, 110, 50, 1);
    h.clear_records();
    h.call(cursor_step, {3});
    EXPECT_EQ(sounds(), 0u);
    EXPECT_NEAR(s16(gv_cursor + cursor_rec::mark_x), 302, 1);
    EXPECT_EQ(s16(gv_cursor + cursor_rec::x), 280 + 16);
}

// The overlay's packets from the entry, in drawing order.
class DemoOverlay : public DemoCursor {
protected:
    psxhost::Recorded<GpuPrim> chain() { return walk_ot(h, kOt, 1); }
};

TEST_F(DemoOverlay, SquaresTurnAroundTheCursorWhileItHasATarget) {
    h.write32(frame_count, 1700);                 // no captions
    set_cursor(150, 100, 1);
    h.call(demo_overlay);
    const auto p = chain();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(h.read32(packet_ptr), kPackets + 3 * 32);
    EXPECT_TRUE(labels.empty());
    for (uint32_t i = 0; i < 3; ++i) {
        // Square i is the (2 - i)-th drawn: each new packet goes in front.
        const GpuPrim& q = p[2 - i];
        SCOPED_TRACE(i);
        EXPECT_EQ(q.packet, kPackets + 32 * i);
        EXPECT_EQ(q.code, 0x4E);
        ASSERT_EQ(q.words.size(), 7u);
        EXPECT_EQ(q.words[0], 0x4E000000u | (0x4000u + 0x2000u * i));
        const uint32_t a = (1700 + 2 * i) << 5;
        const int16_t s = static_cast<int16_t>(sine(a) >> 7), c = static_cast<int16_t>(cosine(a) >> 7);
        const int16_t pts[5][2] = {{static_cast<int16_t>(150 + c), static_cast<int16_t>(100 + s)},
                                   {static_cast<int16_t>(150 - s), static_cast<int16_t>(100 + c)},
                                   {static_cast<int16_t>(150 - c), static_cast<int16_t>(100 - s)},
                                   {static_cast<int16_t>(150 + s), static_cast<int16_t>(100 - c)},
                                   {static_cast<int16_t>(150 + c), static_cast<int16_t>(100 + s)}};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(static_cast<int16_t>(q.words[1 + k]), pts[k][0]) << k;
            EXPECT_EQ(static_cast<int16_t>(q.words[1 + k] >> 16), pts[k][1]) << k;
        }
        EXPECT_EQ(h.read32(kPackets + 32 * i + 0x1C), 0x55555555u);
    }
}

TEST_F(DemoOverlay, CaptionsByTheCounterTargetAndMarkerZero) {
    struct Case {
        const char* name;
        uint32_t counter;
        uint32_t target;
        uint16_t marker0;
        size_t squares, lines, labels;
    };
    const Case cases[] = {
        {"no target", 100, 0, 0, 0, 2, 4},
        {"last caption frame", 1664, 1, 0, 3, 2, 4},
        {"past the captions", 1665, 1, 1, 3, 0, 0},
        {"marker without its target", 900, 2, 1, 3, 3, 4},
        {"marker target", 1000, 3, 1, 3, 3, 5},
        {"marker target, marker free", 1000, 3, 0, 3, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        h.write32(frame_count, c.counter);
        set_cursor(200, 150, c.target);
        h.write16(gv_cursor + cursor_rec::mark_x, 120);
        h.write16(gv_cursor + cursor_rec::mark_y, 90);
        set_marker(0, 0, 0, c.marker0);
        labels.clear();
        h.call(demo_overlay);
        const auto p = chain();
        size_t squares = 0, lines = 0, modes = 0;
        for (const GpuPrim& q : p) {
            squares += q.code == 0x4E;
            lines += q.code == 0x42;
            modes += q.kind == GpuPrim::Kind::DrawMode;
        }
        EXPECT_EQ(squares, c.squares);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(modes, c.lines ? 1u : 0u);
        EXPECT_EQ(labels.size(), c.labels);
        EXPECT_EQ(h.read32(packet_ptr), kPackets + 32 * c.squares + 16 * c.lines + (c.lines ? 8 : 0));
        if (!c.lines) continue;
        // Drawing order: the draw mode, the lines (marker, right, left), then the squares.
        ASSERT_EQ(p.size(), 1 + c.lines + c.squares);
        EXPECT_EQ(p[0].mode, 0x000220u);
        const int16_t ends[3][4] = {{88, 58, 120, 90}, {268, 158, 236, 190}, {116, 158, 148, 190}};
        for (size_t j = 0; j < c.lines; ++j) {
            const GpuPrim& l = p[1 + j];
            const int16_t* e = ends[3 - c.lines + j];
            EXPECT_EQ(l.words.at(0), 0x4200A000u) << j;
            EXPECT_EQ(static_cast<int16_t>(l.words.at(1)), e[0]) << j;
            EXPECT_EQ(static_cast<int16_t>(l.words.at(1) >> 16), e[1]) << j;
            EXPECT_EQ(static_cast<int16_t>(l.words.at(2)), e[2]) << j;
            EXPECT_EQ(static_cast<int16_t>(l.words.at(2) >> 16), e[3]) << j;
        }
        const Label expect[5] = {{64, 148, gv_label_l1, 2},
                                 {28, 136, gv_label_l2, 2},
                                 {270, 148, gv_label_r1, 2},
                                 {234, 136, gv_label_r2, 2},
                                 {120 - 64, 90 - 44, gv_label_mark, 2}};
        for (size_t k = 0; k < labels.size(); ++k) {
            EXPECT_EQ(labels[k].x, expect[k].x) << k;
            EXPECT_EQ(labels[k].y, expect[k].y) << k;
            EXPECT_EQ(labels[k].text, expect[k].text) << k;
            EXPECT_EQ(labels[k].style, expect[k].style) << k;
        }
    }
}

}  // namespace
