// The textmenu module's exports, and the resume points of its routines: each wrapper enters
// its routine's body where the guest call it stands for returns, so the routine goes on
// with the call or the work that follows there.
#include <gtest/gtest.h>

#include <vector>

#include "textmenu_fixture.h"

namespace tmtest {
namespace {

constexpr uint32_t kFrame = kDefaultStackTop;   // sp of the resumed routine: its own frame

using Entries = TextMenuTest;

TEST_F(Entries, ExportsEveryRoutineAndEveryListedResumePoint) {
    const Module& m = *h.modules().at(0);
    EXPECT_EQ(m.plain, (std::vector<uint32_t>{kRoot, kDispatcher, kMainPage, kSoundPage1, kSoundPage2}));
    const std::vector<uint32_t> wrappers{
        // the dispatcher
        0x80136208, 0x80136220, 0x80136230,
        // the main page
        0x80136268, 0x80136274, 0x80136294, 0x801362AC, 0x801362C4, 0x801362FC, 0x80136308, 0x80136330,
        0x8013650C, 0x80136588, 0x80136590, 0x801365A0, 0x801365C4, 0x801365F4, 0x80136628, 0x80136658,
        // the first sound test page
        0x801366B8, 0x801366C4, 0x801366D0, 0x801366DC, 0x801366E8, 0x801366F4, 0x80136720, 0x80136748,
        0x8013677C, 0x801367C4, 0x801367E4, 0x80136800, 0x8013680C, 0x80136830,
        // the second sound test page
        0x8013686C, 0x80136878, 0x80136884, 0x80136890, 0x8013689C, 0x801368A8, 0x801368B4, 0x801368C0,
        0x801368EC, 0x801368FC, 0x80136920, 0x80136958, 0x801369B0, 0x801369EC, 0x80136A0C, 0x80136A28,
        0x80136A34, 0x80136A58};
    EXPECT_EQ(m.wrappers, wrappers);
}

TEST_F(Entries, EachWrapperGoesOnAfterItsCall) {
    constexpr uint32_t tm = 0x80130000;
    struct Regs {
        uint32_t s0, s1, s2, s3;
    };
    const Regs labels_row1{120, gv_item_labels + 4, 1, tm};      // in the label loop, row 1 located
    const Regs labels_row2{140, gv_item_labels + 8, 2, tm};      // row 1 printed, counters moved on
    const Regs entries{tm_fmt_string, tm, gv_file_entries, tm};  // from the entry texts on
    const Regs after_bar{tm, tm, gv_file_entries, tm};
    const Regs status{tm, tm, tm, 0};
    struct Next {
        uint32_t pc = 0;           // 0: the routine returns without another call
        std::vector<uint32_t> a;   // a0, a1, ... that must match
    };
    struct Case {
        uint32_t entry;
        uint32_t v0;               // result of the call that returned
        Regs regs;
        uint32_t repeat;           // input_rec.repeat
        Next next;
        uint32_t ret;
    };
    constexpr uint32_t id = 100;   // gv_sound_id
    const Case cases[] = {
        {0x80136208, 0xFFFFFFFB, {}, 0, {}, 0xFFFFFFFF},
        {0x80136208, 5, {}, 0, {}, 0},
        {0x80136220, 0xFFFFFFFF, {}, 0, {}, 0},
        {0x80136230, 0xFFFFFFFF, {}, 0, {}, 0},

        {0x80136268, 0, labels_row1, 0, {res_text_printf_b, {tm_title_main}}, 0},
        {0x80136274, 0, labels_row1, 0, {res_text_locate_b, {160, 100}}, 0},
        {0x80136294, 0, labels_row1, 0, {res_text_printf_b, {tm_fmt_string, kLabels + 16}}, 0},
        {0x801362AC, 0, labels_row2, 0, {res_text_locate_b, {160, 140}}, 0},
        {0x801362C4, 0, labels_row2, 0, {res_text_printf_b, {tm_fmt_string, entry_addr(4)}}, 0},
        {0x801362FC, 0, entries, 0, {res_text_locate_b, {260, 150}}, 0},
        {0x80136308, 0, entries, 0, {res_text_printf_b, {tm_fmt_string, entry_addr(4) + 16}}, 0},
        {0x80136330, 0, entries, pad_up, {res_play_sound, {0}}, 0},
        {0x8013650C, 0, after_bar, 0, {res_start_file_load, {gv_file_name}}, 0},
        {0x80136588, 0, after_bar, 0, {res_poll_file_load, {}}, 0},
        {0x80136590, 0, after_bar, 0, {res_service_file_load, {}}, 0},
        {0x80136590, 0xFFFFFFFF, after_bar, 0, {}, 0},
        {0x801365A0, 0, after_bar, 0, {res_poll_file_load, {}}, 0},
        {0x801365C4, 0, after_bar, 0, {}, 0},
        {0x801365F4, 0, after_bar, 0, {}, 0},
        {0x80136628, 0, after_bar, 0, {}, 0},
        {0x80136658, 0, after_bar, 0, {}, 0},

        {0x801366B8, 0, {}, 0, {res_text_printf, {tm_title_sound1}}, 0},
        {0x801366C4, 0, {}, 0, {res_text_locate, {130, 196}}, 0},
        {0x801366D0, 0, {}, 0, {res_text_printf, {tm_line_196}}, 0},
        {0x801366DC, 0, {}, 0, {res_text_locate, {130, 210}}, 0},
        {0x801366E8, 0, {}, 0, {res_text_printf, {tm_line_210}}, 0},
        {0x801366F4, 0, {}, 0, {res_get_sound_info, {id, gv_sound_info1, gv_sound_info1 + 4}}, 0},
        {0x80136720, 0, {}, 0, {}, 0},
        {0x80136748, 0, {}, 0, {res_get_sound_info, {id - 1}}, 0},
        {0x8013677C, 0, {}, 0, {res_get_sound_info, {id + 1}}, 0},
        {0x801367C4, 0, {}, 0, {res_get_sound_info, {id}}, 0},
        {0x801367E4, 0, {}, 0, {res_get_sound_info, {id, gv_sound_info1, gv_sound_info1 + 4}}, 0},
        {0x80136800, 0, status, 0, {res_text_locate, {130, 130}}, 0},
        {0x8013680C, 0, status, 0, {res_text_printf, {tm_fmt_status, id}}, 0},
        {0x80136830, 0, status, 0, {}, 0},

        {0x8013686C, 0, {}, 0, {res_text_printf, {tm_title_sound2}}, 0},
        {0x80136878, 0, {}, 0, {res_text_locate, {130, 180}}, 0},
        {0x80136884, 0, {}, 0, {res_text_printf, {tm_line_180}}, 0},
        {0x80136890, 0, {}, 0, {res_text_locate, {130, 196}}, 0},
        {0x8013689C, 0, {}, 0, {res_text_printf, {tm_line_196}}, 0},
        {0x801368A8, 0, {}, 0, {res_text_locate, {130, 210}}, 0},
        {0x801368B4, 0, {}, 0, {res_text_printf, {tm_line_210}}, 0},
        {0x801368C0, 0, {}, 0, {res_get_sound_info, {id, gv_sound_info2, gv_sound_info2 + 4}}, 0},
        {0x801368EC, 0, {}, 0, {res_audio_stop, {1}}, 0},
        {0x801368FC, 0, {}, 0, {}, 0},
        {0x80136920, 0, {}, 0, {res_get_sound_info, {196}}, 0},   // 99 is below the page's ids: wrapped
        {0x80136958, 0, {}, 0, {res_get_sound_info, {id + 1}}, 0},
        {0x801369B0, 0, {}, 0, {res_get_sound_info, {id}}, 0},
        {0x801369EC, 0, {}, 0, {res_get_sound_info, {id}}, 0},
        {0x80136A0C, 0, {}, 0, {res_get_sound_info, {id, gv_sound_info2, gv_sound_info2 + 4}}, 0},
        {0x80136A28, 0, status, 0, {res_text_locate, {130, 130}}, 0},
        {0x80136A34, 0, status, 0, {res_text_printf, {tm_fmt_status, id}}, 0},
        {0x80136A58, 0, status, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "resume at " << c.entry << " v0 " << c.v0);
        fresh();
        h.write32(gv_menu_item, 2);
        h.write32(gv_file_index, 4);
        h.write32(gv_sound_id, id);
        h.write32(kPacketPtr, 0x80120000);
        h.write32(kBufIndex, 0);
        pad(0, 0, c.repeat);
        // The routine's frame as its prologue left it: the caller's s0-s3 and ra.
        for (uint32_t off = 16; off < 40; off += 4) h.write32(kFrame + off, 0xC0DE0000 + off);
        const uint32_t ra_off = c.entry < kMainPage ? 16 : c.entry < kSoundPage1 ? 32 : 36;
        h.write32(kFrame + ra_off, kReturnSentinel);
        h.set_reg(reg::s0, c.regs.s0);
        h.set_reg(reg::s1, c.regs.s1);
        h.set_reg(reg::s2, c.regs.s2);
        h.set_reg(reg::s3, c.regs.s3);
        h.set_reg(reg::v0, c.v0);

        EXPECT_EQ(h.call(c.entry), c.ret);
        ASSERT_FALSE(h.stopped());
        ASSERT_FALSE(h.entries().empty());
        EXPECT_EQ(h.entries().front(), c.entry);
        const auto& calls = h.calls();
        if (c.next.pc == 0) {
            EXPECT_TRUE(calls.empty()) << h.call_trace_text();
            continue;
        }
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0].pc, c.next.pc) << h.call_trace_text();
        for (size_t i = 0; i < c.next.a.size(); ++i) EXPECT_EQ(calls[0].arg(static_cast<unsigned>(i)), c.next.a[i]) << i;
    }
}

}  // namespace
}  // namespace tmtest
