// The front end's 3D layer, run from the frontend module in the reference host: the
// look-at view matrix (0x801368E8), the carousel object draw (0x8013A804) and the per-frame
// backdrop and carousel (0x80139A68).
//
// Stand-ins: the host library's 3D services (sin, cos, sqrt, matrix set-up and rotation,
// scale, the matrix product on the host's GTE, vector transform and normalisation) and the
// other resident routines, recorded (res_approach_value scripted, res_draw_scene_part keeps
// a copy of the scratchpad colour table at each call). The tint of the carousel objects runs
// on the host's GTE: its results are checked against the colour command worked out here.
// In the tests of the backdrop routine alone the object draw is a recording stand-in; one
// test runs the whole layer with the real object draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "guest/frontend/records.h"
#include "guest/frontend/root.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "resident_words.h"

namespace {

using namespace fetest;
using namespace psxhost;

constexpr uint32_t look_at = 0x801368E8;
constexpr uint32_t backdrop = 0x80139A68;
constexpr uint32_t backdrop_end = 0x80139CF0;
constexpr uint32_t object_draw = 0x8013A804;

constexpr uint32_t ot_of(uint32_t buf) { return gv_ot0 + frame_buf_rec::size * buf; }

constexpr uint32_t records = 0x80161000;   // fe_model_table: record k at records + 32 k
constexpr uint32_t rec(uint32_t k) { return records + fe_model_rec_size * k; }
constexpr uint32_t model_data(uint32_t k) { return 0x80162000 + 0x40 * k; }
constexpr uint32_t colours(uint32_t k) { return 0x80163000 + 0x400 * k; }
constexpr uint32_t part_word(uint32_t k) { return 0xABC00000 + k; }

constexpr int32_t kScale[4] = {6144, 4096, 2048, 0x11223344};

using Matrix = std::array<int16_t, 9>;
constexpr Matrix kIdentity = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};

void write_matrix(Host& h, uint32_t at, const Matrix& m) {
    for (uint32_t i = 0; i < 9; ++i) h.write16(at + 2 * i, static_cast<uint16_t>(m[i]));
}
Matrix read_matrix(Host& h, uint32_t at) {
    Matrix m{};
    for (uint32_t i = 0; i < 9; ++i) m[i] = static_cast<int16_t>(h.read16(at + 2 * i));
    return m;
}
std::array<int32_t, 3> read_s32x3(Host& h, uint32_t at) {
    return {static_cast<int32_t>(h.read32(at)), static_cast<int32_t>(h.read32(at + 4)), static_cast<int32_t>(h.read32(at + 8))};
}
std::array<int16_t, 3> read_s16x3(Host& h, uint32_t at) {
    return {static_cast<int16_t>(h.read16(at)), static_cast<int16_t>(h.read16(at + 2)), static_cast<int16_t>(h.read16(at + 4))};
}

// The GTE's colour command CC (sf = 1, lm = 1) with IR = (factor, 0, 0): per channel the
// source colour times (back colour + light colour column 1 x factor), in 4.12, clamped.
struct Light {
    std::array<int32_t, 3> back;      // RBK, GBK, BBK
    std::array<int16_t, 3> column;    // L11, L21, L31 of the light colour matrix
};
uint32_t tinted(uint32_t rgbc, int32_t factor, const Light& l) {
    uint32_t out = rgbc & 0xFF000000u;
    for (int ch = 0; ch < 3; ++ch) {
        const int64_t mac = (int64_t{l.back[ch]} * 4096 + int64_t{l.column[ch]} * factor) >> 12;
        const int64_t ir = std::clamp<int64_t>(mac, 0, 32767);
        const int64_t c = static_cast<int64_t>((rgbc >> (8 * ch)) & 0xFF);
        out |= static_cast<uint32_t>(std::clamp<int64_t>((c * ir) >> 12, 0, 255)) << (8 * ch);
    }
    return out;
}
void load_light(Host& h, const Light& l) {
    psx_cpu_ctx& c = h.cpu();
    for (int i = 0; i < 3; ++i) c.gte_ctrl[13 + i] = static_cast<uint32_t>(l.back[i]);
    // Light colour matrix rows (LR, LG, LB); only column 1 matters, the others are noise.
    c.gte_ctrl[16] = (static_cast<uint32_t>(l.column[0]) & 0xFFFF) | (0x7000u << 16);   // L11, L12
    c.gte_ctrl[17] = 0x7000u | (static_cast<uint32_t>(l.column[1]) << 16);              // L13, L21
    c.gte_ctrl[18] = 0x70007000u;                                                       // L22, L23
    c.gte_ctrl[19] = (static_cast<uint32_t>(l.column[2]) & 0xFFFF) | (0x7000u << 16);   // L31, L32
    c.gte_ctrl[20] = 0x7000;                                                            // L33
}

