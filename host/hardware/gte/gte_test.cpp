// GTE commands and register access, checked against values worked out by hand from the
// engine's fixed-point formulas.
#include "gte.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

namespace gte = psxhost::gte;
namespace flag = psxhost::gte::flag;

namespace {

uint32_t xy(int32_t x, int32_t y) { return (uint32_t(x) & 0xFFFF) | (uint32_t(y) << 16); }
uint32_t s(int32_t v) { return static_cast<uint32_t>(v); }

// Data and control register numbers used below.
enum : unsigned {
    VXY0 = 0, VZ0 = 1, VXY1 = 2, VZ1 = 3, VXY2 = 4, VZ2 = 5, RGBC = 6, OTZ = 7, IR0 = 8, IR1 = 9,
    IR2 = 10, IR3 = 11, SXY0 = 12, SXY1 = 13, SXY2 = 14, SXYP = 15, SZ0 = 16, SZ1 = 17, SZ2 = 18,
    SZ3 = 19, RGB0 = 20, RGB1 = 21, RGB2 = 22, MAC0 = 24, MAC1 = 25, MAC2 = 26, MAC3 = 27,
    IRGB = 28, ORGB = 29, LZCS = 30, LZCR = 31,
};
enum : unsigned {
    C_RT = 0, C_RT33 = 4, C_TR = 5, C_LLM = 8, C_L33 = 12, C_BK = 13, C_LCM = 16, C_LB3 = 20,
    C_FC = 21, C_OFX = 24, C_OFY = 25, C_H = 26, C_DQA = 27, C_DQB = 28, C_ZSF3 = 29, C_ZSF4 = 30,
    C_FLAG = 31,
};

// Cases print as their name in test listings.
template <class T>
    requires requires(const T& t) { t.name; }
void PrintTo(const T& c, std::ostream* os) {
    *os << c.name;
}

// MVMVA command word from its fields.
constexpr uint32_t mvmva(unsigned sf, unsigned mx, unsigned v, unsigned cv, unsigned lm) {
    return 0x12 | (sf << 19) | (mx << 17) | (v << 15) | (cv << 13) | (lm << 10);
}

class Gte : public ::testing::Test {
protected:
    uint32_t data[32]{};
    uint32_t ctrl[32]{};

