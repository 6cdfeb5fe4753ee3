// The labelled line-up of gameplay loop B (0x8013D910): the templates' x with its limits by
// the counter, each template's case (its object pass, text style, label), the label at the
// x the pass left, the model by draw kind, and the jump through the case table: it leaves
// with the word read as the next pc, where the plain routine resumes, also for a word that
// names no case block.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;

constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t kOt = 0x80118000;
constexpr uint32_t templ(uint32_t k) { return gv_obj_templates + obj_rec::size * k; }
constexpr uint32_t cases[obj_kind_count] = {0x8013D9BC, 0x8013D9DC, 0x8013D9FC, 0x8013DA1C, 0x8013DA3C};
constexpr uint32_t passes[obj_kind_count] = {key_pass_1, key_pass_2, key_pass_3, spinning_pass, homing_pass};

struct Label {
    int32_t x, y;
    uint32_t text, style;
};

class Lineup : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        for (uint32_t pc : passes)
            h.stand_in(pc, [this](Host& x) {
                const uint32_t rec = x.arg(0);
                x.write32(rec + obj_rec::pos, x.read32(rec + obj_rec::pos) + pass_moves);
            }, "func_" + hex8(pc));
        h.stand_in(set_text_style, [this](Host& x) { style = x.arg(0); }, "set_text_style");
        h.stand_in(draw_text_12, [this](Host& x) {
            EXPECT_EQ(x.arg(3), 0x808080u);
            labels.push_back({static_cast<int32_t>(x.arg(0)), static_cast<int32_t>(x.arg(1)), x.arg(2), style});
        }, "draw_text_12");
        h.stand_in_value(res_draw_model_b, 0, "res_draw_model_b");
        h.stand_in_value(res_draw_model_d, 0, "res_draw_model_d");
        h.write32(gv_main + main_rec::ot_ptr, kOt);
        for (uint32_t k = 0; k < obj_kind_count; ++k) {
            h.write32(gv_lineup_cases + 4 * k, cases[k]);
            h.write32(templ(k) + obj_rec::draw_kind, 0);
        }
    }
    void all_x(int32_t x) {
        for (uint32_t k = 0; k < obj_kind_count; ++k) h.write32(templ(k) + obj_rec::pos, static_cast<uint32_t>(x));
    }
    int32_t x_of(uint32_t k) { return static_cast<int32_t>(h.read32(templ(k) + obj_rec::pos)); }

    int32_t pass_moves = 0;
    uint32_t style = 0xFF;
    psxhost::Recorded<Label> labels{"the labels drawn"};
};

TEST_F(Lineup, SlidesLeftWithinItsLimitsByTheCounter) {
    struct Case {
        uint32_t counter;
        int32_t x, x_after, label_x;
    };
    const Case table[] = {
        {2431, -736, -768, 144},   {2431, -737, -768, 144},  {2431, -760, -768, 144},
        {100, -768, -768, 144},    {2432, -768, -800, 140},  {0x80000000, -768, -800, 140},
        {3000, -4064, -4096, -272}, {3000, -4065, -4096, -272}, {3000, -4080, -4096, -272},
        {100, 4128, 4096, 752},    {100, 4129, 4096, 752},   {100, 5000, 4096, 752},
        {100, 1536, 1504, 428},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << "counter " << c.counter << " x " << c.x);
        labels.clear();
        h.write32(frame_count, c.counter);
        all_x(c.x);
        h.call(lineup);
        ASSERT_EQ(labels.size(), obj_kind_count);
        for (uint32_t k = 0; k < obj_kind_count; ++k) {
            EXPECT_EQ(x_of(k), c.x_after) << k;
            EXPECT_EQ(labels[k].x, c.label_x) << k;
        }
    }
}

