// The region program's formatted console print (0x80118794) and its engine (0x801187D4),
// with the engine's multi-entry body and region_extra's precision digits, run in the
// reference host on the synthetic region image: the console text that reaches the kernel's
// write for file 1 and the engine's count, per format.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "guest/region/console.h"
#include "guest/region/system.h"
#include "host/hardware/kernel.h"
#include "host/testing/psxhost_gtest.h"
#include "region_image.h"

namespace {

using namespace psxhost;
using namespace region;

constexpr uint32_t kFormat = 0x80160000;
constexpr uint32_t kText = 0x80160400;     // string arguments
constexpr uint32_t kText2 = 0x80160480;
constexpr uint32_t kStore = 0x80160500;    // count-store target

// A string argument: the word is its address at kText (0: the null pointer).
struct Arg {
    uint32_t word = 0;
    const char* text = nullptr;
};

class RegionFormat : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/region_main.so");
        region_image::install_region_image(h);
        kernel = install_kernel(h);
    }

    struct Printed {
        std::string text;
        int32_t count;
    };
    Printed print(const std::string& format, std::vector<uint32_t> args = {}) {
        h.write_bytes(kFormat, format.data(), format.size());
        h.write8(kFormat + static_cast<uint32_t>(format.size()), 0);
        args.insert(args.begin(), kFormat);
        kernel->console.clear();
        const auto count = static_cast<int32_t>(h.call(rg_print, args));
        return {kernel->console, count};
    }
    uint32_t text(const char* s, uint32_t at = kText) {
        h.write_string(at, s);
        return at;
    }

    std::shared_ptr<KernelRecord> kernel;
};

