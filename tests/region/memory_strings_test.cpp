// The region program's memory and string routines (0x80118474..0x80118727, 0x80118E74..
// 0x80118F1B), run in the reference host: their answers and the bytes they leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/region/console.h"
#include "host/testing/psxhost_gtest.h"
#include "region_image.h"

namespace {

using namespace psxhost;
using namespace region;

constexpr uint32_t kA = 0x80160000;   // first area / string
constexpr uint32_t kB = 0x80160100;   // second
constexpr uint32_t kNowhere = 0x70000000;   // no guest memory: a read there is a host fault

class RegionStrings : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/region_main.so");
        region_image::install_region_image(h);
    }
    void put(uint32_t at, const std::string& bytes) { h.write_bytes(at, bytes.data(), bytes.size()); }
    std::string bytes(uint32_t at, size_t n) {
        const std::vector<uint8_t> v = h.read_bytes(at, n);
        return std::string(v.begin(), v.end());
    }
    int32_t call(uint32_t pc, std::vector<uint32_t> args) { return static_cast<int32_t>(h.call(pc, args)); }
};

constexpr uint32_t neg(int v) { return static_cast<uint32_t>(v); }

// Both copies move count bytes from the lowest address up; they differ in the order of
// their arguments and in the pointer they answer.
TEST_F(RegionStrings, ByteCopies) {
    struct Case {
        const char* what;
        uint32_t pc, a0, a1, count;
        uint32_t result;
        std::string a_after, b_after;   // 8 bytes at kA and at kB
    };
    const Case cases[] = {
        {"source first", rg_copy_from, kA, kB, 4, kA, "ABCDEFGH", "ABCD...."},
        {"destination first", rg_copy, kB, kA, 4, kB, "ABCDEFGH", "ABCD...."},
        {"all 8", rg_copy, kB, kA, 8, kB, "ABCDEFGH", "ABCDEFGH"},
        {"count 1", rg_copy_from, kA, kB, 1, kA, "ABCDEFGH", "A......."},
        {"count 0", rg_copy, kB, kA, 0, kB, "ABCDEFGH", "........"},
        {"negative count", rg_copy_from, kA, kB, neg(-1), kA, "ABCDEFGH", "........"},
        {"null first argument", rg_copy_from, 0, kB, 4, 0, "ABCDEFGH", "........"},
        {"null destination", rg_copy, 0, kA, 4, 0, "ABCDEFGH", "........"},
        {"overlap from above", rg_copy, kA + 2, kA, 4, kA + 2, "ABABABGH", "........"},
        {"overlap from below", rg_copy, kA, kA + 2, 4, kA, "CDEFEFGH", "........"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(kA, "ABCDEFGH");
        put(kB, "........");
        EXPECT_EQ(h.call(c.pc, {c.a0, c.a1, c.count}), c.result);
        EXPECT_EQ(bytes(kA, 8), c.a_after);
        EXPECT_EQ(bytes(kB, 8), c.b_after);
    }
}

TEST_F(RegionStrings, LengthAndComparisons) {
    struct Case {
        const char* what;
        uint32_t pc;
        const char *s1, *s2;   // nullptr: a null pointer
        uint32_t count;
        int32_t result;
    };
    const Case cases[] = {
        {"length", rg_str_length, "abc", nullptr, 0, 3},
        {"empty length", rg_str_length, "", nullptr, 0, 0},
        {"length of high bytes", rg_str_length, "\x80\xFFx", nullptr, 0, 3},
        {"null length", rg_str_length, nullptr, nullptr, 0, 0},
        {"equal", rg_str_compare, "abc", "abc", 0, 0},
        {"empty", rg_str_compare, "", "", 0, 0},
        {"below", rg_str_compare, "abc", "abd", 0, -1},
        {"above", rg_str_compare, "b", "a", 0, 1},
        {"shorter", rg_str_compare, "ab", "abc", 0, -'c'},
        {"longer", rg_str_compare, "abc", "ab", 0, 'c'},
        {"signed bytes", rg_str_compare, "a", "\x80", 0, 225},
        {"both null", rg_str_compare, nullptr, nullptr, 0, 0},
        {"first null", rg_str_compare, nullptr, "a", 0, -1},
        {"second null", rg_str_compare, "a", nullptr, 0, 1},
        {"bounded: differs after the count", rg_str_compare_n, "abc", "abd", 2, 0},
        {"bounded: differs at the count", rg_str_compare_n, "abc", "abd", 3, -1},
        {"bounded: common terminator", rg_str_compare_n, "ab", "ab", 5, 0},
        {"bounded: shorter", rg_str_compare_n, "ab", "abc", 5, -'c'},
        {"bounded: count 0", rg_str_compare_n, "a", "b", 0, 0},
        {"bounded: negative count", rg_str_compare_n, "a", "b", neg(-3), 0},
        {"bounded: signed bytes", rg_str_compare_n, "\x80", "a", 1, -225},
        {"bounded: nulls before the count", rg_str_compare_n, nullptr, "a", 0, -1},
        {"bounded: second null", rg_str_compare_n, "a", nullptr, 0, 1},
        {"bounded: both null", rg_str_compare_n, nullptr, nullptr, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t p1 = 0, p2 = 0;
        if (c.s1 != nullptr) h.write_string(p1 = kA, c.s1);
        if (c.s2 != nullptr) h.write_string(p2 = kB, c.s2);
        EXPECT_EQ(call(c.pc, {p1, p2, c.count}), c.result);
    }
}

TEST_F(RegionStrings, StringCopies) {
    struct Case {
        const char* what;
        uint32_t pc;
        bool dst, src;   // false: a null pointer
        uint32_t count;
        bool answers_dst;
        std::string after;   // 10 bytes at kB, which start as 'x'
    };
    const std::string x10(10, 'x');
    const Case cases[] = {
        {"copy", rg_str_copy, true, true, 0, true, std::string("abc\0xxxxxx", 10)},
        {"copy, null destination", rg_str_copy, false, true, 0, false, x10},
        {"copy, null source", rg_str_copy, true, false, 0, false, x10},
        {"bounded into 8", rg_str_copy_n, true, true, 8, true, std::string("abc\0\0\0\0\0xx", 10)},
        {"bounded into 4", rg_str_copy_n, true, true, 4, true, std::string("abc\0xxxxxx", 10)},
        {"bounded into 3", rg_str_copy_n, true, true, 3, true, "abcxxxxxxx"},
        {"bounded into 2", rg_str_copy_n, true, true, 2, true, "abxxxxxxxx"},
        {"bounded, count 0", rg_str_copy_n, true, true, 0, true, x10},
        {"bounded, negative count", rg_str_copy_n, true, true, neg(-1), true, x10},
        {"bounded, null destination", rg_str_copy_n, false, true, 8, false, x10},
        {"bounded, null source", rg_str_copy_n, true, false, 8, false, x10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write_string(kA, "abc");
        put(kB, x10);
        const uint32_t result = h.call(c.pc, {c.dst ? kB : 0, c.src ? kA : 0, c.count});
        EXPECT_EQ(result, c.answers_dst ? kB : 0u);
        EXPECT_EQ(bytes(kB, 10), c.after);
    }
}

TEST_F(RegionStrings, Append) {
    struct Case {
        const char* what;
        uint32_t dst, src;
        uint32_t result;
        std::string after;   // 8 bytes at kA
    };
    const std::string start("ab\0xxxxx", 8);
    const Case cases[] = {
        {"append", kA, kB, kA, std::string("abcd\0xxx", 8)},
        {"an empty source", kA, kB + 2, kA, start},
        {"null destination", 0, kB, 0, start},
        {"null source", kA, 0, 0, start},
        {"to itself", kA, kA, 0, start},
        {"its own tail", kA, kA + 1, 0, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(kA, start);
        h.write_string(kB, "cd");
        h.clear_records();
        h.start(rg_str_append, {c.dst, c.src});
        for (unsigned r : {reg::s0, reg::s1, reg::s2}) h.set_reg(r, 0x700 + r);
        h.run();
        EXPECT_EQ(h.reg(reg::v0), c.result);
        EXPECT_EQ(bytes(kA, 8), c.after);
        for (unsigned r : {reg::s0, reg::s1, reg::s2}) EXPECT_EQ(h.reg(r), 0x700 + r);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        if (c.dst != 0 && c.src != 0) {
            expect_calls(h.calls_to(rg_str_length), {{rg_str_length, {c.dst}}, {rg_str_length, {c.src}}});
        } else {
            EXPECT_TRUE(h.calls_to(rg_str_length).empty());
        }
    }
}

TEST_F(RegionStrings, ByteSearch) {
    struct Case {
        const char* what;
        uint32_t area, byte, count;
        uint32_t result;
    };
    const Case cases[] = {
        {"first match", kA, 'c', 6, kA + 2},
        {"last byte of the count", kA, 'c', 3, kA + 2},
        {"just outside the count", kA, 'c', 2, 0},
        {"unsigned bytes", kA, 0xE9, 8, kA + 6},
        {"the low byte of a1", kA, 0xFFFFFF63, 6, kA + 2},
        {"the zero byte", kA, 0, 9, kA + 7},
        {"count 0 reads nothing", kNowhere, 'c', 0, 0},
        {"negative count", kNowhere, 'c', neg(-1), 0},
        {"null area", 0, 'c', 6, 0},
    };
    h.write_string(kA, "abcabc\xE9");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(h.call(rg_byte_search, {c.area, c.byte, c.count}), c.result);
    }
}

TEST_F(RegionStrings, CaseConversions) {
    struct Case {
        uint32_t pc, ch, result;
    };
    const Case cases[] = {
        {rg_to_upper, 'a', 'A'},
        {rg_to_upper, 'z', 'Z'},
        {rg_to_upper, 'A', 'A'},
        {rg_to_upper, '1', '1'},
        {rg_to_upper, 0x161, 'A'},            // the class of the low byte, the low byte returned
        {rg_to_upper, 0xE9, 0xFFFFFFE9},      // sign-extended
        {rg_to_lower, 'A', 'a'},
        {rg_to_lower, 'Z', 'z'},
        {rg_to_lower, 'a', 'a'},
        {rg_to_lower, '@', '@'},
        {rg_to_lower, 0x241, 'a'},
        {rg_to_lower, 0x80, 0xFFFFFF80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << hex8(c.pc) << " " << c.ch);
        EXPECT_EQ(h.call(c.pc, {c.ch}), c.result);
    }
}

}  // namespace
