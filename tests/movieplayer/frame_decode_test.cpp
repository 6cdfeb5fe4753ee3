// The frame decode: the coded-frame decoder (0x80137720) and its plane unpacker
// (0x801379B0), run from the movieplayer module in the reference host on synthetic frames.
//
// The oracle is an encoder: a frame is described by its blocks (a header halfword and a list
// of codes, each with the halfword it stands for); the test packs the header planes in the
// coded form (literals, or copies where bytes repeat), writes the codes as a bitstream, and
// expects the decoder input that the description gives: the command word, each block's
// header and halfwords, 0xFE00 up to byte 4 + 4N, nothing past it. Codes of the table come
// from a synthetic gv_coef_code_table written into the image; rows 0, 5 and the words past
// row 11 hold a poison entry that no code may reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "guest/movieplayer/records.h"
#include "host/testing/psxhost_gtest.h"

namespace psxhost {
namespace {

constexpr uint32_t kFrame = 0x80100000;     // the coded frame
constexpr uint32_t kOut = 0x80120000;       // the decoder input buffer
constexpr uint32_t kDest = 0x80180000;      // the unpacker's own cases
constexpr uint32_t kSrc = 0x80181000;
constexpr uint32_t kPoison = 0x3C00BEEF;    // 15 bits, halfword 0xBEEF
constexpr uint8_t kGuard = 0xA5;

// ---- the synthetic code table ----
// Row 1 holds four-bit codes (01 and two bits j: entries k with k >> 4 = j); rows 2-4 and
// 6-8 codes of z + 7 bits; rows 9-11 codes of (z - 9) + 7 bits after the nine zeros. Row 2
// entry 0x3F consumes 29 bits and row 3 entry 0 none (no code).
struct Entry {
    uint32_t bits;
    uint16_t out;
};
Entry table_entry(uint32_t z, uint32_t k) {
    if (z == 1) return {4, static_cast<uint16_t>(0x0400 | (k >> 4))};
    if (z == 2 && k == 0x3F) return {29, 0x7777};
    if (z == 3 && k == 0) return {0, 0x1111};
    const uint32_t bits = z >= 9 ? z - 2 : z + 7;
    return {bits, static_cast<uint16_t>((z << 10) | (k + (z >= 9 ? 0x100 : 2)))};
}
uint32_t entry_word(uint32_t z, uint32_t k) {
    const Entry e = table_entry(z, k);
    return e.bits << 26 | 0x02A50000u | e.out;   // bits 25-16 are not used
}

// ---- codes ----
struct Code {
    std::string bits;     // most significant first
    uint16_t out;
    bool ends = false;
};
std::string binary(uint32_t v, int n) {
    std::string s;
    for (int i = n - 1; i >= 0; --i) s += (v >> i & 1) ? '1' : '0';
    return s;
}
Code end_code() { return {"10", 0xFE00, true}; }
Code plus_one() { return {"110", 0x0001}; }
Code minus_one() { return {"111", 0x03FF}; }
Code escape(uint16_t v) { return {"000001" + binary(v, 16), v}; }
// A table code: z zeros, a one, six bits k, cut or lengthened (with 0101... filler) to the
// entry's bit count; rows 9-11 count the nine zeros apart.
Code table_code(uint32_t z, uint32_t k) {
    const Entry e = table_entry(z, k);
    std::string s = std::string(z, '0') + "1" + binary(k, 6);
    const size_t len = e.bits + (z >= 9 ? 9 : 0);
    for (size_t i = s.size(); i < len; ++i) s += (i & 1) ? '1' : '0';
    s.resize(len);
    return {s, e.out};
}

// ---- the frame ----
struct Block {
    uint16_t header;
    std::vector<Code> codes;
};
struct FrameDesc {
    uint16_t width, height, n;
    uint16_t cmd_hi = 0x3800;
    std::vector<Block> blocks;
};

// Packs bytes in the planes' form: a copy of the longest earlier match of 3 or more bytes
// (distance up to 32768, length up to 258), else a literal.
std::vector<uint8_t> pack_planes(const std::vector<uint8_t>& in) {
    std::vector<uint8_t> out;
    size_t flag_at = 0;
    for (size_t pos = 0, item = 0; pos < in.size(); ++item) {
        if (item % 8 == 0) {
            flag_at = out.size();
            out.push_back(0);
        }
        size_t best = 0, best_d = 0;
        for (size_t d = 1; d <= std::min<size_t>(pos, 32768); ++d) {
            size_t len = 0;
            while (len < 258 && pos + len < in.size() && in[pos + len] == in[pos + len - d]) ++len;
            if (len > best) best = len, best_d = d;
        }
        if (best >= 3) {
            out[flag_at] |= static_cast<uint8_t>(1u << (item % 8));
            out.push_back(static_cast<uint8_t>(best - 3));
            const size_t dd = best_d - 1;
            if (dd < 0x80) {
                out.push_back(static_cast<uint8_t>(dd));
            } else {
                out.push_back(static_cast<uint8_t>(0x80 | dd >> 8));
                out.push_back(static_cast<uint8_t>(dd));
            }
            pos += best;
        } else {
            out.push_back(in[pos++]);
        }
    }
    return out;
}

// The halfwords of a bit string, most significant bit first, padded with zero bits.
std::vector<uint16_t> bitstream(const std::string& bits) {
    std::vector<uint16_t> hw((bits.size() + 15) / 16 + 4, 0);
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i] == '1') hw[i / 16] |= static_cast<uint16_t>(0x8000u >> (i % 16));
    return hw;
}

