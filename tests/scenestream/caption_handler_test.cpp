// The caption handler (0x8013AAF0), its lookup (0x8013AC98) and its line printer
// (0x8013AD40), run from the scenestream module in the reference host over a caption block
// as the caption set-up leaves it (NUL-terminated lines, line counts in place), with
// stand-ins for the resident text routines that record what they are asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "guest/resident.h"
#include "guest/scenestream/prims.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;

constexpr uint32_t handler = 0x8013AAF0;
constexpr uint32_t lookup = 0x8013AC98;
constexpr uint32_t printer = 0x8013AD40;
constexpr uint32_t kBlock = 0x80150002;   // halfword-aligned, as a loaded block may lie

struct Entry {
    uint16_t first, last;
    std::vector<std::string> lines;
};

// What the text routines were asked, in order.
struct TextOp {
    enum Kind { At, Char, End } kind;
    int32_t a, b;
    uint32_t c;
    bool operator==(const TextOp& o) const { return kind == o.kind && a == o.a && b == o.b && c == o.c; }
};
std::ostream& operator<<(std::ostream& os, const TextOp& t) {
    const char* k = t.kind == TextOp::At ? "at" : t.kind == TextOp::Char ? "char" : "end";
    return os << k << "(" << t.a << ", " << t.b << ", " << t.c << ")";
}
TextOp at(int32_t x, int32_t y) { return {TextOp::At, x, y, 0}; }
TextOp chr(uint32_t code, uint32_t attr) { return {TextOp::Char, static_cast<int32_t>(code), static_cast<int32_t>(attr), 0}; }
TextOp line_end() { return {TextOp::End, 13, 0, 0}; }

class CaptionHandler : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/scenestream.so");
        // Width: 10 pixels a byte, or what `widths` says for the line.
        h.stand_in(
            res_text_width,
            [this](Host& host) {
                const std::string s = host.read_string(host.arg(0));
                measured.push_back(s);
                EXPECT_EQ(host.arg(1), 0u);
                const auto w = widths.find(s);
                host.ret(w != widths.end() ? static_cast<uint32_t>(w->second) : static_cast<uint32_t>(10 * s.size()));
            },
            "res_text_width");
        h.stand_in(
            res_text_at,
            [this](Host& host) {
                ops.push_back(at(static_cast<int32_t>(host.arg(0)), static_cast<int32_t>(host.arg(1))));
                host.ret(0);
            },
            "res_text_at");
        // A byte of 0x80 or more starts a two-byte code.
        h.stand_in(
            res_text_next_char,
            [](Host& host) {
                const uint32_t p = host.arg(0);
                uint32_t code = host.read8(p), next = p + 1;
                if (code >= 0x80) {
                    code = code << 8 | host.read8(p + 1);
                    next = p + 2;
                }
                host.write16(host.arg(1), code);
                host.ret(next);
            },
            "res_text_next_char");
        h.stand_in(
            res_text_end,
            [this](Host& host) {
                if (host.arg(0) == 13 && host.arg(1) == 0) {
                    ops.push_back(line_end());
                } else {
                    ops.push_back(chr(host.arg(0), host.arg(1)));
                }
                EXPECT_EQ(host.arg(2), 0u);
                host.ret(0);
            },
            "res_text_end");
    }

    // The block: count, entries, then each entry's lines; the list set up as the caption
    // set-up leaves it, with the stored index.
    void load_block(const std::vector<Entry>& entries, int32_t index = 0, int32_t count = -999) {
        const uint32_t list = kBlock + 4;
        uint32_t text = list + caption_rec::size * static_cast<uint32_t>(entries.size());
        h.write32(kBlock, static_cast<uint32_t>(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            const uint32_t e = list + caption_rec::size * static_cast<uint32_t>(i);
            h.write16(e + caption_rec::first, entries[i].first);
            h.write16(e + caption_rec::last, entries[i].last);
            h.write16(e + caption_rec::text_ofs, text - kBlock);
            h.write16(e + caption_rec::lines, static_cast<uint32_t>(entries[i].lines.size()));
            for (const std::string& l : entries[i].lines) {
                h.write_string(text, l);
                text += static_cast<uint32_t>(l.size()) + 1;
            }
        }
        h.write32(gv_ss_caption_list, list);
        h.write32(gv_ss_caption_count, count == -999 ? static_cast<uint32_t>(entries.size()) : static_cast<uint32_t>(count));
        h.write32(gv_ss_caption_index, static_cast<uint32_t>(index));
    }

    int32_t show(uint32_t value) {
        ops.clear();
        measured.clear();
        return static_cast<int32_t>(h.call(handler, {value, 0xDEADBEEF}));
    }
    int32_t index() { return static_cast<int32_t>(h.read32(gv_ss_caption_index)); }

    // The operations that draw `lines` at x0 (both passes).
    static std::vector<TextOp> drawing(const std::vector<std::string>& lines, int32_t x0) {
        std::vector<TextOp> out;
        for (int p = 0; p < 2; ++p) {
            int32_t y = 174;
            for (const std::string& l : lines) {
                out.push_back(at(x0 + p, y + p));
                for (unsigned char c : l) out.push_back(chr(c, p == 0 ? 0x1F0 : 0x1F6));
                out.push_back(line_end());
                y += 18;
            }
        }
        return out;
    }

    std::map<std::string, int32_t> widths;
    std::vector<std::string> measured;
    std::vector<TextOp> ops;
};