class Layer3D : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        install_3d_services(h);
        for (uint32_t pc : {res_set_projection_distance, res_set_model_view, res_draw_backdrop}) h.stand_in_value(pc, 0);
        h.stand_in(res_approach_value, [this](Host& host) { host.ret(static_cast<uint32_t>(approach)); });
        h.stand_in(res_draw_scene_part, [this](Host& host) {
            // The record drawn is the one whose word +8 came in a1; its colour count says how
            // much of the table to keep.
            Draw d;
            uint32_t k = 0;
            while (k < 3 && part_word(k) != host.arg(1)) ++k;
            const uint32_t n = host.read16(host.read32(rec(k) + fe_model_rec::data) + fe_model_data_colour_count);
            for (uint32_t i = 0; i < std::min(n, sp_colour_table_max); ++i) d.table.push_back(host.read32(sp_colour_table + 4 * i));
            d.fields = {host.read8(sp_byte_3f4), host.read16(sp_half_3c6), host.read16(sp_half_3c4)};
            draws.push_back(d);
            host.ret(0x4321);
        });

        h.write32(fe_model_table, records);
        for (uint32_t k = 0; k < 4; ++k) {
            h.write32(rec(k) + fe_model_rec::data, model_data(k));
            h.write32(rec(k) + fe_model_rec::colours, colours(k));
            h.write32(rec(k) + fe_model_rec::part, part_word(k));
            h.write16(model_data(k) + fe_model_data_colour_count, 0);
        }
        for (uint32_t i = 0; i < 4; ++i) h.write32(fe_carousel_scale + 4 * i, static_cast<uint32_t>(kScale[i]));
        write_matrix(h, gv_camera_matrix, kIdentity);
        write_matrix(h, gv_view_matrix, kIdentity);
        h.write16(game_mode, fe_mode_carousel);
        h.write16(fe_menu_index, 1);
        h.write32(fe_carousel_angle, static_cast<uint32_t>(-512));
        h.write16(fe_item0_enabled, 1);
        h.write32(fe_backdrop_angle, 0);
        h.write32(fe_backdrop_speed, 16);
        h.write32(frame_count, 1);
        h.write32(buf_index, 0);
    }

    void model(uint32_t k, const std::vector<uint32_t>& cols, uint32_t count) {
        h.write16(model_data(k) + fe_model_data_colour_count, count);
        for (size_t i = 0; i < cols.size(); ++i) h.write32(colours(k) + 4 * static_cast<uint32_t>(i), cols[i]);
    }

    struct Draw {
        psxhost::Recorded<uint32_t> table{"the colour table at the draw"};
        std::array<uint32_t, 3> fields{};   // byte 3F4, halfwords 3C6, 3C4 at the draw
    };
    psxhost::Recorded<Draw> draws{"the model draws"};
    int32_t approach = 16;
};

// ---- look-at view matrix ----

class LookAt : public Layer3D {
protected:
    static constexpr uint32_t eye = 0x80164000, target = 0x80164008;
    void points(std::array<int16_t, 3> e, std::array<int16_t, 3> t) {
        for (uint32_t i = 0; i < 3; ++i) {
            h.write16(eye + 2 * i, static_cast<uint16_t>(e[i]));
            h.write16(target + 2 * i, static_cast<uint16_t>(t[i]));
        }
    }
};

