// The analog stick reader (0x801389E4) and the cell-grid claim (0x80138958), run from the
// playfield module in the reference host: the dead zone and rescale of both sticks of both
// slots through the host's res_normalize_vector, a missing controller, and the grid's cells,
// bounds and second claims.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/scene_body_services.h"

namespace {

using namespace psxhost;
constexpr uint32_t grid_claim = 0x80138958;

uint32_t slot(uint32_t i) { return gv_slots + slot_rec::size * i; }
uint32_t pad(uint32_t i) { return i == 0 ? gv_pad_buf : gv_pad_buf2; }

class StickReader : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        install_scene_math_services(h);
        for (uint32_t i = 0; i < 2; ++i) {
            h.write32(slot(i) + slot_rec::pad_buf, pad(i));
            h.fill(pad(i), pad_buf_size, 0);
            set_axes(i, 0x80, 0x80, 0x80, 0x80);
        }
    }
    void set_axes(uint32_t i, uint8_t aim_x, uint8_t aim_y, uint8_t move_x, uint8_t move_y) {
        const uint8_t axes[4] = {aim_x, aim_y, move_x, move_y};
        h.write_bytes(pad(i) + 4, axes, 4);
    }
    int8_t stick(uint32_t i, uint32_t j) { return static_cast<int8_t>(h.read8(slot(i) + slot_rec::stick + j)); }
    int16_t half(uint32_t addr) { return static_cast<int16_t>(h.read16(addr)); }
};

// One stick deflected, centred units (raw - 128): the magnitude and the rescaled axes, the
// same whichever stick and slot carries it.
TEST_F(StickReader, DeadZoneRescaleAndSaturationOfEachStick) {
    struct Case {
        int x, y;
        int16_t mag;
        int8_t ax, ay;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},            // at rest
        {51, 0, 0, 0, 0},           // m = 20
        {53, 0, 0, 0, 0},           // m = 21: still 0
        {54, 0, 1, 1, 0},           // m = 22
        {0, -54, 1, 0, -1},
        {60, 0, 8, 8, 0},
        {100, 0, 68, 68, 0},
        {120, 0, 109, 109, 0},
        {127, 0, 125, 125, 0},      // raw 0xFF: m = 126
        {127, 11, 125, 125, 10},    // squared length 16250, m = 126; |v| = 127
        {127, 12, 127, 127, 11},    // 16273, m = 127: full
        {-128, 0, 127, -127, 0},    // raw 0x00
        {-128, -128, 127, -89, -89},  // diagonal: the magnitude is capped
        {0, 127, 125, 0, 125},
    };
    for (uint32_t i : {0u, 1u}) {
        for (bool aim : {false, true}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << "slot " << i << (aim ? " aim " : " move ") << c.x << ", " << c.y);
                SetUp();
                const uint8_t rx = static_cast<uint8_t>(c.x + 128), ry = static_cast<uint8_t>(c.y + 128);
                if (aim) set_axes(i, rx, ry, 0x80, 0x80);
                else set_axes(i, 0x80, 0x80, rx, ry);
                h.call(read_sticks);
                const uint32_t j = aim ? 0 : 2;
                EXPECT_EQ(half(slot(i) + (aim ? slot_rec::aim_mag : slot_rec::move_mag)), c.mag);
                EXPECT_EQ(stick(i, j), c.ax);
                EXPECT_EQ(stick(i, j + 1), c.ay);
                // The other stick and the other slot stay centred.
                EXPECT_EQ(half(slot(i) + (aim ? slot_rec::move_mag : slot_rec::aim_mag)), 0);
                EXPECT_EQ(stick(i, 2 - j), 0);
                EXPECT_EQ(h.read32(slot(1 - i) + slot_rec::stick), 0u);
            }
        }
    }
}