class FrameDecode : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/movieplayer.so");
        for (uint32_t a = gv_coef_code_rows; a < gv_coef_code_table_end + 0x100; a += 4) h.write32(a, kPoison);
        for (uint32_t z = coef_rows_first; z <= coef_rows_last; ++z) {
            if (z == 5) continue;
            for (uint32_t k = 0; k < 64; ++k) h.write32(gv_coef_code_rows + 256 * z + 4 * k, entry_word(z, k));
        }
    }

    // Writes the frame: header planes packed (plus `plane_extra` bytes, or cut by its
    // negative), then the codes of all blocks in order, then `tail` more bits.
    void write_frame(const FrameDesc& f, int plane_extra = 0, const std::string& tail = "") {
        std::vector<uint8_t> planes(2 * f.blocks.size());
        for (size_t i = 0; i < f.blocks.size(); ++i) {
            planes[i] = static_cast<uint8_t>(f.blocks[i].header >> 8);
            planes[f.blocks.size() + i] = static_cast<uint8_t>(f.blocks[i].header);
        }
        std::vector<uint8_t> packed = pack_planes(planes);
        if (packed.size() % 2 != 0) packed.push_back(0xEE);   // keep the bitstream aligned
        const int p = static_cast<int>(packed.size()) + plane_extra;
        std::string bits;
        for (const Block& b : f.blocks)
            for (const Code& c : b.codes) bits += c.bits;
        bits += tail;
        h.write16(kFrame + coded_frame_rec::data_words, f.n);
        h.write16(kFrame + coded_frame_rec::cmd_hi, f.cmd_hi);
        h.write16(kFrame + coded_frame_rec::width, f.width);
        h.write16(kFrame + coded_frame_rec::height, f.height);
        h.write16(kFrame + coded_frame_rec::plane_len, static_cast<uint32_t>(p));
        h.write_bytes(kFrame + coded_frame_rec::planes, packed.data(), packed.size());
        const uint32_t stream = kFrame + coded_frame_rec::planes + static_cast<uint32_t>(p);
        const std::vector<uint16_t> hw = bitstream(bits);
        for (size_t i = 0; i < hw.size(); ++i) h.write16(stream + 2 * static_cast<uint32_t>(i), hw[i]);
    }

    // The decoder input the description gives: the blocks up to the first `blocks_done`
    // (all by default) and, of block `blocks_done`, its header and first `codes_done` codes;
    // then 0xFE00; all cut at 4 + 4N.
    static std::vector<uint16_t> expected(const FrameDesc& f, size_t blocks_done = SIZE_MAX, size_t codes_done = 0) {
        std::vector<uint16_t> out{f.n, f.cmd_hi};
        for (size_t i = 0; i < f.blocks.size() && i <= blocks_done; ++i) {
            if (i == blocks_done && blocks_done != SIZE_MAX) {
                out.push_back(f.blocks[i].header);
                for (size_t k = 0; k < codes_done; ++k) out.push_back(f.blocks[i].codes[k].out);
                break;
            }
            out.push_back(f.blocks[i].header);
            for (const Code& c : f.blocks[i].codes) out.push_back(c.out);
        }
        const size_t size = 2 + 2 * static_cast<size_t>(f.n);
        while (out.size() < size) out.push_back(dec_end_of_block);
        out.resize(size);
        return out;
    }

    // Runs the decoder over a guarded buffer; returns its halfwords up to 4 + 4N and checks
    // that nothing past them was written and that the frame's registers came back.
    std::vector<uint16_t> decode(uint16_t n) {
        const uint32_t size = 4 + 4u * n;
        h.fill(kOut, size + 64, kGuard);
        h.set_reg(reg::s0, 0x50505050);
        h.set_reg(reg::s1, 0x51515151);
        h.set_reg(reg::s2, 0x52525252);
        h.set_reg(reg::fp, 0x5E5E5E5E);
        h.clear_records();
        h.call(mv_frame_decode, {kFrame, kOut});
        EXPECT_TRUE(h.writes_in(kOut + size, kOut + 0x40000).empty()) << "written past 4 + 4N";
        EXPECT_TRUE(h.writes_in(kOut - 0x100, kOut).empty());
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_EQ(h.reg(reg::s0), 0x50505050u);
        EXPECT_EQ(h.reg(reg::s1), 0x51515151u);
        EXPECT_EQ(h.reg(reg::s2), 0x52525252u);
        EXPECT_EQ(h.reg(reg::fp), 0x5E5E5E5Eu);
        std::vector<uint16_t> out(size / 2);
        for (uint32_t i = 0; i < size / 2; ++i) out[i] = static_cast<uint16_t>(h.read16(kOut + 2 * i));
        return out;
    }

    std::vector<uint32_t> unpack_counts() const {
        std::vector<uint32_t> counts;
        for (const CallRecord& c : h.calls_to(mv_plane_unpack)) counts.push_back(c.arg(2));
        return counts;
    }
};

