// The analog stick response: the builder of the dead-zone tables (its parameters' limits, the
// scale and circle tables, the circle loop resumed through its two wrappers) and the
// conversion of a stick offset through the dead zone and the tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "services_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
using region_image::sine_entry;
using vector_image::hypot_entry;

constexpr uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }
constexpr uint32_t circle(uint32_t i) { return gv_stick_circle_table + 4 * i; }
constexpr uint32_t scale(uint32_t i) { return gv_stick_scale_table + 4 * i; }
constexpr uint32_t kAfterScale = gv_stick_scale_table + 4 * stick_scale_entries;   // the word no loop writes

// The tables as the routine's description gives them, over the fixture's sine and length
// tables (C++ division truncates toward zero, as the guest's does).
int32_t S(int32_t i) { return sine_entry(static_cast<uint32_t>(i) & 1023); }
int32_t expected_scale(int32_t i, int32_t d, int32_t r) {
    const int32_t t = (S(i) << 7) / S(i - 256);
    const int32_t a = std::abs(t);
    const int32_t p = a < 128 ? hypot_entry(static_cast<uint32_t>((a << 10) / 128)) * 128
                              : hypot_entry(static_cast<uint32_t>((128 << 10) / a)) * a;
    const int32_t len = static_cast<int16_t>(p >> 10);
    return (len * 16 * r) / (len - d);
}
int16_t expected_circle(int32_t sine, int32_t d) { return static_cast<int16_t>((sine * d) / 1024); }