// Every conversion with its flags, widths and precisions: the text written and the count
// (conversions count their field, echoes 1, literal characters nothing).
TEST_F(RegionFormat, ConversionsFlagsWidthsAndPrecisions) {
    struct Case {
        const char* format;
        std::vector<uint32_t> args;
        const char* text;
        int32_t count;
    };
    const uint32_t minus5 = static_cast<uint32_t>(-5), minus42 = static_cast<uint32_t>(-42);
    const Case cases[] = {
        {"plain text", {}, "plain text", 0},
        {"", {}, "", 0},
        {"a%db", {7}, "a7b", 1},
        // signed decimal
        {"%d", {42}, "42", 2},
        {"%i", {minus42}, "-42", 3},
        {"%d", {0x80000000}, "-2147483648", 11},
        {"%hd", {0x00008000}, "32768", 5},                 // always the whole word
        {"%5d", {42}, "   42", 5},
        {"%12d", {42}, "          42", 12},
        {"%1d", {12345}, "12345", 5},                      // a field wider than its width
        {"%4294967295d", {42}, "42", 2},                   // width digits that wrap to -1: no fill
        {"%+d", {5}, "+5", 2},
        {"%+d", {minus5}, "-5", 2},
        {"% d", {5}, " 5", 2},
        {"% +d", {5}, "+5", 2},
        {"%+ d", {5}, "+5", 2},                            // a space does not replace '+'
        {"%06d", {minus42}, "-00042", 6},
        {"%.5d", {minus42}, "-0042", 5},                   // the sign counts toward the precision
        {"%.3d", {minus5}, "-05", 3},
        {"%08.3d", {42}, "     042", 8},                   // a precision drops the zero fill
        {"%.0d", {0}, "", 0},
        {"%2.0d", {0}, "  ", 2},
        {"%.d", {0}, "", 0},                               // '.' without digits: precision 0
        {"%.12d", {5}, "000000000005", 12},
        {"%.2147483648d", {5}, "5", 1},                    // digits that wrap: no precision
        {"%Ld", {9}, "9", 1},                              // flag 0x02 changes nothing
        // widths and precisions from the argument words
        {"%*d", {5, 42}, "   42", 5},
        {"%*d", {minus5, 42}, "42   ", 5},
        {"%0*d", {minus5, 42}, "42   ", 5},                // left-justified: no zero fill
        {"%.*d", {3, 7}, "007", 3},
        {"%.*d", {minus5, 7}, "7", 1},                     // negative: no precision
        // unsigned, octal
        {"%u", {0xFFFFFFFF}, "4294967295", 10},
        {"%hu", {0xFFFF}, "65535", 5},
        {"%o", {8}, "10", 2},
        {"%#o", {8}, "010", 3},
        {"%#o", {0}, "0", 1},
        {"%#.0o", {0}, "", 0},
        {"%#.1o", {0}, "0", 1},
        {"%ho", {0xFFFF}, "177777", 6},
        // hexadecimal: the word path (default digits, no prefix) and the second set
        {"%X", {0xABC}, "ABC", 3},
        {"%#X", {0x1F}, "1F", 2},
        {"%hX", {0x12348000}, "12348000", 8},
        {"%x", {0xABC}, "abc", 3},
        {"%#x", {0x1F}, "0x1f", 4},
        {"%#x", {0}, "0", 1},
        {"%#6x", {0x1F}, "  0x1f", 6},
        {"%#.6x", {0x1F}, "0x001f", 6},
        {"%#.6x", {0x1F}, "0x001f", 6},                    // the prefix counts toward the precision
        {"%-#6x", {0x1F}, "-#6x", 1},                      // '-' is no flag here: echoed
        {"%hx", {0x00008000}, "ffff8000", 8},              // the only sign-extended halfword
        {"%lhx", {0x00008000}, "8000", 4},
        {"%x%X", {0xAB, 0xCD}, "abCD", 4},                 // the second set lasts one conversion
        {"%.0x%X", {0, 0xCD}, "CD", 2},                    // also when it made no digit
        // character, string
        {"%c", {0x12345641}, "A", 1},
        {"%3c", {'A'}, "  A", 3},
        {"%*c", {static_cast<uint32_t>(-3), 'A'}, "A  ", 3},
        {"%+c", {'A'}, "A", 1},                            // no sign on a character
        {"%.3c", {'A'}, "A", 1},                           // nor precision zeros
        // echoes: characters the table does not convert, and those from 121 up
        {"%%", {}, "%", 1},
        {"%z", {}, "z", 1},
        {"%\xE9", {}, "\xE9", 1},
        {"%.3\xE9", {}, "\xE9", 1},                        // digits end at a byte from 128 up
        {"%5%", {}, "%", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const Printed p = print(c.format, c.args);
        EXPECT_EQ(p.text, c.text);
        EXPECT_EQ(p.count, c.count);
    }
}

TEST_F(RegionFormat, StringsWithNullPointerPrecisionAndWidth) {
    struct Case {
        const char* format;
        std::vector<Arg> args;
        const char* text;
        int32_t count;
    };
    const Case cases[] = {
        {"%s!", {{0, "hello"}}, "hello!", 5},
        {"%s", {{0, ""}}, "", 0},
        {"%s", {{1, nullptr}}, "(null)", 6},
        {"%.2s", {{0, "hello"}}, "he", 2},
        {"%.3s", {{0, "abcdef"}}, "abc", 3},
        {"%.9s", {{0, "hi"}}, "hi", 2},                    // the zero byte comes first
        {"%.0s", {{0, "hi"}}, "", 0},
        {"%8s", {{0, "hi"}}, "      hi", 8},
        {"%*s|", {{static_cast<uint32_t>(-4), nullptr}, {0, "hi"}}, "hi  |", 4},
        {"%08s", {{0, "hi"}}, "000000hi", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::vector<uint32_t> words;
        for (const Arg& a : c.args) {
            if (a.text != nullptr) words.push_back(text(a.text));
            else words.push_back(a.word == 1 ? 0 : a.word);
        }
        const Printed p = print(c.format, words);
        EXPECT_EQ(p.text, c.text);
        EXPECT_EQ(p.count, c.count);
    }
}

TEST_F(RegionFormat, CountStoreWritesTheCountSoFar) {
    struct Case {
        const char* format;
        uint32_t word, half;   // what kStore holds afterwards (word), and kStore + 2 (half)
    };
    const Case cases[] = {
        {"%3d xy%5d%n", 8, 0},                             // literals do not count
        {"%hn", 0xAAAA0000, 0xAAAA},                       // a halfword: the upper half stays
        {"ab%hn", 0xAAAA0000, 0xAAAA},
        {"%z%hn", 0xAAAA0001, 0xAAAA},
        {"%z%ln", 1, 0},
        {"%z%lhn", 1, 0},                                  // long wins over short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        h.write32(kStore, 0xAAAAAAAA);
        std::string f = c.format;
        std::vector<uint32_t> args;
        if (f.rfind("%3d", 0) == 0) args = {1, 2};
        args.push_back(kStore);
        const Printed p = print(f, args);
        EXPECT_EQ(h.read32(kStore), c.word);
        EXPECT_EQ(h.read16(kStore + 2), c.half);
    }
    EXPECT_EQ(print("%3d xy%5d%n.", {1, 2, kStore}).text, "  1 xy    2.");
}

TEST_F(RegionFormat, NullFormatWritesNothingAndDoesNotFlush) {
    h.write8(gv_console_buf, 'q');
    h.write32(gv_console_count, 1);
    EXPECT_EQ(h.call(rg_print, {0}), 0u);
    EXPECT_EQ(h.call(rg_fmt_engine, {1, 0, kStore}), 0u);
    EXPECT_TRUE(h.calls_to(rg_put_char).empty());
    EXPECT_TRUE(h.calls_to(rg_console_flush).empty());
    EXPECT_EQ(h.read32(gv_console_count), 1u) << "the buffered byte waits";

    const Printed p = print("");
    EXPECT_EQ(p.text, "q") << "an empty format only flushes";
}

// The print routine hands a1..a3 and the caller's stack words on as one list, and every
// output character is one put-char call; one flush ends the format.
TEST_F(RegionFormat, PrintPassesItsArgumentsAsOneListAndFlushesOnce) {
    const Printed p = print("%d %d %d %d %d %d", {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(p.text, "1 2 3 4 5 6");
    ASSERT_EQ(h.calls_to(rg_fmt_engine).size(), 1u);
    const CallRecord engine = h.calls_to(rg_fmt_engine)[0];
    EXPECT_EQ(engine.arg(0), 1u);
    EXPECT_EQ(engine.arg(1), kFormat);
    EXPECT_EQ(engine.arg(2), kDefaultStackTop + 4) << "the caller's second argument word";
    EXPECT_EQ(h.calls_to(rg_put_char).size(), 11u);
    EXPECT_EQ(h.calls_to(rg_console_flush).size(), 1u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// Strings call the length routine, or the byte search with the precision.
TEST_F(RegionFormat, StringPathCallsLengthOrByteSearch) {
    print("%s", {text("abc")});
    ASSERT_EQ(h.calls_to(rg_str_length).size(), 1u);
    EXPECT_EQ(h.calls_to(rg_str_length)[0].arg(0), kText);
    EXPECT_TRUE(h.calls_to(rg_byte_search).empty());
    h.clear_records();
    print("%.2s", {text("abc")});
    expect_calls(h.calls_to(rg_byte_search), {{rg_byte_search, {kText, 0, 2}}});
    EXPECT_TRUE(h.calls_to(rg_str_length).empty());
}

// The engine restores s0..s7 and fp and releases its frame.
TEST_F(RegionFormat, EngineKeepsTheCallersRegisters) {
    h.start(rg_fmt_engine, {1, text("%5.2d|%-s", kText2), kStore});
    const unsigned saved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp};
    for (unsigned r : saved) h.set_reg(r, 0x5000 + r);
    h.write32(kStore, 3);
    h.run();
    EXPECT_EQ(h.reg(reg::v0), 6u);
    for (unsigned r : saved) EXPECT_EQ(h.reg(r), 0x5000 + r) << "register " << r;
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_EQ(kernel->console, "   03|-s");
}

// A table word that names none of the engine's paths leaves the engine for that address
// with the format cursor on the character; a stand-in there goes on past it. The first
// conversion is dispatched by the engine itself, the second by the body behind the wrappers.
TEST_F(RegionFormat, ATableWordOfNoPathLeavesForItsAddress) {
    constexpr uint32_t kPath = 0x801F0000;
    std::vector<uint32_t> cursors;
    h.write32(gv_fmt_table + 4 * 'k', kPath);
    h.stand_in(kPath, [&](Host& host) {
        cursors.push_back(host.reg(reg::s7));
        host.jump(rg_fmt_next);
    }, "table path");
    const Printed p = print("%kb%kc");
    EXPECT_EQ(p.text, "bc");
    EXPECT_EQ(p.count, 0);
    EXPECT_EQ(cursors, (std::vector<uint32_t>{kFormat + 1, kFormat + 4}));
}

// The body behind the five wrappers resumes only at the main loop's blocks.
TEST_F(RegionFormat, BodyAcceptsOnlyTheMainLoopBlocks) {
    for (uint32_t pc : {0x80118824u, 0x80118834u, 0x8011883Cu, 0x80118850u, 0x80118868u, 0x80118E04u,
                        0x80118E0Cu, 0x80118E18u, 0x80118E28u, 0x80118E30u, 0x80118E38u}) {
        SCOPED_TRACE(hex8(pc));
        expect_body_entry(rg_fmt_scan, pc, true);
    }
    for (uint32_t pc : {0x801187D4u, 0x80118880u, 0x801188F0u, 0x80118BA0u, 0x80118C40u, 0x80118CA0u,
                        0x80118E0Au}) {
        SCOPED_TRACE(hex8(pc));
        expect_body_entry(rg_fmt_scan, pc, false);
    }
}

// After every put-char of a literal the host comes back through the wrapper 0x80118E30:
// the body runs the loop up to the table jump, which the engine's paths take over.
TEST_F(RegionFormat, BodyRunsTheLoopBetweenConversions) {
    const Printed p = print("ab%dc%z", {9});
    EXPECT_EQ(p.text, "ab9cz");
    EXPECT_EQ(p.count, 2);
    std::vector<uint32_t> wrappers;
    for (uint32_t pc : h.entries()) {
        if (pc == rg_fmt_next || pc == rg_fmt_scan || pc == rg_fmt_dispatch || pc == rg_fmt_put ||
            pc == rg_fmt_return)
            wrappers.push_back(pc);
    }
    // The returns of the put-chars of 'a', 'b', 'c' and 'z'; the digit's put-char returns
    // into the engine's output stage, which reaches 0x80118E30 by its own jump.
    EXPECT_EQ(std::count(wrappers.begin(), wrappers.end(), rg_fmt_next), 4);
    EXPECT_EQ(std::count(h.entries().begin(), h.entries().end(), rg_fmt_engine), 1);
}

// Blocks the table paths never reach with the image's flags: the halfword fetch of the
// signed, octal and unsigned paths (their own first step sets the long flag). Entered as the
// host resumes them, with the engine's frame laid out and s3 = short alone.
TEST_F(RegionFormat, HalfwordFetchOfTheLongPaths) {
    struct Case {
        uint32_t pc;
        char conversion;
        const char* text;
    };
    const Case cases[] = {
        {0x801189F4, 'd', "-32768"},
        {0x80118A78, 'o', "37777700000"},
        {0x80118B20, 'u', "4294934528"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string f(1, c.conversion);
        h.write_string(kFormat, f);
        h.write32(kStore, 0x12348000);
        kernel->console.clear();
        h.start(c.pc);
        const uint32_t frame = kDefaultStackTop - fmt_frame::size;
        h.set_reg(reg::sp, frame);
        h.write32(frame + 116, kReturnSentinel);
        h.write32(frame + fmt_frame::count, 0);
        h.write32(frame + fmt_frame::precision, 0);
        h.write32(frame + fmt_frame::width, 0);
        h.write32(frame + fmt_frame::digits, gv_fmt_digits);
        h.set_reg(reg::s7, kFormat);
        h.set_reg(reg::s1, kStore);
        h.set_reg(reg::s3, 0x04);
        h.set_reg(reg::s4, 0xFFFFFFFF);
        h.set_reg(reg::fp, 0);
        h.set_reg(reg::v0, 0x04);
        h.run();
        EXPECT_EQ(kernel->console, c.text);
        EXPECT_EQ(h.reg(reg::v0), std::string(c.text).size());
    }
}

// region_extra carries the precision digits as four routines: a slice stop inside them
// brings the host back through region_extra's export (or, at 0x80118944, its owner), which
// goes on at the engine's dispatch 0x80118850 in region_main.
class RegionFormatExtra : public RegionFormat {
protected:
    void SetUp() override {
        RegionFormat::SetUp();
        h.load(PSX_MODULE_DIR "/region_extra.so");
    }
};

TEST_F(RegionFormatExtra, PrecisionDigitsAfterASliceStop) {
    struct Case {
        uint32_t stop;
        bool native;           // the host vouches for the fall-through targets
        const char* format;
        std::vector<uint32_t> args;
        const char* text;
        std::vector<uint32_t> entered;   // region_extra exports entered, in order
    };
    const Case cases[] = {
        {0x801188F0, false, "%.3d", {7}, "007", {0x801188F0, 0x8011892C, 0x801188F0, 0x80118934, 0x8011893C}},
        {0x801188F0, true, "%.3d", {7}, "007", {0x801188F0, 0x8011892C, 0x801188F0, 0x80118934, 0x8011893C}},
        {0x80118910, false, "%.12d", {7}, "000000000007", {0x8011892C, 0x801188F0, 0x8011892C, 0x801188F0,
                                                            0x80118934, 0x8011893C}},
        {0x8011892C, false, "%.3d", {7}, "007", {0x8011892C, 0x801188F0, 0x80118934, 0x8011893C}},
        {0x80118934, false, "%.d", {0}, "", {0x80118934, 0x8011893C}},
        {0x8011893C, false, "%.*d", {2, 7}, "07", {0x8011893C}},
        {0x80118944, false, "%.*d", {static_cast<uint32_t>(-2), 7}, "7", {}},
        {0x80118944, false, "%.2147483648d", {5}, "5", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << hex8(c.stop) << " " << c.format << (c.native ? " native" : ""));
        h.clear_records();
        h.set_native_ok(c.native);
        h.stop_at_block(c.stop);
        const Printed p = print(c.format, c.args);
        EXPECT_EQ(p.text, c.text);
        std::vector<uint32_t> entered;
        for (uint32_t pc : h.entries()) {
            if (pc >= 0x801188F0 && pc < 0x8011894C) entered.push_back(pc);
        }
        EXPECT_EQ(entered, c.entered);
        EXPECT_EQ(std::count(h.entries().begin(), h.entries().end(), rg_fmt_dispatch), 1)
            << "back at the engine's dispatch through its wrapper";
    }
}

// region_extra's routines leave by jumps into the engine, with ra as the engine's last guest
// call left it: no call of the engine's, owed nothing. With the slice stopped at the digit
// test every time, the precisions after the engine's guest calls (the text before each
// conversion, the digits of the first) print as they do without region_extra, no host fault
// comes of them (HostTest fails on any), and no call is left open behind the print.
TEST_F(RegionFormatExtra, PrecisionsAfterGuestCallsOpenNoCall) {
    struct Case {
        const char* format;
        std::vector<uint32_t> args;
        const char* text;
    };
    const Case cases[] = {
        {"%.3d%.3d", {7, 8}, "007008"},
        {"ab%.3dcd%.3d", {7, 8}, "ab007cd008"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        h.clear_records();
        h.stop_at_block(0x801188F0, true);
        EXPECT_EQ(print(c.format, c.args).text, c.text);
        EXPECT_GE(std::count(h.entries().begin(), h.entries().end(), 0x801188F0u), 2) << "region_extra ran both";
        EXPECT_EQ(h.open_call_count(), 0u);
    }
}

// Each of the four routines resumes only at its own block starts.
TEST_F(RegionFormatExtra, PrecisionRoutinesRefuseOtherPcs) {
    struct Case {
        uint32_t routine, pc;
        bool accepted;
    };
    const Case cases[] = {
        {0x801188F0, 0x80118910, true},  {0x801188F0, 0x8011892C, false}, {0x801188F0, 0x801188C4, false},
        {0x8011892C, 0x801188F0, false}, {0x80118934, 0x8011893C, false}, {0x8011893C, 0x80118944, true},
        {0x8011893C, 0x8011894C, false}, {0x8011893C, 0x80118934, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << hex8(c.routine) << " at " << hex8(c.pc));
        h.clear_records();
        psx_func_fn routine = h.export_at(c.routine);
        ASSERT_NE(routine, nullptr);
        if (c.accepted) h.stop_at_block(c.pc);
        h.cpu().pc = c.pc;
        const uint64_t slices = h.counters().slices;
        faults_of([&] {
            h.expect_bad_entries(true);
            routine(&h.cpu());
        });
        if (c.accepted) {
            EXPECT_TRUE(h.bad_entries().empty());
            EXPECT_EQ(h.counters().slices, slices + 1);
        } else {
            ASSERT_EQ(h.bad_entries().size(), 1u);
            EXPECT_EQ(h.bad_entries()[0].expected, c.routine);
            EXPECT_EQ(h.bad_entries()[0].received, c.pc);
            EXPECT_EQ(h.cpu().pc, c.pc);
        }
    }
}

}  // namespace