// A block of every code class in turn, ended by the end code.
std::vector<Block> varied_blocks(size_t count) {
    const std::vector<std::vector<Code>> sets{
        {plus_one(), minus_one(), end_code()},
        {end_code()},
        {escape(0x1234), plus_one(), end_code()},
        {table_code(1, 0x25), table_code(2, 0x00), table_code(4, 0x3F), end_code()},
        {table_code(6, 0x11), table_code(7, 0x2A), table_code(8, 0x01), end_code()},
        {table_code(9, 0x3E), table_code(10, 0x05), table_code(11, 0x20), minus_one(), end_code()},
        {table_code(3, 0x1C), escape(0xFE00), escape(0x0000), table_code(1, 0x3F), end_code()},
    };
    std::vector<Block> blocks;
    for (size_t i = 0; i < count; ++i)
        blocks.push_back({static_cast<uint16_t>(0x2800 + 0x0101 * (i % 9) + (i / 9)), sets[i % sets.size()]});
    return blocks;
}
size_t halfwords(const std::vector<Block>& blocks) {
    size_t n = 2;
    for (const Block& b : blocks) n += 1 + b.codes.size();
    return n;
}
// N that holds the blocks plus `spare` halfwords of fill (rounded up to a word).
uint16_t n_for(const std::vector<Block>& blocks, size_t spare) {
    return static_cast<uint16_t>((halfwords(blocks) + spare - 2 + 1) / 2);
}