TEST_F(Lineup, EachTemplateRunsItsCaseWithItsPassStyleAndLabel) {
    h.write32(frame_count, 2000);
    all_x(0);
    pass_moves = 80;                        // the label takes x as the pass left it
    const uint32_t kinds[obj_kind_count] = {0, 1, 2, 0, 1};
    for (uint32_t k = 0; k < obj_kind_count; ++k) h.write32(templ(k) + obj_rec::draw_kind, kinds[k]);
    h.call(lineup);
    const int32_t ys[obj_kind_count] = {52, 86, 120, 154, 188};
    const uint32_t styles[obj_kind_count] = {0, 1, 0, 1, 0};
    ASSERT_EQ(labels.size(), obj_kind_count);
    for (uint32_t k = 0; k < obj_kind_count; ++k) {
        SCOPED_TRACE(k);
        const auto p = h.calls_to(passes[k]);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].arg(0), templ(k));
        EXPECT_EQ(labels[k].x, ((-32 + 80) >> 3) + 240);
        EXPECT_EQ(labels[k].y, ys[k]);
        EXPECT_EQ(labels[k].text, gv_lineup_labels + lineup_label_stride * k);
        EXPECT_EQ(labels[k].style, styles[k]);
    }
    // Models by draw kind: 0 the first drawer, 1 the second with style 6, 2 none.
    const auto b = h.calls_to(res_draw_model_b), d = h.calls_to(res_draw_model_d);
    ASSERT_EQ(b.size(), 2u);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(b[0].arg(2), templ(0));
    EXPECT_EQ(b[1].arg(2), templ(3));
    EXPECT_EQ(d[0].arg(2), templ(1));
    EXPECT_EQ(d[1].arg(2), templ(4));
    for (const CallRecord& c : b) {
        EXPECT_EQ(c.arg(0), kOt);
        EXPECT_EQ(c.arg(1), gv_model_view);
    }
    for (const CallRecord& c : d) {
        EXPECT_EQ(c.arg(0), kOt);
        EXPECT_EQ(c.arg(1), gv_model_view);
        EXPECT_EQ(c.arg(3), 6u);
    }
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Lineup, CaseWordsAreFollowedWhereverTheyLead) {
    h.write32(frame_count, 2000);
    all_x(0);
    // Template 0 takes template 1's case; template 2's word names the label block, which the
    // jump leaves to the host and the routine resumes at.
    h.write32(gv_lineup_cases + 0, cases[1]);
    h.write32(gv_lineup_cases + 8, 0x8013DA58);
    h.call(lineup);
    EXPECT_EQ(h.calls_to(key_pass_1).size(), 0u);
    ASSERT_EQ(h.calls_to(key_pass_2).size(), 2u);
    EXPECT_EQ(h.calls_to(key_pass_2)[0].arg(0), templ(0));
    EXPECT_EQ(h.calls_to(key_pass_3).size(), 0u);
    ASSERT_EQ(labels.size(), obj_kind_count) << "every template is still labelled and drawn";
    EXPECT_EQ(labels[0].y, 86);
    EXPECT_EQ(h.calls_to(res_draw_model_b).size(), obj_kind_count);
    EXPECT_EQ(h.calls_to(homing_pass).size(), 1u);
}

TEST_F(Lineup, CaseJumpLeavesWithTheCaseWhereThePlainEntryResumes) {
    h.write32(frame_count, 2000);
    all_x(0);
    psx_func_fn plain = h.export_at(lineup);
    ASSERT_NE(plain, nullptr);
    for (uint32_t k = 0; k < obj_kind_count; ++k) {
        SCOPED_TRACE(k);
        h.write32(gv_lineup_cases, cases[k]);
        h.set_reg(reg::sp, kDefaultStackTop);
        h.cpu().pc = 0;
        plain(&h.cpu());
        EXPECT_EQ(h.cpu().pc, cases[k]) << "the jump leaves with the case as the next pc";
        EXPECT_EQ(h.calls_to(passes[k]).size(), 0u);
        plain(&h.cpu());
        EXPECT_EQ(h.cpu().pc, passes[k]) << "resumed at the case, which calls its pass";
        EXPECT_EQ(h.reg(reg::a0), templ(0));
        EXPECT_EQ(h.reg(reg::ra), cases[k] + 8);
    }
}

}  // namespace