struct Out {
    int16_t x, y;
    bool operator==(const Out&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Out& v) { return o << "(" << v.x << ", " << v.y << ")"; }

class ServicesStick : public ServicesHost {
protected:
    void build(uint32_t a0, uint32_t a1) { h.call(rg_stick_tables, {a0, a1}); }
    Out convert(int32_t x, int32_t y) {
        h.clear_records();
        h.call(rg_stick_response, {u(x), u(y)});
        return {s16(gv_stick_out), s16(gv_stick_out + 2)};
    }
    int32_t angle_of(int32_t x, int32_t y) { return static_cast<int32_t>(h.call(rg_vec_angle, {u(x), u(y)})); }
    // The output of the formula path from the built tables, for a direction the angle
    // routine gives.
    Out formula(int32_t x, int32_t y) {
        const uint32_t i = static_cast<uint32_t>(angle_of(x, y)) >> 2;
        const uint32_t k = (i & 128) != 0 ? 256 - (i & 255) : (i & 255);
        const int32_t w = static_cast<int32_t>(h.read32(scale(k)));
        const int32_t ex = s16(circle(i)), ey = s16(circle(i) + 2);
        return {static_cast<int16_t>((x - ex) * w / 2048), static_cast<int16_t>((y - ey) * w / 2048)};
    }
};

TEST_F(ServicesStick, ExportsTheBuilderWithItsLoopEntriesAndTheConversion) {
    const ExportedRoutine builder{rg_stick_tables, {rg_stick_tables_pass, rg_stick_tables_x}};
    expect_exports(main_module(), builder);
    expect_refusals(h, builder);
    expect_exports(main_module(), {rg_stick_response, {}});
    expect_refusals(h, {rg_stick_response, {}});
    // The body holds only the circle loop: a block of the scale loop is the plain entry's.
    expect_refused_entry(h, rg_stick_tables_x, 0x80110DC4, rg_stick_tables_pass);
}

// The radius is held at 64 at most and has no lower limit; the full-deflection value is
// held within 1..1024; only the low halves count, as signed values.
TEST_F(ServicesStick, ParametersAreHeldWithinTheirRanges) {
    struct Case {
        uint32_t a0, a1;
        int16_t d, r;
    };
    const Case cases[] = {
        {48, 64, 48, 64},       {63, 1023, 63, 1023},  {64, 1, 64, 1},     {65, 1024, 64, 1024},
        {100, 5000, 64, 1024},  {u(-5), 0, -5, 1},     {0, 2, 0, 2},       {0x10030, 0x10040, 48, 64},
        {0x8000, 40000, -32768, 1}, {0x7FFF, u(-3), 64, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a0 << ", " << c.a1);
        build(c.a0, c.a1);
        EXPECT_EQ(s16(gv_stick_dead_zone), c.d);
        EXPECT_EQ(s16(gv_stick_range), c.r);
        EXPECT_EQ(static_cast<int32_t>(h.read32(scale(0))), expected_scale(0, c.d, c.r));
        EXPECT_EQ(s16(circle(256)), expected_circle(1024, c.d)) << "the circle's radius";
    }
}

// Every entry of both tables as described, for a few parameter pairs; with (48, 64) the
// axis and diagonal scales and the circle's four axis points; the word between the tables
// is left alone.
TEST_F(ServicesStick, TablesFollowTheSineAndLengthTables) {
    struct Case {
        uint32_t a0, a1;
        int32_t d, r;
    };
    const Case cases[] = {{48, 64, 48, 64}, {64, 1024, 64, 1024}, {u(-5), 1, -5, 1}, {0, 300, 0, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << ", " << c.r);
        h.write32(kAfterScale, 0xDEADBEEF);
        build(c.a0, c.a1);
        for (int32_t i = 0; i < stick_scale_entries; ++i)
            ASSERT_EQ(static_cast<int32_t>(h.read32(scale(static_cast<uint32_t>(i)))), expected_scale(i, c.d, c.r)) << i;
        for (int32_t i = 0; i < stick_circle_entries; ++i) {
            ASSERT_EQ(s16(circle(static_cast<uint32_t>(i))), expected_circle(S(i), c.d)) << i;
            ASSERT_EQ(s16(circle(static_cast<uint32_t>(i)) + 2), expected_circle(S(i + 256), c.d)) << i;
        }
        EXPECT_EQ(h.read32(kAfterScale), 0xDEADBEEFu);
    }
    build(48, 64);
    EXPECT_EQ(h.read32(scale(0)), 1638u);     // 16 x 128 x 64 / 80
    EXPECT_EQ(h.read32(scale(128)), 1393u);   // 16 x 181 x 64 / 133
    const int16_t axis[4][2] = {{0, 48}, {48, 0}, {0, -48}, {-48, 0}};
    for (uint32_t q = 0; q < 4; ++q) {
        EXPECT_EQ(s16(circle(256 * q)), axis[q][0]) << q;
        EXPECT_EQ(s16(circle(256 * q) + 2), axis[q][1]) << q;
    }
}

// A negative product rounds toward zero: a sine entry of -1 gives 0 with radius 48 (a plain
// shift would give -1), one of -1024 gives -48.
TEST_F(ServicesStick, NegativeCirclePointsRoundTowardZero) {
    h.write16(gv_sine_table + 2 * 5, static_cast<uint16_t>(-1));
    h.write16(gv_sine_table + 2 * 6, static_cast<uint16_t>(-1024));
    h.write16(gv_sine_table + 2 * (7 + 256), static_cast<uint16_t>(-1023));
    build(48, 64);
    EXPECT_EQ(s16(circle(5)), 0);
    EXPECT_EQ(s16(circle(6)), -48);
    EXPECT_EQ(s16(circle(7) + 2), -47);
}

// The host may resume the circle loop at its head or inside a pass, with the registers the
// loop keeps; it finishes the table from there and returns.
TEST_F(ServicesStick, CircleLoopResumesThroughItsEntries) {
    const int32_t d = 40;
    struct Case {
        uint32_t entry, pass;
    };
    const Case cases[] = {{rg_stick_tables_pass, 1020}, {rg_stick_tables_x, 1021}};
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.entry));
        for (uint32_t i = 1016; i < 1024; ++i) h.write32(circle(i), 0x77777777);
        h.set_reg(reg::a2, c.pass);
        h.set_reg(reg::a3, u(d));
        h.set_reg(reg::t0, gv_sine_table);
        h.set_reg(reg::t1, gv_stick_circle_table);
        if (c.entry == rg_stick_tables_pass) {
            h.set_reg(reg::v0, c.pass << 16);
        } else {
            h.set_reg(reg::a0, c.pass);
            h.set_reg(reg::v0, 4 * c.pass);
            h.set_reg(reg::v1, u(S(static_cast<int32_t>(c.pass)) * d));
        }
        h.clear_records();
        h.call(c.entry);
        EXPECT_TRUE(entered(c.entry));
        for (uint32_t i = 1016; i < c.pass; ++i) EXPECT_EQ(h.read32(circle(i)), 0x77777777u) << i;
        for (uint32_t i = c.pass; i < 1024; ++i) {
            EXPECT_EQ(s16(circle(i)), expected_circle(S(static_cast<int32_t>(i)), d)) << i;
            EXPECT_EQ(s16(circle(i) + 2), expected_circle(S(static_cast<int32_t>(i) + 256), d)) << i;
        }
    }
}