struct DecodeCase {
    const char* name;
    uint16_t width, height;
    size_t blocks;       // 6 x macroblocks
    int spare;           // fill halfwords past the data; negative: N cuts the data
};
const DecodeCase kDecodeCases[] = {
    {"one_macroblock", 16, 16, 6, 6},
    {"a_second_column_for_one_pixel", 17, 16, 12, 2},
    {"two_rows", 1, 32, 12, 0},
    {"exactly_filled", 16, 16, 6, 0},
    {"frame_area", 320, 240, 1800, 8},
    {"n_cuts_the_blocks", 16, 16, 6, -7},
    {"n_ends_inside_the_first_header", 16, 16, 6, -1000},
};

class FrameDecodeCases : public FrameDecode, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(FrameDecodeCases, GivesTheDecoderInputOfItsBlocks) {
    const DecodeCase& c = GetParam();
    FrameDesc f{c.width, c.height, 0, 0x3800, varied_blocks(c.blocks)};
    const int n = (static_cast<int>(halfwords(f.blocks)) + c.spare - 2 + 1) / 2;
    f.n = static_cast<uint16_t>(std::max(n, 0));
    write_frame(f);
    EXPECT_EQ(decode(f.n), expected(f));
    EXPECT_EQ(unpack_counts(), std::vector<uint32_t>{static_cast<uint32_t>(2 * c.blocks)});
}
INSTANTIATE_TEST_SUITE_P(Frames, FrameDecodeCases, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameDecode, AFrameWithoutPixelsHasOnlyItsFill) {
    for (const auto& [w, hgt] : {std::pair<uint16_t, uint16_t>{0, 16}, {16, 0}, {0, 0}}) {
        const FrameDesc f{w, hgt, 5, 0x3800, {}};
        write_frame(f);
        EXPECT_EQ(decode(f.n), expected(f)) << w << " x " << hgt;
        EXPECT_EQ(unpack_counts(), std::vector<uint32_t>{0}) << "the unpacker still runs, for no bytes";
    }
}

TEST_F(FrameDecode, ACodeThatUsesEveryValidBitDecodesTheNextFromTheRefill) {
    // 110 leaves 29 valid bits; the 29-bit code takes them all: 16 are valid after its
    // refill, all of the next halfword.
    FrameDesc f{16, 16, 0, 0x3800, varied_blocks(6)};
    f.blocks[0].codes = {plus_one(), table_code(2, 0x3F), escape(0x4321), table_code(1, 0x10), end_code()};
    f.n = n_for(f.blocks, 2);
    write_frame(f);
    EXPECT_EQ(decode(f.n), expected(f));
}

TEST_F(FrameDecode, RepeatedHeaderBytesComeThroughPlaneCopies) {
    // 128 x 64: 192 blocks whose low bytes repeat the high plane, 192 bytes back (a copy of
    // the long form), after a run of equal headers (copies from distance 1).
    FrameDesc f{128, 64, 0, 0x3800, {}};
    for (uint32_t i = 0; i < 192; ++i) {
        const uint32_t v = i < 20 ? 0x5A : (i * 37 + 11) & 0xFF;
        f.blocks.push_back({static_cast<uint16_t>(v << 8 | v), {plus_one(), end_code()}});
    }
    f.n = n_for(f.blocks, 0);
    write_frame(f);
    EXPECT_EQ(decode(f.n), expected(f));
}

// ---- malformed frames ----

struct SizeCase {
    uint16_t width, height;
    bool decoded;
};
const SizeCase kSizeCases[] = {
    {320, 240, true}, {321, 16, false}, {16, 241, false}, {321, 241, false}, {0xFFFF, 0xFFFF, false},
};

