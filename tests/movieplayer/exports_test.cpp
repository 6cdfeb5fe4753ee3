// The movieplayer module's exports: every routine's plain entry and every wrapper of its
// multi-entry body, and nothing for the completion routine 0x80138AA0 or the guest words
// between the decoder driver's routines that belong to no routine.
#include <gtest/gtest.h>

#include <vector>

#include "playback_fixture.h"

namespace {

using namespace mvtest;

TEST(MovieExports, EveryRoutineAndWrapperIsExportedAndNothingElse) {
    Host h;
    const Module& m = h.load(PSX_MODULE_DIR "/movieplayer.so");
    const std::vector<uint32_t> plain = {
        0x80136000, 0x801360C0, 0x80136158, 0x801361D4, 0x8013626C, 0x80136290, 0x801362B4, 0x801363A4,
        0x80136434, 0x801364C0, 0x80136554, 0x801365E8, 0x80136600, 0x80136820, 0x80137720, 0x801379B0,
        0x801385B0, 0x801386FC, 0x801389CC, 0x80138A34, 0x80138BCC, 0x80138C50, 0x80138D70, 0x80138E30,
    };
    const std::vector<uint32_t> wrappers = {
        // decoder reset, tables, starts and completion routines
        0x8013601C, 0x80136024, 0x80136134, 0x80136144, 0x801361C4, 0x801361E4, 0x80136280, 0x801362A4,
        0x80136320, 0x80136330, 0x80136394,
        // decoder transfers, waits and recovery
        0x801363C0, 0x80136450, 0x8013651C, 0x801365B0, 0x8013661C,
        // frame decode
        0x801377B4,
        // playback loop
        0x80138730, 0x80138744, 0x80138768, 0x80138778, 0x80138788, 0x80138798, 0x801387B4, 0x801387C4,
        0x801387E0, 0x80138808, 0x80138824, 0x8013885C, 0x80138864, 0x80138874, 0x80138884, 0x801388B0,
        0x801388C0, 0x801388C8, 0x801388F4, 0x80138928, 0x80138930, 0x8013896C, 0x80138974, 0x80138984,
        0x8013899C,
        // stream start
        0x80138A54, 0x80138A5C, 0x80138A6C, 0x80138A84, 0x80138A8C,
        // frame fetch and poll
        0x80138BF0, 0x80138C20, 0x80138C28, 0x80138C74, 0x80138D04,
        // frame wait
        0x80138DC8,
        // stream restart
        0x80138E58, 0x80138E70, 0x80138E80, 0x80138E88,
    };
    ASSERT_EQ(plain.size(), 24u);
    ASSERT_EQ(wrappers.size(), 57u);
    EXPECT_EQ(m.plain, plain);
    EXPECT_EQ(m.wrappers, wrappers);
    EXPECT_EQ(h.export_at(mv_slice_done), nullptr);
    // The untranslated words have no export, and the routine before them refuses them.
    h.expect_bad_entries(true);
    const struct {
        uint32_t pc, owner;
    } words[] = {{mv_untranslated_a, mv_dec_reset},
                 {mv_untranslated_a_end - 4, mv_dec_reset},
                 {mv_untranslated_b, mv_dec_out_start},
                 {mv_untranslated_b_end - 4, mv_dec_out_start}};
    for (const auto& w : words) {
        SCOPED_TRACE(hex8(w.pc));
        EXPECT_EQ(h.export_at(w.pc), nullptr);
        h.clear_records();
        h.cpu().pc = w.pc;
        h.export_at(w.owner)(&h.cpu());
        ASSERT_EQ(h.bad_entries().size(), 1u);
        EXPECT_EQ(h.bad_entries()[0].expected, w.owner);
        EXPECT_EQ(h.bad_entries()[0].received, w.pc);
    }
}

}  // namespace
