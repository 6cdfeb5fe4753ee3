// The built-in table unpacker (0x80136820), run from the movieplayer module in the reference
// host on packed bytes written at gv_packed_table. Each case names the bytes the packed
// codes give; the expected table is the buffer's old contents with those bytes written
// from its start, then the XOR pass (halfword i ^= halfword i - 4, i = 4 .. 0x87FF).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "guest/movieplayer/records.h"
#include "host/testing/psxhost_gtest.h"

namespace psxhost {
namespace {

constexpr uint32_t kTable = 0x80160000;
constexpr uint8_t kGuard = 0xA5;

using Bytes = std::vector<uint8_t>;

uint8_t old_byte(size_t i) { return static_cast<uint8_t>(i * 13 + 7); }

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Bytes times(const Bytes& unit, size_t n) {
    Bytes v;
    for (size_t i = 0; i < n; ++i) v = concat(v, unit);
    return v;
}
Bytes periodic(size_t n) {
    Bytes v;
    for (size_t i = 0; i < n; ++i) v.push_back(static_cast<uint8_t>(0x30 + i % 16));
    return v;
}
const Bytes kSixteen = periodic(16);
// 16 literals, then copies from distance 16 up to 3840 bytes.
const Bytes kPeriodic3840 = concat(concat(concat(Bytes{0x0F}, kSixteen), {0xF1, 0x0F}), concat(times({0xEF}, 15), {0xDF}));
// One 0x5A and copies from distance 1: 1 + 290 x 240 bytes, 0x10FE1 (31 short of the end).
const Bytes kNearlyFull = concat(Bytes{0x00, 0x5A, 0xF1, 0x00}, times({0xEF}, 290));

struct TableCase {
    const char* name;
    Bytes packed;
    Bytes written;   // the bytes the codes give, from the buffer's start
};
const TableCase kTableCases[] = {
    {"end_pair_alone", {0xFF, 0xFF}, {}},
    {"literal_mode_first", {0x02, 0x61, 0x62, 0x63, 0xFF, 0xFF}, {0x61, 0x62, 0x63}},
    {"distance_one_repeats_the_last_byte", {0x00, 0x42, 0xF1, 0x00, 0x09, 0xFF, 0xFF}, Bytes(11, 0x42)},
    {"distance_stays_for_the_next_copy", {0x05, 1, 2, 3, 4, 5, 6, 0xF1, 0x05, 0x01, 0x01, 0xFF, 0xFF},
     {1, 2, 3, 4, 5, 6, 1, 2, 3, 4}},
    {"F0_returns_to_literals", {0x01, 7, 8, 0xF1, 0x01, 0x02, 0xF0, 0x01, 9, 10, 0xFF, 0xFF}, {7, 8, 7, 8, 7, 9, 10}},
    {"longest_run_of_literals", concat(concat(Bytes{0xEF}, periodic(240)), {0xFF, 0xFF}), periodic(240)},
    {"FF_FE_is_a_copy_distance", concat(kPeriodic3840, {0xFF, 0xFE, 0x03, 0xFF, 0xFF}),
     concat(periodic(3840), {0x31, 0x32, 0x33, 0x34})},
    {"copy_reaching_the_first_byte", {0x01, 0x0A, 0x0B, 0xF1, 0x01, 0x00, 0xFF, 0xFF}, {0x0A, 0x0B, 0x0A}},
    // The unpacking stops inside the buffer.
    {"copy_from_before_the_buffer", {0x00, 0x11, 0xF1, 0x01, 0x03, 0x00, 0x22}, {0x11}},
    {"copies_up_to_the_end", concat(kNearlyFull, {0xEF, 0x00, 0x01}), Bytes(mv_table_bytes, 0x5A)},
    {"literals_up_to_the_end", concat(kNearlyFull, {0x1D, 0xF0, 0x27, 0xFF, 0xFF}),
     concat(Bytes(0x10FE1 + 30, 0x5A), {0xFF})},
};

class TableUnpack : public HostTest, public ::testing::WithParamInterface<TableCase> {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/movieplayer.so");
        old.resize(mv_table_bytes);
        for (size_t i = 0; i < old.size(); ++i) old[i] = old_byte(i);
        h.write_bytes(kTable, old.data(), old.size());
        h.fill(kTable + mv_table_bytes, 256, kGuard);
        h.fill(kTable - 256, 256, kGuard);
    }
    void run(const Bytes& packed) {
        h.write_bytes(gv_packed_table, packed.data(), packed.size());
        h.call(mv_table_unpack, {kTable});
        EXPECT_EQ(h.read_bytes(kTable + mv_table_bytes, 256), Bytes(256, kGuard)) << "past the table";
        EXPECT_EQ(h.read_bytes(kTable - 256, 256), Bytes(256, kGuard)) << "before the table";
    }
    uint16_t half(size_t i) { return static_cast<uint16_t>(h.read16(kTable + 2 * static_cast<uint32_t>(i))); }
    static uint16_t half_of(const Bytes& b, size_t i) { return static_cast<uint16_t>(b[2 * i] | b[2 * i + 1] << 8); }
    Bytes old;
};

TEST_P(TableUnpack, GivesTheCodesBytesThenCombinesTheHalfwords) {
    const TableCase& c = GetParam();
    run(c.packed);
    Bytes want = old;
    std::copy(c.written.begin(), c.written.end(), want.begin());
    for (size_t i = 4; i < mv_table_halfwords; ++i) {
        const uint16_t v = static_cast<uint16_t>(half_of(want, i) ^ half_of(want, i - 4));
        want[2 * i] = static_cast<uint8_t>(v);
        want[2 * i + 1] = static_cast<uint8_t>(v >> 8);
    }
    EXPECT_EQ(h.read_bytes(kTable, mv_table_bytes), want);
}
INSTANTIATE_TEST_SUITE_P(Codes, TableUnpack, ::testing::ValuesIn(kTableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableUnpack, TheXorPassCombinesEachHalfwordWithEveryFourthBeforeIt) {
    run({0xFF, 0xFF});
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(half(i), half_of(old, i)) << i;
    EXPECT_EQ(half(4), half_of(old, 4) ^ half_of(old, 0));
    EXPECT_EQ(half(8), half_of(old, 8) ^ half_of(old, 4) ^ half_of(old, 0));
    EXPECT_EQ(half(7), half_of(old, 7) ^ half_of(old, 3));
    uint16_t last = 0;
    for (size_t i = 3; i < mv_table_halfwords; i += 4) last ^= half_of(old, i);
    EXPECT_EQ(half(mv_table_halfwords - 1), last);
}

}  // namespace
}  // namespace psxhost