// Until the tables are built the radius and every scale are 0: each conversion goes through
// the formula and yields (0, 0).
TEST_F(ServicesStick, BeforeTheTablesEveryOffsetGivesZero) {
    for (const auto& [x, y] : {std::pair{0, 0}, {127, 0}, {-128, -128}, {40, -90}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        h.write32(gv_stick_out, 0x12345678);
        EXPECT_EQ(convert(x, y), (Out{0, 0}));
        EXPECT_EQ(h.reg(reg::v0), 0u) << "the y result, not the dead zone's 1";
    }
}

// With the tables for (48, 64): inside the dead zone both outputs are 0 (v0 = 1); from its
// edge on, the offset moved in to the circle and scaled; the square's edge comes out at 63 on
// the axes and the diagonal; negative products round toward zero. The angle routine is called
// on every path, with x and y.
TEST_F(ServicesStick, ConversionAppliesTheDeadZoneAndTheScale) {
    build(48, 64);
    struct Case {
        int32_t x, y;
        bool inside;
        Out out;       // {0, 0} with `from_tables`: the formula over the built tables
        bool from_tables;
    };
    const Case cases[] = {
        {0, 0, true, {0, 0}, false},
        {47, 0, true, {0, 0}, false},
        {0, -33, true, {0, 0}, false},       // length 33
        {33, 33, true, {0, 0}, false},       // length 46
        {34, 34, false, {0, 0}, false},      // length 48: the formula, at the circle
        {48, 0, false, {0, 0}, false},
        {127, 0, false, {63, 0}, false},
        {-128, 0, false, {-63, 0}, false},   // -131040 / 2048 gives -63
        {0, 127, false, {0, 63}, false},
        {0, -128, false, {0, -63}, false},
        {127, 127, false, {63, 63}, false},  // direction 128: scale 1393, circle point (33, 33)
        {0x1007F, -65536, false, {63, 0}, false},   // only the low halves count
        {50, 100, false, {0, 0}, true},      // bit 7 of the direction clear
        {100, 50, false, {0, 0}, true},      // set: the scale of 256 - (i & 255)
        {-90, 60, false, {0, 0}, true},
        {30, -120, false, {0, 0}, true},
        {-100, -100, false, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const Out want = c.from_tables ? formula(c.x, c.y) : c.out;
        h.set_reg(reg::s0, 0xA0);
        h.set_reg(reg::s1, 0xA1);
        h.set_reg(reg::s2, 0xA2);
        EXPECT_EQ(convert(c.x, c.y), want);
        EXPECT_EQ(h.reg(reg::v0), c.inside ? 1u : u(want.y));
        const auto calls = h.calls_to(rg_vec_angle);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].a[0], u(static_cast<int16_t>(c.x)));
        EXPECT_EQ(calls[0].a[1], u(static_cast<int16_t>(c.y)));
        EXPECT_EQ(calls[0].ra, stick_response_after_angle);
        EXPECT_EQ(h.reg(reg::s0), 0xA0u);
        EXPECT_EQ(h.reg(reg::s1), 0xA1u);
        EXPECT_EQ(h.reg(reg::s2), 0xA2u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// With a negative radius the dead zone is never taken and the circle lies on the far side:
// even the stick at rest comes out moved.
TEST_F(ServicesStick, NegativeRadiusHasNoDeadZone) {
    build(u(-5), 64);
    const Out rest = formula(0, 0);
    EXPECT_NE(rest, (Out{0, 0}));
    EXPECT_EQ(convert(0, 0), rest);
    EXPECT_EQ(convert(3, -2), formula(3, -2));
}

}  // namespace