TEST_F(StickReader, DirectionsAreTheUnitVectorsOfTheCentredSticks) {
    set_axes(0, 0x80 + 30, 0x80 - 40, 0x80 - 128 + 0, 0x80 + 127);
    h.write32(slot(0) + slot_rec::move_dir + 4, 0xAAAA1234);   // z, then the halfword the reader leaves
    h.write32(slot(0) + slot_rec::aim_dir + 4, 0xBBBB5678);
    h.call(read_sticks);
    // (30, -40): length 50.
    EXPECT_EQ(half(slot(0) + slot_rec::aim_dir + 0), 30 * 4096 / 50);
    EXPECT_EQ(half(slot(0) + slot_rec::aim_dir + 2), -40 * 4096 / 50);
    EXPECT_EQ(half(slot(0) + slot_rec::aim_dir + 4), 0);
    EXPECT_EQ(h.read16(slot(0) + slot_rec::aim_dir + 6), 0xBBBBu);
    // (-128, 127): length 180 (integer square root of 32513).
    EXPECT_EQ(half(slot(0) + slot_rec::move_dir + 0), -128 * 4096 / 180);
    EXPECT_EQ(half(slot(0) + slot_rec::move_dir + 2), 127 * 4096 / 180);
    EXPECT_EQ(half(slot(0) + slot_rec::move_dir + 4), 0);
    EXPECT_EQ(h.read16(slot(0) + slot_rec::move_dir + 6), 0xAAAAu);

    // Four normalisations, move stick before aim stick, slot 0 before slot 1.
    const auto calls = h.calls_to(res_normalize_vector);
    ASSERT_EQ(calls.size(), 4u);
    const uint32_t dest[4] = {slot(0) + slot_rec::move_dir, slot(0) + slot_rec::aim_dir,
                              slot(1) + slot_rec::move_dir, slot(1) + slot_rec::aim_dir};
    for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(calls[k].a[1], dest[k]);
        EXPECT_EQ(calls[k].a[0], calls[k].sp + 0x10);   // the vector in the reader's frame
    }
}

TEST_F(StickReader, VectorHandedToTheNormalisationHasZeroDepth) {
    std::vector<std::vector<int16_t>> seen;
    h.stand_in(res_normalize_vector, [&seen](Host& host) {
        psxhost::Recorded<int16_t> v{"the vector handed over"};
        for (uint32_t k = 0; k < 3; ++k) v.push_back(static_cast<int16_t>(host.read16(host.arg(0) + 2 * k)));
        seen.push_back(v);
        int32_t in[3] = {v[0], v[1], v[2]}, out[3];
        const uint64_t sum = unit_vector(in, out);
        for (uint32_t k = 0; k < 3; ++k) host.write16(host.arg(1) + 2 * k, static_cast<uint32_t>(out[k]) & 0xFFFF);
        host.ret(static_cast<uint32_t>(sum));
    });
    set_axes(0, 0x10, 0xF0, 0x81, 0x7F);
    set_axes(1, 0x00, 0xFF, 0x90, 0x70);
    h.write32(0x801FFF00 - 0x30 + 0x14, 0xFFFFFFFF);   // a stale word where the vector's z goes
    h.call(read_sticks);
    const std::vector<std::vector<int16_t>> expected = {
        {1, -1, 0}, {-112, 112, 0}, {16, -16, 0}, {-128, 127, 0}};
    EXPECT_EQ(seen, expected);
}

// The squared length is divided by 128 as a signed number: a negative answer of the
// normalisation (biased by 127 before the shift) gives magnitude 0 like a small one.
TEST_F(StickReader, SquaredLengthIsDividedAsASignedNumber) {
    struct Case {
        uint32_t sq;
        int16_t mag;
    };
    const Case cases[] = {{0xFFFFFF81, 0}, {0x80000000, 0}, {22 * 128 - 1, 0}, {22 * 128, 1}, {0x7FFFFFFF, 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sq);
        h.stand_in(res_normalize_vector, [&c](Host& host) {
            host.write16(host.arg(1) + 0, 4096);
            host.write16(host.arg(1) + 2, 0);
            host.ret(c.sq);
        });
        h.call(read_sticks);
        for (uint32_t i : {0u, 1u}) {
            EXPECT_EQ(half(slot(i) + slot_rec::move_mag), c.mag);
            EXPECT_EQ(half(slot(i) + slot_rec::aim_mag), c.mag);
            EXPECT_EQ(stick(i, 0), c.mag);
            EXPECT_EQ(stick(i, 2), c.mag);
        }
    }
}