// The rotation rows and the translation (the rotation applied to -eye) with the identity
// camera; the unit vectors come from the host's normalisation (truncating 4.12 quotients).
TEST_F(LookAt, RowsAndTranslation) {
    const struct {
        const char* what;
        std::array<int16_t, 3> eye, target;
        uint32_t sqrt_arg;
        Matrix rows;
        std::array<int32_t, 3> t;
    } cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 2624}, 16777216, kIdentity, {0, 0, 0}},
        {"up, straight above", {10, 0, 20}, {10, 500, 20}, 16532356, {4096, 0, 0, 0, 4066, -496, 0, 496, 4066}, {-10, 2, -20}},
        {"down, straight below", {-300, 0, 0}, {-300, -900, 0}, 16008001, {4096, 0, 0, 0, 4001, 879, 0, -879, 4001}, {300, 0, 0}},
        // Row 1 of this one shows the order of negation and shift: (-(fy nz)) >> 12 = -3024,
        // where -((fy nz) >> 12) would be -3023.
        {"oblique", {100, 50, -200}, {400, 1250, 200}, 2480625, {3276, 0, -2457, -2268, 1575, -3024, 944, 3780, 1259}, {-200, -112, -8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        points(c.eye, c.target);
        h.call(look_at, {eye, target});
        EXPECT_EQ(read_matrix(h, gv_view_matrix), c.rows);
        EXPECT_EQ(read_s32x3(h, gv_view_matrix + matrix_rec::t), c.t);

        const uint32_t frame = kDefaultStackTop - 64;
        const std::vector<uint32_t> seq = {res_normalize_vector_l, res_normalize_vector_l, res_sqrt, res_apply_matrix_lv,
                                           res_mul_matrix};
        ASSERT_EQ(h.call_sequence(), seq);
        for (const CallRecord& n : h.calls_to(res_normalize_vector_l)) {
            EXPECT_EQ(n.a[0], frame + 16);
            EXPECT_EQ(n.a[1], frame + 32);
        }
        EXPECT_EQ(h.calls_to(res_sqrt)[0].a[0], c.sqrt_arg);
        const CallRecord apply = h.calls_to(res_apply_matrix_lv)[0];
        EXPECT_EQ(apply.a[0], gv_view_matrix);
        EXPECT_EQ(apply.a[1], gv_view_matrix + matrix_rec::t);
        EXPECT_EQ(apply.a[2], gv_view_matrix + matrix_rec::t);
        const CallRecord mul = h.calls_to(res_mul_matrix)[0];
        EXPECT_EQ(mul.a[0], gv_camera_matrix);
        EXPECT_EQ(mul.a[1], gv_view_matrix);
        EXPECT_EQ(mul.a[2], gv_view_matrix);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The camera matrix turns the look-at rotation on the host's GTE; the translation keeps the
// value computed before the product.
TEST_F(LookAt, CameraTurnsTheRotationOnly) {
    const Matrix camera = {3547, -2048, 0, 2048, 3547, 0, 0, 0, 4096};   // 30 degrees about z
    write_matrix(h, gv_camera_matrix, camera);
    points({0, 0, 0}, {0, 0, 2624});
    h.call(look_at, {eye, target});
    EXPECT_EQ(read_matrix(h, gv_view_matrix), camera);
    EXPECT_EQ(read_s32x3(h, gv_view_matrix + matrix_rec::t), (std::array<int32_t, 3>{0, 0, 0}));

    points({100, 50, -200}, {400, 1250, 200});
    h.call(look_at, {eye, target});
    EXPECT_EQ(read_s32x3(h, gv_view_matrix + matrix_rec::t), (std::array<int32_t, 3>{-200, -112, -8}));
    // Row 0 of camera x look-at: (3547 x 3276 - 2048 x -2268) >> 12, ...
    const Matrix l = {3276, 0, -2457, -2268, 1575, -3024, 944, 3780, 1259};
    Matrix want{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            want[3 * i + j] = static_cast<int16_t>((int64_t{camera[3 * i]} * l[j] + int64_t{camera[3 * i + 1]} * l[3 + j] +
                                                    int64_t{camera[3 * i + 2]} * l[6 + j]) >> 12);
    EXPECT_EQ(read_matrix(h, gv_view_matrix), want);
}

TEST_F(LookAt, WrappersResumeAfterEachCall) {
    const uint32_t frame = kDefaultStackTop;
    const struct {
        uint32_t entry;
        std::vector<uint32_t> calls;
    } cases[] = {
        {0x80136980, {res_normalize_vector_l, res_sqrt, res_apply_matrix_lv, res_mul_matrix}},
        {0x801369A8, {res_sqrt, res_apply_matrix_lv, res_mul_matrix}},
        {0x801369D4, {res_apply_matrix_lv, res_mul_matrix}},
        {0x80136A58, {res_mul_matrix}},
        {0x80136A6C, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "resume at " << c.entry);
        h.clear_records();
        write_matrix(h, gv_view_matrix, kIdentity);
        points({100, 50, -200}, {400, 1250, 200});
        // The frame after the first normalisation of the oblique case: difference (300, 0,
        // 400), unit (2457, 0, 3276); s0 = eye, s1 = target.
        for (uint32_t i = 0; i < 3; ++i) h.write32(frame + 16 + 4 * i, i == 0 ? 300 : i == 2 ? 400 : 0);
        for (uint32_t i = 0; i < 3; ++i) h.write32(frame + 32 + 4 * i, i == 0 ? 2457 : i == 2 ? 3276 : 0);
        for (uint32_t i = 0; i < 4; ++i) h.write32(frame + 44 + 4 * i, 0xC0DE0000 + i);
        h.write32(frame + 60, kReturnSentinel);
        h.set_reg(reg::s0, c.entry == 0x80136980 ? eye : gv_view_matrix);
        h.set_reg(reg::s1, target);
        h.set_reg(reg::s2, 2457);
        h.set_reg(reg::s3, 3276);
        h.set_reg(reg::v0, 1575);   // the square root, for the resume after it
        if (c.entry == 0x801369A8) {
            for (uint32_t i = 0; i < 3; ++i) h.write32(frame + 32 + 4 * i, std::array<uint32_t, 3>{945, 3780, 1260}[i]);
        }
        if (c.entry == 0x801369D4) h.write32(frame + 36, 3780);   // fy
        h.call(c.entry);
        EXPECT_EQ(h.entries().front(), c.entry);
        EXPECT_EQ(h.call_sequence(), c.calls);
        if (c.entry <= 0x801369D4) {
            const Matrix rows = {3276, 0, -2457, -2268, 1575, -3024, 944, 3780, 1259};
            EXPECT_EQ(read_matrix(h, gv_view_matrix), rows);
        }
        for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(h.reg(reg::s0 + i), 0xC0DE0000 + i);
        EXPECT_EQ(h.reg(reg::sp), frame + 64);
    }
}

// ---- carousel object draw ----

class ObjectDraw : public Layer3D {
protected:
    static constexpr uint32_t pos = 0x80164000, ang = 0x80164008;
    static constexpr uint32_t frame = kDefaultStackTop - 88;
    void SetUp() override {
        Layer3D::SetUp();
        const int16_t p[3] = {-5, 7, 3800}, a[3] = {128, -8, 0};
        for (uint32_t i = 0; i < 3; ++i) {
            h.write16(pos + 2 * i, static_cast<uint16_t>(p[i]));
            h.write16(ang + 2 * i, static_cast<uint16_t>(a[i]));
        }
        h.write8(sp_byte_3f4, 0x55);
        h.write16(sp_half_3c6, 0x5555);
        h.write16(sp_half_3c4, 0x5555);
    }
    uint32_t draw(uint32_t k, uint32_t factor) { return h.call(object_draw, {pos, ang, rec(k), factor}); }
};

TEST_F(ObjectDraw, BuildsTheMatrixAndDrawsIntoTheCurrentTable) {
    for (uint32_t buf : {0u, 1u}) {
        SCOPED_TRACE(buf);
        h.clear_records();
        draws.clear();
        h.write32(buf_index, buf);
        for (unsigned r = reg::s0; r <= reg::s4; ++r) h.set_reg(r, 0x5EED0000 + r);
        EXPECT_EQ(draw(2, 4096), 0x4321u);   // what res_draw_scene_part returned

        const uint32_t m = frame + 16, scale = frame + 48;
        const std::vector<uint32_t> seq = {res_make_identity_matrix, res_rotate_matrix_by_angles, res_scale_matrix,
                                           res_mul_matrix, res_set_model_view, res_draw_scene_part};
        ASSERT_EQ(h.call_sequence(), seq);
        const auto& c = h.calls();
        EXPECT_EQ(c[0].a[0], m);
        EXPECT_EQ(c[1].a[0], ang);
        EXPECT_EQ(c[1].a[1], m);
        EXPECT_EQ(c[2].a[0], m);
        EXPECT_EQ(c[2].a[1], scale);
        EXPECT_EQ(c[3].a[0], gv_view_matrix);
        EXPECT_EQ(c[3].a[1], m);
        EXPECT_EQ(c[3].a[2], m);
        EXPECT_EQ(c[4].a[0], rec(2));
        EXPECT_EQ(c[4].a[1], m);
        EXPECT_EQ(c[4].a[2], gv_model_view);
        EXPECT_EQ(c[5].a[0], ot_of(buf));
        EXPECT_EQ(c[5].a[1], part_word(2));
        EXPECT_EQ(c[5].a[2], gv_model_view);
        // The scale vector is fe_carousel_scale, all four words; the translation is the
        // position, sign-extended.
        for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(h.read32(scale + 4 * i), static_cast<uint32_t>(kScale[i]));
        EXPECT_EQ(read_s32x3(h, m + matrix_rec::t), (std::array<int32_t, 3>{-5, 7, 3800}));
        // The three scratchpad fields are cleared first, byte 3F4, then 3C6, then 3C4.
        const auto w = h.writes_in(sp_half_3c4, sp_byte_3f4 + 1);
        ASSERT_EQ(w.size(), 3u);
        EXPECT_EQ(w[0].addr, sp_byte_3f4);
        EXPECT_EQ(w[0].width, 1);
        EXPECT_EQ(w[1].addr, sp_half_3c6);
        EXPECT_EQ(w[1].width, 2);
        EXPECT_EQ(w[2].addr, sp_half_3c4);
        EXPECT_EQ(w[2].width, 2);
        for (const auto& x : w) EXPECT_EQ(x.value, 0u);
        EXPECT_LT(w[2].seq, c[0].seq);
        for (unsigned r = reg::s0; r <= reg::s4; ++r) EXPECT_EQ(h.reg(r), 0x5EED0000 + r);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// One colour command per colour on the host's GTE, RGB2 stored to the scratchpad table.
TEST_F(ObjectDraw, TintsTheColourTableOnTheGte) {
    const std::vector<uint32_t> cols = {0x2C64C8FF, 0x00000000, 0xFF808080, 0x3A0110FE, 0x00FFFFFF};
    const struct {
        const char* what;
        int32_t factor;
        Light light;
    } cases[] = {
        {"factor times the light column", 4096, {{0, 0, 0}, {4096, 2048, 1024}}},
        {"factor 0: the back colour alone", 0, {{4096, 2048, 8192}, {4096, 4096, 4096}}},
        {"both, saturating", 6144, {{1024, 0, 2048}, {4096, -4096, 2048}}},
        {"negative sum clamps to 0", 4096, {{0, 100, 0}, {-4096, -8, 0}}},
        {"half factor", 2048, {{512, 512, 512}, {4096, 3000, 1}}},
    };
    model(1, cols, static_cast<uint32_t>(cols.size()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        draws.clear();
        const uint64_t commands = h.counters().gte_commands;
        load_light(h, c.light);
        draw(1, static_cast<uint32_t>(c.factor));
        ASSERT_EQ(draws.size(), 1u);
        ASSERT_EQ(draws[0].table.size(), cols.size());
        for (size_t i = 0; i < cols.size(); ++i)
            EXPECT_EQ(draws[0].table[i], tinted(cols[i], c.factor, c.light)) << i;
        EXPECT_EQ(h.counters().gte_commands - commands, cols.size());
        EXPECT_EQ(draws[0].fields, (std::array<uint32_t, 3>{0, 0, 0}));
    }
}

// The colour count bounds the table to 241 words, so that it ends below 0x1F8003C4 and the
// fields cleared for the scene drawer stay cleared; no colour means no GTE work.
TEST_F(ObjectDraw, ColourTableStaysBelowTheClearedFields) {
    std::vector<uint32_t> cols(300);
    for (uint32_t i = 0; i < cols.size(); ++i) cols[i] = 0x01000000u * (i & 0x7F) + 0x00404040u + i;
    const Light light{{0, 0, 0}, {4096, 4096, 4096}};
    load_light(h, light);
    const struct {
        uint32_t count;
        uint32_t tinted;
    } cases[] = {{0, 0}, {1, 1}, {240, 240}, {241, 241}, {242, 241}, {300, 241}, {0xFFFF, 241}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        h.clear_records();
        draws.clear();
        h.fill(sp_colour_table, 0x3C4, 0xAA);
        model(3, cols, c.count);
        const uint64_t commands = h.counters().gte_commands;
        EXPECT_EQ(draw(3, 4096), 0x4321u);
        EXPECT_EQ(h.call_sequence().size(), 6u);
        const auto table = h.writes_in(sp_colour_table, sp_half_3c4);
        ASSERT_EQ(table.size(), c.tinted);
        for (uint32_t i = 0; i < c.tinted; ++i) {
            EXPECT_EQ(table[i].addr, sp_colour_table + 4 * i);
            EXPECT_EQ(table[i].value, tinted(cols[i], 4096, light));
        }
        EXPECT_EQ(h.counters().gte_commands - commands, c.tinted);
        // Past the table only the three clears, made before anything else.
        const auto rest = h.writes_in(sp_half_3c4, kScratchBase + kScratchSize);
        ASSERT_EQ(rest.size(), 3u);
        EXPECT_LT(rest.back().seq, h.calls().front().seq);
        EXPECT_EQ(draws[0].fields, (std::array<uint32_t, 3>{0, 0, 0}));
        if (c.tinted < 241) {
            EXPECT_EQ(h.read32(sp_colour_table + 4 * c.tinted), 0xAAAAAAAAu);
        }
    }
}

TEST_F(ObjectDraw, WrappersResumeAfterEachCall) {
    const uint32_t f = kDefaultStackTop;
    const std::vector<uint32_t> all = {res_make_identity_matrix, res_rotate_matrix_by_angles, res_scale_matrix,
                                       res_mul_matrix, res_set_model_view, res_draw_scene_part};
    const uint32_t resumes[] = {0x8013A84C, 0x8013A858, 0x8013A890, 0x8013A8BC, 0x8013A8D0, 0x8013A96C};
    const Light light{{0, 0, 0}, {4096, 2048, 0}};
    load_light(h, light);
    model(1, {0x00102030, 0x00FFFFFF}, 2);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(testing::Message() << std::hex << "resume at " << resumes[i]);
        h.clear_records();
        draws.clear();
        for (uint32_t j = 0; j < 5; ++j) h.write32(f + 64 + 4 * j, 0xC0DE0000 + j);
        h.write32(f + 84, kReturnSentinel);
        h.set_reg(reg::s0, pos);
        h.set_reg(reg::s1, ang);
        h.set_reg(reg::s2, rec(1));
        h.set_reg(reg::s3, 4096);
        h.set_reg(reg::s4, part_word(1));
        h.set_reg(reg::v0, 0x9999);
        const uint32_t v0 = h.call(resumes[i]);
        EXPECT_EQ(h.entries().front(), resumes[i]);
        EXPECT_EQ(h.call_sequence(), std::vector<uint32_t>(all.begin() + static_cast<std::ptrdiff_t>(i + 1), all.end()));
        EXPECT_EQ(v0, i == 5 ? 0x9999u : 0x4321u);
        if (i < 5) {
            ASSERT_EQ(draws.size(), 1u);
            EXPECT_EQ(draws[0].table, (std::vector<uint32_t>{tinted(0x00102030, 4096, light), tinted(0x00FFFFFF, 4096, light)}));
            EXPECT_EQ(h.calls_to(res_draw_scene_part)[0].a[1], part_word(1));
        }
        for (uint32_t j = 0; j < 5; ++j) EXPECT_EQ(h.reg(reg::s0 + j), 0xC0DE0000 + j);
        EXPECT_EQ(h.reg(reg::sp), f + 88);
    }
}

// ---- backdrop and carousel ----

// A call with the arguments that matter (a0.. in order); pc 0: no call at all.
struct Expect {
    uint32_t pc = 0;
    std::vector<uint32_t> args = {};
};

struct Obj {
    std::array<int16_t, 3> pos, ang;
    uint32_t record, factor;
};

class Backdrop : public Layer3D {
protected:
    static constexpr uint32_t frame = kDefaultStackTop - 112;
    static constexpr uint32_t bm = frame + 32;   // the backdrop matrix

    // With the object draw stood in for (recorded with what its arguments point at).
    void stand_in_objects() {
        h.stand_in(object_draw, [this](Host& host) {
            objs.push_back({read_s16x3(host, host.arg(0)), read_s16x3(host, host.arg(1)), host.arg(2), host.arg(3)});
            host.ret(0);
        }, "object draw");
    }

    psxhost::Recorded<CallRecord> own_calls() const {
        psxhost::Recorded<CallRecord> out{"the backdrop's calls"};
        for (const CallRecord& c : h.calls())
            if (c.ra > backdrop && c.ra < backdrop_end) out.push_back(c);
        return out;
    }

    void run() {
        h.clear_records();
        objs.clear();
        draws.clear();
        EXPECT_EQ(h.call(backdrop), 0u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }

    psxhost::Recorded<Obj> objs{"the objects drawn"};
};

// The whole frame in carousel mode, ring settled on item 1.
TEST_F(Backdrop, CarouselFrameCallsInOrder) {
    stand_in_objects();
    for (unsigned r = reg::s0; r <= reg::s6; ++r) h.set_reg(r, 0x5EED0000 + r);
    run();
    const auto calls = own_calls();
    const std::vector<uint32_t> seq = {
        look_at, res_set_projection_distance, res_make_identity_matrix, res_rotate_matrix_x, res_rotate_matrix_y,
        res_rotate_matrix_z, res_set_model_view, res_draw_backdrop,
        res_sin, res_cos, res_cos, object_draw, res_sin, res_cos, res_cos, object_draw, res_sin, res_cos, res_cos,
        object_draw, res_approach_value};
    ASSERT_EQ(calls.size(), seq.size());
    for (size_t i = 0; i < seq.size(); ++i) EXPECT_EQ(calls[i].pc, seq[i]) << i;
    // The look-at from (0, 0, 0) to (0, 0, 2624), kept in the frame.
    EXPECT_EQ(calls[0].a[0], frame + 16);
    EXPECT_EQ(calls[0].a[1], frame + 24);
    EXPECT_EQ(read_s16x3(h, frame + 16), (std::array<int16_t, 3>{0, 0, 0}));
    EXPECT_EQ(read_s16x3(h, frame + 24), (std::array<int16_t, 3>{0, 0, 2624}));
    EXPECT_EQ(read_matrix(h, gv_view_matrix), kIdentity);
    EXPECT_EQ(calls[1].a[0], 164u);
    EXPECT_EQ(calls[2].a[0], bm);
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(calls[i].a[0], 0u);
        EXPECT_EQ(calls[i].a[1], bm);
    }
    EXPECT_EQ(calls[6].a[0], rec(0));
    EXPECT_EQ(calls[6].a[1], bm);
    EXPECT_EQ(calls[6].a[2], gv_model_view);
    EXPECT_EQ(calls[7].a[0], gv_ot0_last);
    EXPECT_EQ(calls[7].a[1], gv_model_view);
    EXPECT_EQ(calls[7].a[2], rec(0));
    // Items 0, 1, 2 at ring angles -512, 0, 512, each asked once of sin and twice of cos.
    const uint32_t angles[3] = {static_cast<uint32_t>(-512), 0, 512};
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(calls[8 + 4 * k + j].a[0], angles[k]) << k;
    const std::vector<std::array<int16_t, 3>> positions = {{-1448, 524, 2352}, {0, 824, 1752}, {1448, 524, 2352}};
    ASSERT_EQ(objs.size(), 3u);
    for (uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(objs[k].pos, positions[k]) << k;
        EXPECT_EQ(objs[k].ang, (std::array<int16_t, 3>{128, -8, 0}));
        EXPECT_EQ(objs[k].record, rec(k + 1));
        EXPECT_EQ(objs[k].factor, 4096u);
    }
    EXPECT_EQ(calls[20].a[0], 16u);
    EXPECT_EQ(calls[20].a[1], 16u);
    EXPECT_EQ(calls[20].a[2], 32u);
    EXPECT_EQ(static_cast<int32_t>(h.read32(fe_carousel_angle)), -512);
    EXPECT_EQ(h.read32(fe_backdrop_angle), 16u);
    for (unsigned r = reg::s0; r <= reg::s6; ++r) EXPECT_EQ(h.reg(r), 0x5EED0000 + r);
}

// The backdrop turns by angle / 8 (toward zero) about x, y and z, into the last entry of the
// current buffer's table; then the speed eases and is added to the angle.
TEST_F(Backdrop, BackdropTurnsAndSpins) {
    stand_in_objects();
    h.write16(game_mode, 5);
    const struct {
        int32_t angle;
        int32_t a;
        uint32_t buf;
        int32_t speed;
    } cases[] = {
        {0, 0, 0, 16}, {16, 2, 1, 16}, {-9, -1, 0, 20}, {-8, -1, 1, 0}, {-7, 0, 0, -3}, {-16, -2, 0, 16},
        {0x7FFFFFF8, 0x0FFFFFFF, 1, 16}, {INT32_MIN, -0x10000000, 0, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        h.write32(fe_backdrop_angle, static_cast<uint32_t>(c.angle));
        h.write32(fe_backdrop_speed, 7);
        h.write32(buf_index, c.buf);
        approach = c.speed;
        run();
        for (uint32_t pc : {res_rotate_matrix_x, res_rotate_matrix_y, res_rotate_matrix_z}) {
            ASSERT_EQ(h.calls_to(pc).size(), 1u);
            EXPECT_EQ(static_cast<int32_t>(h.calls_to(pc)[0].a[0]), c.a);
        }
        EXPECT_EQ(h.calls_to(res_draw_backdrop)[0].a[0], gv_ot0_last + frame_buf_rec::size * c.buf);
        EXPECT_EQ(h.calls_to(res_approach_value)[0].a[0], 7u);
        EXPECT_EQ(static_cast<int32_t>(h.read32(fe_backdrop_speed)), c.speed);
        EXPECT_EQ(h.read32(fe_backdrop_angle), static_cast<uint32_t>(c.angle) + static_cast<uint32_t>(c.speed));
    }
}

// Outside mode 21 only the backdrop: no ring step and no objects.
TEST_F(Backdrop, OtherModesDrawOnlyTheBackdrop) {
    stand_in_objects();
    for (uint32_t mode : {0u, 20u, 22u, 35u, 0x8015u}) {
        SCOPED_TRACE(mode);
        h.write16(game_mode, mode);
        h.write32(fe_carousel_angle, 100);
        run();
        EXPECT_TRUE(h.calls_to(res_sin).empty());
        EXPECT_TRUE(h.calls_to(res_cos).empty());
        EXPECT_TRUE(objs.empty());
        EXPECT_EQ(h.calls_to(res_draw_backdrop).size(), 1u);
        EXPECT_EQ(h.read32(fe_carousel_angle), 100u);
        EXPECT_EQ(h.calls_to(res_approach_value).size(), 1u);
    }
}

// The ring moves 128 a frame toward -512 x index and snaps onto it within 128.
TEST_F(Backdrop, RingAngleSteps) {
    stand_in_objects();
    const struct {
        int32_t angle;
        int16_t index;
        int32_t next;
    } cases[] = {
        {-512, 1, -512}, {-412, 1, -512}, {-384, 1, -512}, {-383, 1, -511}, {-312, 1, -440}, {-640, 1, -512},
        {-641, 1, -513}, {-712, 1, -584}, {0, 0, 0}, {0, 2, -128}, {-1224, 2, -1096}, {-1152, 2, -1024},
        {-1153, 2, -1025}, {-895, 2, -1023}, {100000, 0, 99872}, {-1155, 2, -1027},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " toward item " << c.index);
        h.write32(fe_carousel_angle, static_cast<uint32_t>(c.angle));
        h.write16(fe_menu_index, static_cast<uint16_t>(c.index));
        run();
        EXPECT_EQ(static_cast<int32_t>(h.read32(fe_carousel_angle)), c.next);
        // The objects stand at the new ring angle.
        const auto sins = h.calls_to(res_sin);
        ASSERT_EQ(sins.size(), 3u);
        for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(static_cast<int32_t>(sins[k].a[0]), c.next + 512 * static_cast<int32_t>(k));
    }
    // From item 1 to item 2 in four frames.
    h.write32(fe_carousel_angle, static_cast<uint32_t>(-512));
    h.write16(fe_menu_index, 2);
    for (int32_t want : {-640, -768, -896, -1024, -1024}) {
        run();
        EXPECT_EQ(static_cast<int32_t>(h.read32(fe_carousel_angle)), want);
    }
}

// Positions from sin and cos with arithmetic shifts (odd negative values round down), and
// the y angle from the low half of the frame counter.
TEST_F(Backdrop, ObjectPositionsAndAngles) {
    stand_in_objects();
    h.write16(fe_menu_index, 2);
    h.write32(fe_carousel_angle, static_cast<uint32_t>(-1155));   // steps to -1027
    const struct {
        uint32_t frames;
        int16_t y_angle;
    } cases[] = {{1, -8}, {0, 0}, {512, -4096}, {0x00010001, -8}, {0x12345, -6696}, {0xFFFFFFFF, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        h.write32(frame_count, c.frames);
        h.write32(fe_carousel_angle, static_cast<uint32_t>(-1155));
        run();
        // a = -1027, -515, -3: sin -4096, -2910, -19; cos -19, 2883, 4096.
        const std::vector<std::array<int16_t, 3>> positions = {{-2048, -205, 3810}, {-1455, 520, 2359}, {-10, 824, 1752}};
        ASSERT_EQ(objs.size(), 3u);
        for (uint32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(objs[k].pos, positions[k]) << k;
            EXPECT_EQ(objs[k].ang, (std::array<int16_t, 3>{128, c.y_angle, 0})) << k;
        }
    }
}

// Item 0 is drawn only while it is offered; its sin and cos are still asked.
TEST_F(Backdrop, ItemZeroOnlyWhileOffered) {
    stand_in_objects();
    for (uint16_t enabled : {0, 1, 0xFFFF, 0x100}) {
        SCOPED_TRACE(enabled);
        h.write16(fe_item0_enabled, enabled);
        run();
        EXPECT_EQ(h.calls_to(res_sin).size(), 3u);
        EXPECT_EQ(h.calls_to(res_cos).size(), 6u);
        std::vector<uint32_t> recs;
        for (const Obj& o : objs) recs.push_back(o.record);
        EXPECT_EQ(recs, enabled == 0 ? (std::vector<uint32_t>{rec(2), rec(3)}) : (std::vector<uint32_t>{rec(1), rec(2), rec(3)}));
    }
}

// The whole layer with the real look-at and object draw: the camera reaches the view matrix
// through the host's GTE, and each carousel object is tinted on the GTE and drawn into the
// current buffer's table.
TEST_F(Backdrop, CarouselObjectsWithRealGteResults) {
    const Matrix camera = {4096, 0, 0, 0, 3547, -2048, 0, 2048, 3547};   // 30 degrees about x
    write_matrix(h, gv_camera_matrix, camera);
    const Light light{{256, 512, 1024}, {4096, 2048, -1024}};
    load_light(h, light);
    const std::vector<uint32_t> cols[4] = {{}, {0x2C80FF10, 0x00010203}, {0x00FFFFFF}, {0x11223344, 0x55667788, 0x99AABBCC}};
    for (uint32_t k = 1; k < 4; ++k) model(k, cols[k], static_cast<uint32_t>(cols[k].size()));
    h.write32(buf_index, 1);
    run();
    EXPECT_EQ(read_matrix(h, gv_view_matrix), camera);
    const auto parts = h.calls_to(res_draw_scene_part);
    ASSERT_EQ(parts.size(), 3u);
    ASSERT_EQ(draws.size(), 3u);
    for (uint32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(parts[k].a[0], ot_of(1));
        EXPECT_EQ(parts[k].a[1], part_word(k + 1));
        EXPECT_EQ(parts[k].a[2], gv_model_view);
        const auto& src = cols[k + 1];
        ASSERT_EQ(draws[k].table.size(), src.size());
        for (size_t i = 0; i < src.size(); ++i) EXPECT_EQ(draws[k].table[i], tinted(src[i], 4096, light)) << i;
        EXPECT_EQ(draws[k].fields, (std::array<uint32_t, 3>{0, 0, 0}));
    }
    // Each object's matrix goes to res_set_model_view with its record; the one of item 1
    // (ring angle 0) ends with its position as translation.
    const auto smv = h.calls_to(res_set_model_view);
    ASSERT_EQ(smv.size(), 4u);
    for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(smv[k].a[0], rec(k));
    EXPECT_EQ(h.counters().gte_commands, 6u);   // one colour command per colour
}

TEST_F(Backdrop, WrappersResumeAfterEachCall) {
    stand_in_objects();
    const uint32_t f = kDefaultStackTop;
    const struct {
        uint32_t entry;
        uint32_t v0;
        uint32_t s0;            // item k
        Expect next;
    } cases[] = {
        {0x80139AB4, 0, 0, {res_set_projection_distance, {164}}},
        {0x80139ABC, 0, 0, {res_make_identity_matrix, {f + 32}}},
        {0x80139AC4, 0, 0, {res_rotate_matrix_x, {0xFFFFFFFF, f + 32}}},
        {0x80139AE8, 0, 0, {res_rotate_matrix_y, {0xFFFFFFFF, f + 32}}},
        {0x80139B08, 0, 0, {res_rotate_matrix_z, {0xFFFFFFFF, f + 32}}},
        {0x80139B28, 0, 0, {res_set_model_view, {rec(0), f + 32, gv_model_view}}},
        {0x80139B44, 0, 0, {res_draw_backdrop, {gv_ot0_last, gv_model_view, rec(0)}}},
        {0x80139B78, 0, 0, {res_sin, {128}}},   // the ring steps from 256 toward -512
        {0x80139C04, 200, 1, {res_cos, {0x300}}},
        {0x80139C18, 800, 1, {res_cos, {0x300}}},
        {0x80139C30, 1000, 1, {object_draw, {f + 64, f + 72, rec(2), 4096}}},
        {0x80139C88, 0, 1, {res_sin, {0x300 - 512 + 1024}}},
        {0x80139C88, 0, 2, {res_approach_value, {16, 16, 32}}},
        {0x80139CAC, 24, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "resume at " << c.entry);
        h.clear_records();
        objs.clear();
        h.write32(fe_backdrop_angle, static_cast<uint32_t>(-9));
        h.write32(fe_backdrop_speed, 16);
        for (uint32_t j = 0; j < 7; ++j) h.write32(f + 80 + 4 * j, 0xC0DE0000 + j);
        h.write32(f + 108, kReturnSentinel);
        h.set_reg(reg::v0, c.v0);
        h.set_reg(reg::s0, c.s0);
        h.set_reg(reg::s1, 0x300);                         // a of item 1
        h.set_reg(reg::s2, 0x80140000);
        h.set_reg(reg::s3, rec(c.s0 + 1));
        h.set_reg(reg::s4, gv_model_view);
        h.set_reg(reg::s5, 512 * c.s0);
        h.set_reg(reg::s6, f + 64);
        h.write32(fe_carousel_angle, 0x300 - 512);         // ring angle, so item 1 is at 0x300
        h.write16(f + 64, 11);                              // a position left by earlier steps
        h.write16(f + 66, 22);
        h.write16(f + 68, 33);
        EXPECT_EQ(h.call(c.entry), 0u);
        EXPECT_EQ(h.entries().front(), c.entry);
        psxhost::Recorded<CallRecord> calls{"the backdrop's calls"};
        for (const CallRecord& r : h.calls())
            if (r.ra > backdrop && r.ra < backdrop_end) calls.push_back(r);
        if (c.next.pc == 0) {
            EXPECT_TRUE(calls.empty());
        } else {
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls[0].pc, c.next.pc);
            for (size_t a = 0; a < c.next.args.size(); ++a) EXPECT_EQ(calls[0].a[a], c.next.args[a]) << a;
        }
        // Positions finished from the resumed results: sin 200 -> x 100, cos 800 -> y 0,
        // cos 1000 -> z 3300.
        if (c.entry == 0x80139C04) {
            EXPECT_EQ(objs.front().pos[0], 100);
        }
        if (c.entry == 0x80139C18) {
            EXPECT_EQ(objs.front().pos[0], 11);
            EXPECT_EQ(objs.front().pos[1], 0);
        }
        if (c.entry == 0x80139C30) {
            EXPECT_EQ(objs.front().pos, (std::array<int16_t, 3>{11, 22, 3300}));
        }
        if (c.entry == 0x80139CAC) {
            EXPECT_EQ(h.read32(fe_backdrop_speed), 24u);
            EXPECT_EQ(h.read32(fe_backdrop_angle), static_cast<uint32_t>(-9 + 24));
        }
        for (uint32_t j = 0; j < 7; ++j) EXPECT_EQ(h.reg(reg::s0 + j), 0xC0DE0000 + j);
        EXPECT_EQ(h.reg(reg::sp), f + 112);
    }
}

}  // namespace