TEST_F(FrameDecode, AFrameLargerThanAFrameAreaHasNoBlocks) {
    for (const SizeCase& c : kSizeCases) {
        FrameDesc f{c.width, c.height, 0, 0x3800, varied_blocks(c.decoded ? 1800 : 6)};
        f.n = n_for(f.blocks, 4);
        write_frame(f);
        const std::vector<uint16_t> out = decode(f.n);
        if (c.decoded) {
            EXPECT_EQ(out, expected(f)) << c.width << " x " << c.height;
        } else {
            EXPECT_EQ(out, expected(FrameDesc{c.width, c.height, f.n, 0x3800, {}})) << c.width << " x " << c.height;
            EXPECT_TRUE(h.calls_to(mv_plane_unpack).empty()) << "no scratch, no planes";
            EXPECT_TRUE(h.writes_in(kOut + 0x10000, kDefaultStackTop - 40).empty()) << "no scratch below the frame";
        }
    }
}

struct BadCodeCase {
    const char* name;
    std::string bits;
};
const BadCodeCase kBadCodes[] = {
    {"twelve_leading_zeros", std::string(12, '0') + "1" + std::string(19, '1')},
    {"no_one_bit_at_all", std::string(40, '0')},
    {"zero_bit_table_entry", "0001" + binary(0, 6) + "1111"},
};

TEST_F(FrameDecode, AnInvalidCodeEndsTheCodesAndTheFillStillRuns) {
    for (const BadCodeCase& c : kBadCodes) {
        FrameDesc f{16, 16, 0, 0x3800, varied_blocks(6)};
        f.blocks[2].codes.insert(f.blocks[2].codes.begin() + 1, Code{c.bits, 0});
        f.n = n_for(f.blocks, 6);
        write_frame(f);
        EXPECT_EQ(decode(f.n), expected(f, 2, 1)) << c.name;
    }
}

TEST_F(FrameDecode, PlanesTheUnpackerRefusesLeaveAFrameWithoutBlocks) {
    // The planes' length ends before their last items: by their last two bytes, or four.
    for (int cut : {-2, -4}) {
        SCOPED_TRACE(cut);
        FrameDesc f{16, 16, 0, 0x3800, varied_blocks(6)};
        f.n = n_for(f.blocks, 2);
        write_frame(f, cut);
        EXPECT_EQ(decode(f.n), expected(FrameDesc{16, 16, f.n, 0x3800, {}}));
        EXPECT_EQ(unpack_counts(), std::vector<uint32_t>{12});
    }
}

TEST_F(FrameDecode, TheUnpackerReturnIsAResumeEntry) {
    expect_body_entry(0x801377B4, 0x801377B4, true);
    expect_body_entry(0x801377B4, mv_frame_decode, false);
}

// ---- the plane unpacker alone (a0 = dest, a1 = packed, a2 = count, a3 = end) ----

struct UnpackCase {
    const char* name;
    std::vector<uint8_t> packed;
    int count;
    std::optional<std::vector<uint8_t>> out;   // nullopt: refused (v0 = 0)
};
std::vector<uint8_t> repeat(std::vector<uint8_t> unit, size_t n) {
    std::vector<uint8_t> v;
    while (v.size() < n) v.push_back(unit[v.size() % unit.size()]);
    return v;
}
std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
const std::vector<uint8_t> kBytes257 = repeat({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 257);
std::vector<uint8_t> literals(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> p;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 8 == 0) p.push_back(0);
        p.push_back(bytes[i]);
    }
    return p;
}
// 257 literals (33 groups: the last holds one) and the items after them in that group.
std::vector<uint8_t> after_257(uint8_t flags, const std::vector<uint8_t>& items) {
    std::vector<uint8_t> p = literals(kBytes257);
    p[p.size() - 2] = flags;   // the flag byte of the last group
    return concat(p, items);
}