TEST_F(StickReader, NoControllerCentresTheBufferAndClearsTheSticks) {
    for (uint32_t i : {0u, 1u}) {
        SCOPED_TRACE(i);
        SetUp();
        h.write8(pad(i), 0xFF);
        set_axes(i, 0x00, 0xFF, 0x00, 0xFF);
        set_axes(1 - i, 0x80 + 100, 0x80, 0x80, 0x80);
        h.write32(slot(i) + slot_rec::stick, 0x12345678);
        h.write16(slot(i) + slot_rec::move_mag, 99);
        h.write16(slot(i) + slot_rec::aim_mag, 99);
        h.call(read_sticks);
        for (uint32_t k = 4; k < 8; ++k) EXPECT_EQ(h.read8(pad(i) + k), 0x80u);
        EXPECT_EQ(h.read32(slot(i) + slot_rec::stick), 0u);
        EXPECT_EQ(half(slot(i) + slot_rec::move_mag), 0);
        EXPECT_EQ(half(slot(i) + slot_rec::aim_mag), 0);
        // The other port is read as usual.
        EXPECT_EQ(half(slot(1 - i) + slot_rec::aim_mag), 68);
        // Only status 0xFF counts as missing.
        SetUp();
        h.write8(pad(i), 0xFE);
        set_axes(i, 0x80 + 100, 0x80, 0x80, 0x80);
        h.call(read_sticks);
        EXPECT_EQ(half(slot(i) + slot_rec::aim_mag), 68);
    }
}

TEST_F(StickReader, KeepsTheCallersRegistersAndStack) {
    const unsigned saved[] = {reg::s0, reg::s1, reg::s2, reg::s3};
    for (unsigned r : saved) h.set_reg(r, 0xC0DE0000 + r);
    const uint32_t sp = h.reg(reg::sp);
    h.call(read_sticks);
    for (unsigned r : saved) EXPECT_EQ(h.reg(r), 0xC0DE0000 + r);
    EXPECT_EQ(h.reg(reg::sp), sp);
}

class GridClaim : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        h.fill(gv_cell_grid, 64, 0);
    }
    int32_t claim(int32_t x, int32_t y) {
        return static_cast<int32_t>(h.call(grid_claim, {static_cast<uint32_t>(x), static_cast<uint32_t>(y)}));
    }
};

TEST_F(GridClaim, MapsPositionsToCellsAndRefusesOutsideTheGrid) {
    struct Case {
        int32_t x, y;
        int cell;  // 8 gx + gy, -1 = outside
    };
    const Case cases[] = {
        {-1536, -960, 0},
        {0, 0, 8 * 4 + 2},
        {1087, 1663, 63},
        {1088, 0, -1},
        {-1864, 0, -1},
        {0, 1664, -1},
        {0, -1288, -1},
        {-1863, -1287, 0},          // column 0 and row 0 reach 327 units further down
        {-1209, 0, 8 * 0 + 2},
        {-1208, 0, 8 * 1 + 2},
        {-1208 + 327, 0, 8 * 1 + 2},
        {-1208 + 328, 0, 8 * 2 + 2},
        {0x7FFFFFFF - 0x600, 0, -1},  // no overflow of the biased x
        {static_cast<int32_t>(0x80000000), 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        SetUp();
        EXPECT_EQ(claim(c.x, c.y), c.cell < 0 ? -1 : 1);
        for (int k = 0; k < 64; ++k) EXPECT_EQ(h.read8(gv_cell_grid + static_cast<uint32_t>(k)), k == c.cell ? 1u : 0u) << k;
    }
}

TEST_F(GridClaim, ASecondClaimOfACellInTheSameFrameIsRefused) {
    EXPECT_EQ(claim(0, 0), 1);
    EXPECT_EQ(claim(10, -20), 0);         // the same cell (4, 2)
    EXPECT_EQ(h.read8(gv_cell_grid + 34), 1u);
    EXPECT_EQ(claim(0, 328), 1);          // the next row
    h.write8(gv_cell_grid + 34, 7);       // any non-zero byte counts as claimed, and stays
    EXPECT_EQ(claim(0, 0), 0);
    EXPECT_EQ(h.read8(gv_cell_grid + 34), 7u);
}

}  // namespace