TEST_F(CaptionHandler, LookupFindsTheLowestEntryWhoseRangeHoldsTheValue) {
    load_block({{10, 20, {}}, {15, 30, {}}, {40, 40, {}}, {0xFFFF, 0xFFFF, {}}});
    struct Case {
        uint32_t value;
        int32_t found;
    };
    const Case cases[] = {
        {9, -1},      {10, 0},  {20, 0},        {21, 1},          {30, 1},           {31, -1},
        {39, -1},     {40, 2},  {41, -1},       {0xFFFF, 3},      {0x10000, -1},     {0x1000A, -1},
        {0xFFFFFFFF, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        h.set_reg(reg::a3, 0x3333);
        h.set_reg(reg::t0, 0x4444);
        EXPECT_EQ(static_cast<int32_t>(h.call(lookup, {c.value})), c.found);
        EXPECT_EQ(h.reg(reg::a0), c.value);
        EXPECT_EQ(h.reg(reg::a3), 0x3333u);
        EXPECT_EQ(h.reg(reg::t0), 0x4444u);
    }
}

TEST_F(CaptionHandler, EmptyListFindsNothing) {
    for (int32_t count : {0, -1}) {
        SCOPED_TRACE(count);
        load_block({{0, 100, {"X"}}}, 0, count);
        EXPECT_EQ(static_cast<int32_t>(h.call(lookup, {50})), -1);
        EXPECT_EQ(show(50), -1);
        EXPECT_EQ(index(), -1);
    }
}

// Each call draws the entry the previous call found, then stores its own.
TEST_F(CaptionHandler, ChangesOfEntryShowOneCallLate) {
    const std::vector<std::string> e0{"FIRST"}, e2{"A", "BB", "CCC"};
    load_block({{0, 9, e0}, {10, 19, {"MIDDLE"}}, {20, 29, e2}});
    struct Step {
        uint32_t value;
        int32_t result, index;
        std::vector<std::string> drawn;   // empty: nothing drawn
    };
    const Step steps[] = {
        {25, 0, 2, e0},   // right after the set-up: entry 0
        {25, 0, 2, e2},
        {99, -1, -1, {}}, // in no range: nothing at once
        {5, 0, 0, {}},    // the previous call found nothing
        {5, 0, 0, e0},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        EXPECT_EQ(show(s.value), s.result);
        EXPECT_EQ(index(), s.index);
        if (s.drawn.empty()) {
            EXPECT_TRUE(ops.empty());
            EXPECT_TRUE(measured.empty());
        } else {
            int32_t widest = 0;
            for (const std::string& l : s.drawn) widest = std::max<int32_t>(widest, 10 * static_cast<int32_t>(l.size()));
            EXPECT_EQ(measured, s.drawn);
            EXPECT_EQ(ops, drawing(s.drawn, (384 - widest) >> 1));
        }
    }
}

TEST_F(CaptionHandler, LinesAreCentredOnTheWidestAndDrawnTwice) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::map<std::string, int32_t> widths;
        int32_t x0;
    };
    const Case cases[] = {
        {"three lines, the widest 100", {"ONE", "TWO", "THREE"}, {{"ONE", 40}, {"TWO", 100}, {"THREE", 70}}, 142},
        {"an empty line is placed and closed", {"AB", "", "C"}, {}, 182},
        {"wider than the screen: x0 negative", {"WIDE"}, {{"WIDE", 400}}, -8},
        {"a negative width does not count", {"NEG"}, {{"NEG", -50}}, 192},
        {"odd remainder rounds down", {"ODD"}, {{"ODD", 101}}, 141},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        widths = c.widths;
        load_block({{7, 7, c.lines}});
        EXPECT_EQ(show(7), 0);
        EXPECT_EQ(measured, c.lines);
        EXPECT_EQ(ops, drawing(c.lines, c.x0));
    }
}

TEST_F(CaptionHandler, EntryWithoutLinesDrawsNothingButIsFound) {
    load_block({{1, 1, {}}});
    EXPECT_EQ(show(1), 0);
    EXPECT_EQ(show(1), 0);
    EXPECT_TRUE(ops.empty());
    EXPECT_TRUE(measured.empty());
    EXPECT_EQ(index(), 0);
}

TEST_F(CaptionHandler, HandlerKeepsTheSavedRegistersOnBothExits) {
    load_block({{1, 1, {"L"}}});
    const unsigned saved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp};
    for (uint32_t value : {1u, 2u}) {
        SCOPED_TRACE(value);
        for (unsigned r : saved) h.set_reg(r, 0x1000 + r);
        show(value);
        for (unsigned r : saved) EXPECT_EQ(h.reg(r), 0x1000 + r) << r;
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(CaptionHandler, PrinterOutputsEachCodeWithTheAttributeUntilCode0) {
    const uint8_t line[] = {'H', 0x81, 0x40, 'I', 0, 'X'};
    h.write_bytes(kBlock, line, sizeof line);
    h.set_reg(reg::s0, 0x5050);
    h.set_reg(reg::s1, 0x6060);
    h.call(printer, {kBlock, 0x123});
    EXPECT_EQ(ops, (std::vector<TextOp>{chr('H', 0x123), chr(0x8140, 0x123), chr('I', 0x123)}));
    const auto next = h.calls_to(res_text_next_char);
    ASSERT_EQ(next.size(), 4u);
    EXPECT_EQ(next[1].arg(0), kBlock + 1);
    EXPECT_EQ(next[3].arg(0), kBlock + 4);
    EXPECT_EQ(next[0].arg(1), kDefaultStackTop - 40 + 16);
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    EXPECT_EQ(h.reg(reg::s1), 0x6060u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