const UnpackCase kUnpackCases[] = {
    {"eight_literals", {0x00, 1, 2, 3, 4, 5, 6, 7, 8}, 8, std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}},
    {"ninth_item_reads_a_new_flag_byte", {0x00, 1, 2, 3, 4, 5, 6, 7, 8, 0x00, 9}, 9,
     std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {"distance_one_overlaps", {0x02, 0x5C, 0x07, 0x00}, 11, std::vector<uint8_t>(11, 0x5C)},
    {"distance_three_repeats_its_pattern", {0x08, 1, 2, 3, 0x05, 0x02}, 11,
     std::vector<uint8_t>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2}},
    {"distance_four_by_words", {0x10, 9, 8, 7, 6, 0x06, 0x03}, 13,
     std::vector<uint8_t>{9, 8, 7, 6, 9, 8, 7, 6, 9, 8, 7, 6, 9}},
    {"distance_five_three_bytes", {0x20, 1, 2, 3, 4, 5, 0x00, 0x04}, 8, std::vector<uint8_t>{1, 2, 3, 4, 5, 1, 2, 3}},
    {"longest_short_distance", concat(literals(repeat({4, 5, 6}, 128)), {0x01, 0x00, 0x7F}), 131,
     concat(repeat({4, 5, 6}, 128), {4, 5, 6})},
    {"long_form_distance_257", after_257(0x02, {0x02, 0x81, 0x00}), 262,
     concat(kBytes257, {1, 2, 3, 4, 5})},
    {"long_form_reaches_the_first_byte_exactly", after_257(0x02, {0x00, 0x81, 0x00}), 260,
     concat(kBytes257, {1, 2, 3})},
    {"copy_cut_at_the_count", {0x02, 0x41, 0x07, 0x00, 0x42}, 5, std::vector<uint8_t>{0x41, 0x41, 0x41, 0x41, 0x41}},
    {"longest_copy", {0x02, 0x33, 0xFF, 0x00}, 259, std::vector<uint8_t>(259, 0x33)},
    {"nothing_wanted", {0x00, 1}, 0, std::vector<uint8_t>{}},
    {"negative_count", {0x00, 1}, -3, std::vector<uint8_t>{}},
    // refused
    {"literal_past_the_planes", {0x00, 1, 2, 3}, 4, std::nullopt},
    {"flag_byte_past_the_planes", {0x00, 1, 2, 3, 4, 5, 6, 7, 8}, 9, std::nullopt},
    {"distance_byte_past_the_planes", {0x02, 1, 0x00}, 4, std::nullopt},
    {"long_distance_past_the_planes", {0x02, 1, 0x00, 0x80}, 4, std::nullopt},
    {"copy_from_before_the_destination", {0x02, 1, 0x00, 0x01}, 4, std::nullopt},
    {"first_item_a_copy", {0x01, 0x00, 0x00}, 3, std::nullopt},
    {"long_form_one_byte_too_far", after_257(0x02, {0x00, 0x81, 0x01}), 260, std::nullopt},
};

class PlaneUnpack : public FrameDecode, public ::testing::WithParamInterface<UnpackCase> {};

TEST_P(PlaneUnpack, ProducesTheBytesOrRefusesThePlanes) {
    const UnpackCase& c = GetParam();
    const size_t produce = c.count > 0 ? static_cast<size_t>(c.count) : 0;
    h.fill(kDest, produce + 64, kGuard);
    h.write_bytes(kSrc, c.packed.data(), c.packed.size());
    h.fill(kSrc + static_cast<uint32_t>(c.packed.size()), 16, 0x00);
    h.clear_records();
    const uint32_t end = kSrc + static_cast<uint32_t>(c.packed.size());
    const uint32_t v0 = h.call(mv_plane_unpack, {kDest, kSrc, static_cast<uint32_t>(c.count), end});
    // (the word copies write back whole aligned words: the bytes past the count must stay)
    EXPECT_EQ(h.read_bytes(kDest + static_cast<uint32_t>(produce), 64), std::vector<uint8_t>(64, kGuard)) << "past the count";
    EXPECT_TRUE(h.writes_in(0x80000000, kDest).empty()) << "before the destination";
    if (!c.out) {
        EXPECT_EQ(v0, 0u);
        return;
    }
    EXPECT_EQ(v0, kDest);
    EXPECT_EQ(h.read_bytes(kDest, produce), *c.out);
    if (produce == 0) {
        EXPECT_TRUE(h.writes().empty());
    }
}
INSTANTIATE_TEST_SUITE_P(Items, PlaneUnpack, ::testing::ValuesIn(kUnpackCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace psxhost