    void matrix(unsigned base, const std::array<int32_t, 9>& m) {
        for (unsigned k = 0; k < 9; k += 2)
            ctrl[base + k / 2] = (k == 8) ? s(m[8]) : xy(m[k], m[k + 1]);
    }
    void vec(unsigned base, int32_t a, int32_t b, int32_t c) {
        ctrl[base] = s(a);
        ctrl[base + 1] = s(b);
        ctrl[base + 2] = s(c);
    }
    void vertex(unsigned n, int32_t x, int32_t y, int32_t z) {
        data[2 * n] = xy(x, y);
        data[2 * n + 1] = s(z);
    }
    void ir(int32_t a, int32_t b, int32_t c) {
        data[IR1] = s(a);
        data[IR2] = s(b);
        data[IR3] = s(c);
    }
    void run(uint32_t command) { gte::execute(data, ctrl, command); }
    int32_t rd(unsigned reg) { return static_cast<int32_t>(gte::read_data(data, ctrl, reg)); }
    void expect_mac_ir(std::array<int32_t, 3> mac, std::array<int32_t, 3> irv) {
        for (unsigned i = 0; i < 3; ++i) {
            EXPECT_EQ(int32_t(data[MAC1 + i]), mac[i]) << "MAC" << i + 1;
            EXPECT_EQ(rd(IR1 + i), irv[i]) << "IR" << i + 1;
        }
    }
};

// ---------------------------------------------------------------------------------------
// Perspective transformation of one vertex. The rotation is the identity, so
// MAC = TR + V (sf = 1); DQA = 1 and DQB = 0 make MAC0 the quotient H / SZ3 itself.

struct RtpCase {
    const char* name;
    uint32_t command;
    int32_t vx, vy, vz, trz;
    uint32_t h;
    int32_t ofx, ofy, dqa, dqb;
    // expected
    int32_t sx, sy;
    uint32_t sz3;
    int32_t mac0, ir0, ir1, ir2, ir3;
    uint32_t flags;
};

const RtpCase rtp_cases[] = {
    {"in_range", 0x180001, 100, -50, 0x200, 0, 0x200, 160 << 16, 120 << 16, 0x10, 0,
     260, 70, 0x200, 0x100000, 0x100, 100, -50, 0x200, 0},
    {"sx_sy_saturate_ir0_saturates", 0x180001, 0x800, -0x900, 0x100, 0, 0x100, 160 << 16, 120 << 16, 0, 0x2000000,
     0x3FF, -0x400, 0x100, 0x2000000, 0x1000, 0x800, -0x900, 0x100,
     flag::sx | flag::sy | flag::ir0 | flag::error},
    {"ir0_below_zero", 0x180001, 0, 0, 0x100, 0, 0x100, 0, 0, -1, 0,
     0, 0, 0x100, -0x10000, 0, 0, 0, 0x100, flag::ir0},
    {"divide_overflow", 0x180001, 0x10, 0x20, 0x80, 0, 0x100, 0, 0, 1, 0,
     0x1F, 0x3F, 0x80, 0x1FFFF, 0x1F, 0x10, 0x20, 0x80, flag::divide | flag::error},
    {"divide_just_below_overflow", 0x180001, 0, 0, 0x80, 0, 0xFF, 0, 0, 1, 0,
     0, 0, 0x80, 0x1FE00, 0x1F, 0, 0, 0x80, 0},
    {"negative_z_clamps_sz3_and_overflows", 0x180001, 0, 0, -5, 0, 0x100, 0, 0, 1, 0,
     0, 0, 0, 0x1FFFF, 0x1F, 0, 0, -5, flag::sz_otz | flag::divide | flag::error},
    {"reciprocal_rounds_one_third", 0x180001, 0, 0, 3, 0, 1, 0, 0, 1, 0,
     0, 0, 3, 0x5555, 5, 0, 0, 3, 0},
    {"reciprocal_from_table_middle", 0x180001, 0, 0, 0, 0xC000, 0x6000, 0, 0, 1, 0,
     0, 0, 0xC000, 0x8000, 8, 0, 0, 0x7FFF, flag::ir(2)},
    {"h_is_unsigned", 0x180001, 0, 0, 0, 0x8000, 0x8000, 0, 0, 1, 0,
     0, 0, 0x8000, 0x10000, 0x10, 0, 0, 0x7FFF, flag::ir(2)},
    // sf = 0: IR3 saturates from MAC3 but its flag looks at MAC3 >> 12, which fits.
    {"ir3_flag_quirk_sf0", 0x000001, 0, 0, 0x7000, 0, 0x7000, 0, 0, 1, 0,
     0, 0, 0x7000, 0x10000, 0x10, 0, 0, 0x7FFF, 0},
    // The depth sum overflows 44 bits and wraps negative: SZ3 clamps to 0.
    {"z_sum_wraps_at_44_bits", 0x180001, 0, 0, 0x7FFF, 0x7FFFFFFF, 0x100, 0, 0, 1, 0,
     0, 0, 0, 0x1FFFF, 0x1F, 0, 0, -0x8000,
     flag::mac_pos(2) | flag::ir(2) | flag::sz_otz | flag::divide | flag::error},
    {"lm_clamps_ir1_at_zero", 0x180401, -100, 0, 0x100, 0, 0x100, 160 << 16, 0, 0, 0,
     160, 0, 0x100, 0, 0, 0, 0, 0x100, flag::ir(0) | flag::error},
};

class Rtp : public Gte, public ::testing::WithParamInterface<RtpCase> {};

TEST_P(Rtp, ProjectsOneVertex) {
    const RtpCase& c = GetParam();
    matrix(C_RT, {0x1000, 0, 0, 0, 0x1000, 0, 0, 0, 0x1000});
    vec(C_TR, 0, 0, c.trz);
    vertex(0, c.vx, c.vy, c.vz);
    gte::write_ctrl(data, ctrl, C_H, c.h);
    ctrl[C_OFX] = s(c.ofx);
    ctrl[C_OFY] = s(c.ofy);
    gte::write_ctrl(data, ctrl, C_DQA, s(c.dqa));
    ctrl[C_DQB] = s(c.dqb);
    data[SXY1] = 0x11112222;
    data[SXY2] = 0x33334444;
    data[SZ3] = 0x55;

    run(c.command);

    EXPECT_EQ(data[SXY2], xy(c.sx, c.sy));
    EXPECT_EQ(data[SXY1], 0x33334444u);
    EXPECT_EQ(data[SXY0], 0x11112222u);
    EXPECT_EQ(data[SZ3], c.sz3);
    EXPECT_EQ(data[SZ2], 0x55u);
    EXPECT_EQ(int32_t(data[MAC0]), c.mac0);
    EXPECT_EQ(rd(IR0), c.ir0);
    EXPECT_EQ(rd(IR1), c.ir1);
    EXPECT_EQ(rd(IR2), c.ir2);
    EXPECT_EQ(rd(IR3), c.ir3);
    EXPECT_EQ(ctrl[C_FLAG], c.flags);
}

INSTANTIATE_TEST_SUITE_P(Cases, Rtp, ::testing::ValuesIn(rtp_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Three vertices: both FIFOs take them in order, depth cueing only for the last one.
TEST_F(Gte, RtptPushesThreeVerticesInOrder) {
    matrix(C_RT, {0x1000, 0, 0, 0, 0x1000, 0, 0, 0, 0x1000});
    vertex(0, 1, 2, 0x100);     // H / SZ = 1
    vertex(1, 0x30, 0x40, 0x200); // 1/2
    vertex(2, 0x300, -0x180, 0x180); // 2/3 -> 0xAAAB
    gte::write_ctrl(data, ctrl, C_H, 0x100);
    gte::write_ctrl(data, ctrl, C_DQA, 1);
    // For the first vertex this would push IR0 past 0x1000; for the last it lands on it.
    ctrl[C_DQB] = 0x1000000 - 0xAAAB;
    data[SZ3] = 0x77;
    data[SXY2] = 0x00090008;

    run(0x280030);

    EXPECT_EQ(data[SXY0], xy(1, 2));
    EXPECT_EQ(data[SXY1], xy(0x18, 0x20));
    EXPECT_EQ(data[SXY2], xy(0x200, -257));
    EXPECT_EQ(data[SZ0], 0x77u);
    EXPECT_EQ(data[SZ1], 0x100u);
    EXPECT_EQ(data[SZ2], 0x200u);
    EXPECT_EQ(data[SZ3], 0x180u);
    EXPECT_EQ(data[MAC0], 0x1000000u);
    EXPECT_EQ(rd(IR0), 0x1000);
    expect_mac_ir({0x300, -0x180, 0x180}, {0x300, -0x180, 0x180});
    EXPECT_EQ(ctrl[C_FLAG], 0u);
}

// ---------------------------------------------------------------------------------------

struct NclipCase {
    const char* name;
    uint32_t sxy0, sxy1, sxy2;
    uint32_t mac0, flags;
};

const NclipCase nclip_cases[] = {
    {"counter_clockwise_positive", xy(0, 0), xy(10, 0), xy(0, 10), 100, 0},
    {"clockwise_negative", xy(0, 0), xy(0, 10), xy(10, 0), s(-100), 0},
    {"collinear_zero", xy(-5, -5), xy(0, 0), xy(7, 7), 0, 0},
    {"mac0_overflow", xy(-0x8000, -0x8000), xy(0x7FFF, -0x8000), xy(-0x8000, 0x7FFF), 0xFFFE0001,
     flag::mac0_pos | flag::error},
};

class Nclip : public Gte, public ::testing::WithParamInterface<NclipCase> {};

TEST_P(Nclip, GivesTheWindingSign) {
    const NclipCase& c = GetParam();
    data[SXY0] = c.sxy0;
    data[SXY1] = c.sxy1;
    data[SXY2] = c.sxy2;
    run(0x1400006);
    EXPECT_EQ(data[MAC0], c.mac0);
    EXPECT_EQ(ctrl[C_FLAG], c.flags);
}

INSTANTIATE_TEST_SUITE_P(Cases, Nclip, ::testing::ValuesIn(nclip_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------

struct AvszCase {
    const char* name;
    uint32_t command;
    int32_t zsf3, zsf4;
    uint32_t sz[4];
    uint32_t mac0, otz, flags;
};

const AvszCase avsz_cases[] = {
    {"avsz3_ignores_sz0", 0x158002D, 0x155, 0, {0xFFFF, 100, 200, 300}, 204600, 49, 0},
    {"avsz4_averages_four", 0x168002E, 0, 0x100, {100, 200, 300, 400}, 256000, 62, 0},
    {"avsz3_negative_scale_clamps_otz", 0x158002D, -1, 0, {0, 100, 200, 300}, s(-600), 0,
     flag::sz_otz | flag::error},
    {"avsz4_mac0_and_otz_overflow", 0x168002E, 0, 0x7FFF, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 0xFFFA0004,
     0xFFFF, flag::mac0_pos | flag::sz_otz | flag::error},
};

class Avsz : public Gte, public ::testing::WithParamInterface<AvszCase> {};

TEST_P(Avsz, ScalesTheSumOfDepths) {
    const AvszCase& c = GetParam();
    gte::write_ctrl(data, ctrl, C_ZSF3, s(c.zsf3));
    gte::write_ctrl(data, ctrl, C_ZSF4, s(c.zsf4));
    for (unsigned i = 0; i < 4; ++i)
        data[SZ0 + i] = c.sz[i];
    run(c.command);
    EXPECT_EQ(data[MAC0], c.mac0);
    EXPECT_EQ(rd(OTZ), int32_t(c.otz));
    EXPECT_EQ(ctrl[C_FLAG], c.flags);
}

INSTANTIATE_TEST_SUITE_P(Cases, Avsz, ::testing::ValuesIn(avsz_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// MVMVA over every selection field. Fixture:
//   RT  = [1, 0.5, 1/16; 0, 1, -1; 1/8, 0, 1]   LLM = rows (y, z, x)   LCM = diag(2, 0.5, -1)
//   TR = (1, 2, 3), BK = (0x10, 0x20, 0x30), FC = (0x7F00, -0x200, -0x8000)
//   V0 = (0x100, 0x200, 0x300), V1 = (-0x40, 0x80, 0x20), V2 = (0x7FFF, -0x8000, 1)
//   IR0 = 0x800, IR = (0x10, -0x20, 0x30), RGBC red = 0x12

struct MvmvaCase {
    const char* name;
    uint32_t command;
    std::array<int32_t, 3> mac, ir;
    uint32_t flags;
};

const MvmvaCase mvmva_cases[] = {
    {"rt_v0_tr", mvmva(1, 0, 0, 0, 0), {0x231, -254, 0x323}, {0x231, -254, 0x323}, 0},
    {"llm_v1_bk", mvmva(1, 1, 1, 1, 0), {0x90, 0x40, -0x10}, {0x90, 0x40, -0x10}, 0},
    {"llm_v2_tr_saturates_ir3", mvmva(1, 1, 2, 0, 0), {-0x7FFF, 3, 0x8002}, {-0x7FFF, 3, 0x7FFF}, flag::ir(2)},
    {"lcm_ir_lm_clamps_negatives", mvmva(1, 2, 3, 3, 1), {0x20, -0x10, -0x30}, {0x20, 0, 0},
     flag::ir(1) | flag::ir(2) | flag::error},
    {"rt_ir_unshifted_0x41E012", 0x41E012, {0x3000, -0x50000, 0x32000}, {0x3000, -0x8000, 0x7FFF},
     flag::ir(1) | flag::ir(2) | flag::error},
    {"rt_ir_0x49E012", 0x49E012, {3, -0x50, 0x32}, {3, -0x50, 0x32}, 0},
    {"rt_v0_0x486012", 0x486012, {0x230, -0x100, 0x320}, {0x230, -0x100, 0x320}, 0},
    {"bk_lcm_ir_lm_0x4DA412", 0x4DA412, {0x30, 0x10, 0}, {0x30, 0x10, 0}, 0},
    // Far colour: only the second and third products reach MAC; the first sum with FC only
    // sets the IR flag, tested without lm (FC3 + x is negative but raises nothing).
    {"far_colour_quirk", mvmva(1, 0, 0, 2, 1), {0x130, -0x100, 0x300}, {0x130, 0, 0x300},
     flag::ir(0) | flag::ir(1) | flag::error},
    // No fourth matrix: rows (-R*16, R*16, IR0), (RT13 x3), (RT22 x3).
    {"mx3_mixed_matrix", mvmva(1, 3, 0, 3, 0), {0x192, 0x60, 0x600}, {0x192, 0x60, 0x600}, 0},
};

class Mvmva : public Gte, public ::testing::WithParamInterface<MvmvaCase> {};

TEST_P(Mvmva, SelectsMatrixVectorAndTranslation) {
    const MvmvaCase& c = GetParam();
    matrix(C_RT, {0x1000, 0x800, 0x100, 0, 0x1000, -0x1000, 0x200, 0, 0x1000});
    matrix(C_LLM, {0, 0x1000, 0, 0, 0, 0x1000, 0x1000, 0, 0});
    matrix(C_LCM, {0x2000, 0, 0, 0, 0x800, 0, 0, 0, -0x1000});
    vec(C_TR, 1, 2, 3);
    vec(C_BK, 0x10, 0x20, 0x30);
    vec(C_FC, 0x7F00, -0x200, -0x8000);
    vertex(0, 0x100, 0x200, 0x300);
    vertex(1, -0x40, 0x80, 0x20);
    vertex(2, 0x7FFF, -0x8000, 1);
    data[IR0] = 0x800;
    ir(0x10, -0x20, 0x30);
    data[RGBC] = 0x12;

    run(c.command);

    expect_mac_ir(c.mac, c.ir);
    EXPECT_EQ(ctrl[C_FLAG], c.flags);
}

INSTANTIATE_TEST_SUITE_P(Cases, Mvmva, ::testing::ValuesIn(mvmva_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The 44-bit accumulator: overflow sets A1 and the sum wraps.
struct Mac44Case {
    const char* name;
    int32_t trx, m11, vx, m12, vy;
    uint32_t mac1;
    int32_t ir1;
    uint32_t flags;
};

const Mac44Case mac44_cases[] = {
    {"positive_overflow_wraps_negative", 0x7FFFFFFF, 0x7FFF, 0x7FFF, 0, 0, 0x8003FFEF, -0x8000,
     flag::mac_pos(0) | flag::ir(0) | flag::error},
    {"negative_overflow_wraps_positive", INT32_MIN, 1, -1, 0, 0, 0x7FFFFFFF, 0x7FFF,
     flag::mac_neg(0) | flag::ir(0) | flag::error},
    // The wrapped negative sum plus a negative product overflows the other way.
    {"wrapped_sum_overflows_again", 0x7FFFFFFF, 0x7FFF, 0x7FFF, 0x7FFF, -0x8000, 0x7FFFFFF7, 0x7FFF,
     flag::mac_pos(0) | flag::mac_neg(0) | flag::ir(0) | flag::error},
};

class Mac44 : public Gte, public ::testing::WithParamInterface<Mac44Case> {};

TEST_P(Mac44, FlagsAndWraps) {
    const Mac44Case& c = GetParam();
    matrix(C_RT, {c.m11, c.m12, 0, 0, 0, 0, 0, 0, 0});
    vec(C_TR, c.trx, 0, 0);
    vertex(0, c.vx, c.vy, 0);
    run(mvmva(1, 0, 0, 0, 0));
    EXPECT_EQ(data[MAC1], c.mac1);
    EXPECT_EQ(rd(IR1), c.ir1);
    EXPECT_EQ(ctrl[C_FLAG], c.flags);
}

INSTANTIATE_TEST_SUITE_P(Cases, Mac44, ::testing::ValuesIn(mac44_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// SQR and OP (the cross product of IR with the rotation matrix's diagonal).

struct IrOpCase {
    const char* name;
    uint32_t command;
    std::array<int32_t, 3> in, mac, ir;
    uint32_t flags;
};

const IrOpCase ir_op_cases[] = {
    // B3 alone is outside the summary bit.
    {"sqr_sf0_saturates_ir3", 0xA00428, {-3, 4, 0x100}, {9, 16, 0x10000}, {9, 16, 0x7FFF}, flag::ir(2)},
    {"sqr_sf1", 0xA80428, {-3, 4, 0x100}, {0, 0, 0x10}, {0, 0, 0x10}, 0},
    {"op_sf1", 0x178000C, {0x10, 0x20, 0x40}, {0x20, -0x10, 0}, {0x20, -0x10, 0}, 0},
    {"op_sf0_saturates", 0x170000C, {0x10, 0x20, 0x40}, {0x20000, -0x10000, 0}, {0x7FFF, -0x8000, 0},
     flag::ir(0) | flag::ir(1) | flag::error},
};

class IrOp : public Gte, public ::testing::WithParamInterface<IrOpCase> {};

TEST_P(IrOp, ComputesFromIr) {
    const IrOpCase& c = GetParam();
    matrix(C_RT, {0x1000, 0x111, 0x222, 0x333, 0x2000, 0x444, 0x555, 0x666, 0x3000});
    ir(c.in[0], c.in[1], c.in[2]);
    run(c.command);
    expect_mac_ir(c.mac, c.ir);
    EXPECT_EQ(ctrl[C_FLAG], c.flags);
}

INSTANTIATE_TEST_SUITE_P(Cases, IrOp, ::testing::ValuesIn(ir_op_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Colour commands. Fixture:
//   LLM = identity; LCM = [0.5, 0, 0; 2, 0.5, 0; 1.0625, 0, 1]
//   BK = (0x100, 0x200, 0x40), FC = (0xFF0, 0, 0x800), IR0 = 0x800 (one half)
//   RGBC = (0x80, 0x40, 0xFF, code 0x2C), V0 = (0x800, 0x400, -0x200)

struct ColourCase {
    const char* name;
    uint32_t command;
    std::array<int32_t, 3> ir_in, mac_in;
    uint32_t rgb2;
    std::array<int32_t, 3> mac, ir;
    uint32_t flags;
};

const ColourCase colour_cases[] = {
    {"cc_factor_first_column", 0x138041C, {0x1000, 0, 0}, {}, 0x2CFF8848, {0x480, 0x880, 0x112E},
     {0x480, 0x880, 0x112E}, flag::colour(2)},
    {"cc_factor_zero_back_colour_only", 0x138041C, {0, 0, 0}, {}, 0x2C030808, {0x80, 0x80, 0x3F},
     {0x80, 0x80, 0x3F}, 0},
    {"cc_lm_clamps_light", 0x138041C, {-0x1000, 0, 0}, {}, 0x2C000000, {0, 0, 0}, {0, 0, 0},
     flag::ir(0) | flag::ir(1) | flag::ir(2) | flag::error},
    {"cdp", 0x1280414, {0x1000, 0, 0}, {}, 0x2CC944A3, {0xA38, 0x440, 0xC97}, {0xA38, 0x440, 0xC97}, 0},
    {"dpcs", 0x080010, {}, {}, 0x2CBF20BF, {0xBF8, 0x200, 0xBF8}, {0xBF8, 0x200, 0xBF8}, 0},
    {"dcpl", 0x680029, {0x1000, 0x800, 0x1000}, {}, 0x2CBF10BF, {0xBF8, 0x100, 0xBF8},
     {0xBF8, 0x100, 0xBF8}, 0},
    {"intpl", 0x980011, {0x100, 0x200, -0x10}, {}, 0x2C3F1087, {0x878, 0x100, 0x3F8}, {0x878, 0x100, 0x3F8}, 0},
    {"gpf_sf0_saturates", 0x190003D, {0x10, 0x20, -3}, {}, 0x2C00FFFF, {0x8000, 0x10000, -0x1800},
     {0x7FFF, 0x7FFF, -0x1800},
     flag::ir(0) | flag::ir(1) | flag::colour(0) | flag::colour(1) | flag::colour(2) | flag::error},
    {"gpf_sf1", 0x198003D, {0x100, 0x200, -0x30}, {}, 0x2C001008, {0x80, 0x100, -0x18}, {0x80, 0x100, -0x18},
     flag::colour(2)},
    {"gpl_sf1", 0x1A8003E, {0x1000, 0x800, -0x2000}, {0x100, 0x200, 0x300}, 0x2C006090, {0x900, 0x600, -0xD00},
     {0x900, 0x600, -0xD00}, flag::colour(2)},
    {"ncs", 0xC8041E, {}, {}, 0x2C8CFF50, {0x500, 0x1400, 0x8C0}, {0x500, 0x1400, 0x8C0},
     flag::ir(2) | flag::colour(1)},
    {"nccs", 0x108041B, {}, {}, 0x2C8B5028, {0x280, 0x500, 0x8B7}, {0x280, 0x500, 0x8B7}, flag::ir(2)},
    {"ncds", 0xE80413, {}, {}, 0x2C852893, {0x938, 0x280, 0x85B}, {0x938, 0x280, 0x85B}, flag::ir(2)},
};

class Colour : public Gte, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(Colour, PushesTheColourFifo) {
    const ColourCase& c = GetParam();
    matrix(C_LLM, {0x1000, 0, 0, 0, 0x1000, 0, 0, 0, 0x1000});
    matrix(C_LCM, {0x800, 0, 0, 0x2000, 0x800, 0, 0x1100, 0, 0x1000});
    vec(C_BK, 0x100, 0x200, 0x40);
    vec(C_FC, 0xFF0, 0, 0x800);
    data[IR0] = 0x800;
    data[RGBC] = 0x2CFF4080;
    vertex(0, 0x800, 0x400, -0x200);
    ir(c.ir_in[0], c.ir_in[1], c.ir_in[2]);
    for (unsigned i = 0; i < 3; ++i)
        data[MAC1 + i] = s(c.mac_in[i]);
    data[RGB1] = 0x01010101;
    data[RGB2] = 0x02020202;

    run(c.command);

    EXPECT_EQ(data[RGB0], 0x01010101u);
    EXPECT_EQ(data[RGB1], 0x02020202u);
    EXPECT_EQ(data[RGB2], c.rgb2);
    expect_mac_ir(c.mac, c.ir);
    EXPECT_EQ(ctrl[C_FLAG], c.flags);
}

INSTANTIATE_TEST_SUITE_P(Cases, Colour, ::testing::ValuesIn(colour_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// DPCT cues the three FIFO entries oldest first; the code byte comes from RGBC.
TEST_F(Gte, DpctCuesTheWholeFifoInOrder) {
    data[IR0] = 0x800; // halfway to a black far colour: each channel halves
    data[RGBC] = 0x7E000000;
    data[RGB0] = 0x11223344;
    data[RGB1] = 0x00FE0602;
    data[RGB2] = 0x99808040;
    run(0xF8002A);
    EXPECT_EQ(data[RGB0], 0x7E111922u);
    EXPECT_EQ(data[RGB1], 0x7E7F0301u);
    EXPECT_EQ(data[RGB2], 0x7E404020u);
    EXPECT_EQ(ctrl[C_FLAG], 0u);
}

// NCT lights V0, V1, V2 in that order.
TEST_F(Gte, NctLightsThreeNormalsInOrder) {
    matrix(C_LLM, {0x1000, 0, 0, 0, 0x1000, 0, 0, 0, 0x1000});
    matrix(C_LCM, {0x1000, 0, 0, 0, 0x1000, 0, 0, 0, 0x1000});
    vertex(0, 0x100, 0, 0);
    vertex(1, 0, 0x200, 0);
    vertex(2, 0, 0, 0x300);
    run(0xD80420);
    EXPECT_EQ(data[RGB0], 0x00000010u);
    EXPECT_EQ(data[RGB1], 0x00002000u);
    EXPECT_EQ(data[RGB2], 0x00300000u);
    expect_mac_ir({0, 0, 0x300}, {0, 0, 0x300});
}

// Each command starts from a clear FLAG.
TEST_F(Gte, CommandClearsFlagFirst) {
    gte::write_ctrl(data, ctrl, C_FLAG, 0xFFFFFFFF);
    ir(1, 2, 3);
    run(0xA80428);
    EXPECT_EQ(ctrl[C_FLAG], 0u);
}

// ---------------------------------------------------------------------------------------
// Register access.

struct AccessCase {
    const char* name;
    bool control;
    unsigned reg;
    uint32_t written, stored, read;
};

const AccessCase access_cases[] = {
    {"vz0_sign_extends", false, VZ0, 0x1234FFFE, 0xFFFFFFFE, 0xFFFFFFFE},
    {"vz1_positive", false, VZ1, 0xFFFF7FFF, 0x00007FFF, 0x00007FFF},
    {"vz2_sign_extends", false, VZ2, 0x00008000, 0xFFFF8000, 0xFFFF8000},
    {"ir0_sign_extends", false, IR0, 0x0000F000, 0xFFFFF000, 0xFFFFF000},
    {"ir1_sign_extends", false, IR1, 0x00018000, 0xFFFF8000, 0xFFFF8000},
    {"ir3_positive", false, IR3, 0xABCD1234, 0x00001234, 0x00001234},
    {"otz_zero_extends", false, OTZ, 0xFFFF8000, 0x00008000, 0x00008000},
    {"sz0_zero_extends", false, SZ0, 0x1234ABCD, 0x0000ABCD, 0x0000ABCD},
    {"sz3_zero_extends", false, SZ3, 0xFFFFFFFF, 0x0000FFFF, 0x0000FFFF},
    {"vxy0_whole_word", false, VXY0, 0x8001FFFF, 0x8001FFFF, 0x8001FFFF},
    {"sxy1_whole_word", false, SXY1, 0xFC00FFFF, 0xFC00FFFF, 0xFC00FFFF},
    {"mac2_whole_word", false, MAC2, 0x80000001, 0x80000001, 0x80000001},
    {"rgb1_whole_word", false, RGB1, 0x2C102030, 0x2C102030, 0x2C102030},
    {"rt33_sign_extends", true, C_RT33, 0x0001F000, 0xFFFFF000, 0xFFFFF000},
    {"l33_sign_extends", true, C_L33, 0x12348000, 0xFFFF8000, 0xFFFF8000},
    {"lb3_sign_extends", true, C_LB3, 0xFFFF0FFF, 0x00000FFF, 0x00000FFF},
    {"h_reads_sign_extended", true, C_H, 0x0000FFFF, 0xFFFFFFFF, 0xFFFFFFFF},
    {"dqa_sign_extends", true, C_DQA, 0x00008000, 0xFFFF8000, 0xFFFF8000},
    {"zsf3_sign_extends", true, C_ZSF3, 0x0000FFFF, 0xFFFFFFFF, 0xFFFFFFFF},
    {"zsf4_positive", true, C_ZSF4, 0xFFFF0100, 0x00000100, 0x00000100},
    {"rt11_rt12_whole_word", true, C_RT, 0x8000FFFF, 0x8000FFFF, 0x8000FFFF},
    {"dqb_whole_word", true, C_DQB, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000},
    {"ofx_whole_word", true, C_OFX, 0x80000000, 0x80000000, 0x80000000},
    {"flag_keeps_writable_bits", true, C_FLAG, 0xFFFFFFFF, 0xFFFFF000, 0xFFFFF000},
    {"flag_low_bits_dropped", true, C_FLAG, 0x00000FFF, 0, 0},
    {"flag_b3_not_summarised", true, C_FLAG, 0x00400000, 0x00400000, 0x00400000},
    {"flag_c_bits_not_summarised", true, C_FLAG, 0x00380000, 0x00380000, 0x00380000},
    {"flag_h_not_summarised", true, C_FLAG, 0x00001000, 0x00001000, 0x00001000},
    {"flag_g2_summarised", true, C_FLAG, 0x00002000, 0x80002000, 0x80002000},
    {"flag_b2_summarised", true, C_FLAG, 0x00800000, 0x80800000, 0x80800000},
    {"flag_summary_not_writable", true, C_FLAG, 0x80000000, 0, 0},
};

class Access : public Gte, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(Access, StoresAndReadsBack) {
    const AccessCase& c = GetParam();
    if (c.control) {
        gte::write_ctrl(data, ctrl, c.reg, c.written);
        EXPECT_EQ(ctrl[c.reg], c.stored);
        EXPECT_EQ(gte::read_ctrl(data, ctrl, c.reg), c.read);
    } else {
        gte::write_data(data, ctrl, c.reg, c.written);
        EXPECT_EQ(data[c.reg], c.stored);
        EXPECT_EQ(gte::read_data(data, ctrl, c.reg), c.read);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Access, ::testing::ValuesIn(access_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A raw word stored straight into the array still reads with the register's extension.
TEST_F(Gte, ReadsExtendWordsStoredDirectly) {
    data[IR2] = 0x0000FFFF;
    data[SZ1] = 0xFFFF0001;
    ctrl[C_DQA] = 0x00008001;
    ctrl[C_FLAG] = 0x00004000;
    EXPECT_EQ(gte::read_data(data, ctrl, IR2), 0xFFFFFFFFu);
    EXPECT_EQ(gte::read_data(data, ctrl, SZ1), 0x00000001u);
    EXPECT_EQ(gte::read_ctrl(data, ctrl, C_DQA), 0xFFFF8001u);
    EXPECT_EQ(gte::read_ctrl(data, ctrl, C_FLAG), 0x80004000u);
}

TEST_F(Gte, SxypWritePushesTheScreenFifo) {
    data[SXY0] = 0x00010001;
    data[SXY1] = 0x00020002;
    data[SXY2] = 0x00030003;
    gte::write_data(data, ctrl, SXYP, 0xFFFC0004);
    EXPECT_EQ(data[SXY0], 0x00020002u);
    EXPECT_EQ(data[SXY1], 0x00030003u);
    EXPECT_EQ(data[SXY2], 0xFFFC0004u);
    EXPECT_EQ(gte::read_data(data, ctrl, SXYP), 0xFFFC0004u);
    // A plain SXY2 write does not push.
    gte::write_data(data, ctrl, SXY2, 0x00050005);
    EXPECT_EQ(data[SXY1], 0x00030003u);
    EXPECT_EQ(gte::read_data(data, ctrl, SXYP), 0x00050005u);
}

struct IrgbCase {
    const char* name;
    uint32_t irgb;
    int32_t ir1, ir2, ir3;
};

const IrgbCase irgb_cases[] = {
    {"all_ones", 0x7FFF, 0xF80, 0xF80, 0xF80},
    {"mixed", 0x1234, 0xA00, 0x880, 0x200},
    {"upper_bits_ignored", 0xFFFF8000, 0, 0, 0},
};

class Irgb : public Gte, public ::testing::WithParamInterface<IrgbCase> {};

TEST_P(Irgb, WriteSetsIrFromFiveBitFields) {
    const IrgbCase& c = GetParam();
    ir(-1, -1, -1);
    gte::write_data(data, ctrl, IRGB, c.irgb);
    EXPECT_EQ(rd(IR1), c.ir1);
    EXPECT_EQ(rd(IR2), c.ir2);
    EXPECT_EQ(rd(IR3), c.ir3);
    // Reading back gives the same five-bit fields.
    EXPECT_EQ(gte::read_data(data, ctrl, IRGB), c.irgb & 0x7FFF);
    EXPECT_EQ(gte::read_data(data, ctrl, ORGB), c.irgb & 0x7FFF);
}

INSTANTIATE_TEST_SUITE_P(Cases, Irgb, ::testing::ValuesIn(irgb_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Gte, OrgbSaturatesEachChannel) {
    ir(0x880, -5, 0x7FFF); // 0x11, below zero -> 0, above 0x1F -> 0x1F
    EXPECT_EQ(gte::read_data(data, ctrl, ORGB), 0x7C11u);
    EXPECT_EQ(gte::read_data(data, ctrl, IRGB), 0x7C11u);
    gte::write_data(data, ctrl, ORGB, 0); // read-only
    EXPECT_EQ(rd(IR1), 0x880);
    EXPECT_EQ(gte::read_data(data, ctrl, ORGB), 0x7C11u);
}

struct LzcCase {
    const char* name;
    uint32_t value, count;
};

const LzcCase lzc_cases[] = {
    {"zero", 0, 32}, {"minus_one", 0xFFFFFFFF, 32}, {"one", 1, 31}, {"min", 0x80000000, 1},
    {"max", 0x7FFFFFFF, 1}, {"ones_then_zeros", 0xFFFF0000, 16}, {"bit16", 0x00010000, 15},
    {"minus_two", 0xFFFFFFFE, 31},
};

class Lzc : public Gte, public ::testing::WithParamInterface<LzcCase> {};

TEST_P(Lzc, CountsLeadingSignBits) {
    const LzcCase& c = GetParam();
    gte::write_data(data, ctrl, LZCS, c.value);
    EXPECT_EQ(gte::read_data(data, ctrl, LZCS), c.value);
    EXPECT_EQ(gte::read_data(data, ctrl, LZCR), c.count);
    gte::write_data(data, ctrl, LZCR, 7); // read-only
    EXPECT_EQ(gte::read_data(data, ctrl, LZCR), c.count);
}

INSTANTIATE_TEST_SUITE_P(Cases, Lzc, ::testing::ValuesIn(lzc_cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
