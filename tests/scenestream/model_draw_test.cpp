// The model handlers' helpers run from the scenestream module in the reference host: the
// primitive attribute edit (0x8013B8D0) and the model instance draw (0x8013B9B0) with the
// host's geometry engine.
#include <gtest/gtest.h>

#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/player.h"
#include "guest/scenestream/prims.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;

constexpr uint32_t attr_edit = 0x8013B8D0;
constexpr uint32_t inst_draw = 0x8013B9B0;
constexpr uint32_t kItems = 0x80150000;
constexpr uint32_t kEdit = 0x80151000;

// One primitive item: its word count, flags, code and (textured) page.
struct Item {
    uint8_t words, flags, code;
    uint16_t tpage;
};

class AttrEdit : public HostTest {
protected:
    void SetUp() override { h.load(PSX_MODULE_DIR "/scenestream.so"); }
    // Lays the items out back to back (4 x words bytes each, at least 20 bytes apart when
    // a word count is 0); returns their addresses.
    psxhost::Recorded<uint32_t> lay_out(const std::vector<Item>& items) {
        psxhost::Recorded<uint32_t> at{"the addresses of the items laid out"};
        uint32_t a = kItems;
        h.fill(kItems, 0x400, 0x5A);
        for (const Item& it : items) {
            at.push_back(a);
            h.write8(a + prim_item::len, it.words);
            h.write8(a + prim_item::attr, it.flags);
            h.write8(a + prim_item::code, it.code);
            h.write16(a + prim_item::tpage, it.tpage);
            a += it.words != 0 ? 4u * it.words : 20u;
        }
        return at;
    }
    Item item_at(uint32_t a) {
        return {static_cast<uint8_t>(h.read8(a + prim_item::len)), static_cast<uint8_t>(h.read8(a + prim_item::attr)),
                static_cast<uint8_t>(h.read8(a + prim_item::code)), static_cast<uint16_t>(h.read16(a + prim_item::tpage))};
    }
    uint32_t edit(uint32_t first, int32_t count, uint8_t trans, uint8_t raw, uint8_t rate, uint8_t select) {
        const uint8_t rec[4] = {trans, raw, rate, select};
        h.write_bytes(kEdit, rec, 4);
        return h.call(attr_edit, {first, static_cast<uint32_t>(count), kEdit});
    }
};

TEST_F(AttrEdit, EditsEachItemAsTheSelectBitsSay) {
    // A textured item (code bit 2), an untextured one, a long textured one.
    const std::vector<Item> items{{10, 0x81, 0x2C, 0xFFFF}, {5, 0x00, 0x21, 0x0000}, {13, 0x18, 0x3D, 0x0060}};
    struct Case {
        const char* what;
        uint8_t trans, raw, rate, select;
        std::vector<Item> after;
    };
    const Case cases[] = {
        {"semi-transparent at rate 2 (the loader's first edit)", 1, 9, 2, 3,
         {{10, 0x91, 0x2E, 0xFFDF}, {5, 0x10, 0x23, 0x0000}, {13, 0x10, 0x3F, 0x0040}}},
        {"raw texturing off (the loader's second edit)", 9, 0, 9, 4,
         {{10, 0x81, 0x2C, 0xFFFF}, {5, 0x00, 0x20, 0x0000}, {13, 0x18, 0x3C, 0x0060}}},
        {"select 0 walks and changes nothing", 1, 1, 3, 0, items},
        {"values are not masked", 2, 3, 7, 7,
         {{10, 0xB9, 0x2F, 0xFFFF}, {5, 0x38, 0x27, 0x00E0}, {13, 0x38, 0x3F, 0x00E0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto at = lay_out(items);
        EXPECT_EQ(edit(kItems, 3, c.trans, c.raw, c.rate, c.select), 0u);
        for (size_t i = 0; i < at.size(); ++i) {
            const Item got = item_at(at[i]);
            EXPECT_EQ(got.words, c.after[i].words) << i;
            EXPECT_EQ(got.flags, c.after[i].flags) << i;
            EXPECT_EQ(got.code, c.after[i].code) << i;
            EXPECT_EQ(got.tpage, c.after[i].tpage) << i;
        }
    }
}

TEST_F(AttrEdit, CountOfZeroOrLessTouchesNothing) {
    lay_out({{4, 0, 0x2C, 0}});
    for (int32_t count : {0, -1, INT32_MIN}) {
        SCOPED_TRACE(count);
        h.clear_records();
        EXPECT_EQ(edit(kItems, count, 1, 1, 1, 7), 0u);
        EXPECT_TRUE(h.writes().empty());
    }
}

TEST_F(AttrEdit, ItemOfWordCountZeroIsEditedOnEveryRemainingPass) {
    const auto at = lay_out({{3, 0, 0x20, 0}, {0, 0, 0x20, 0}, {3, 0, 0x20, 0}});
    h.clear_records();
    edit(kItems, 3, 1, 0, 0, 1);
    EXPECT_EQ(item_at(at[0]).code, 0x22);
    EXPECT_EQ(item_at(at[1]).code, 0x22);
    EXPECT_EQ(item_at(at[2]).code, 0x20) << "never reached";
    EXPECT_EQ(h.writes_in(at[1], at[1] + 4).size(), 2u);
}

// ---- instance draw ----

constexpr uint32_t kOt = ss_ot0 + 16 * 3;
constexpr uint32_t kInst = 0x80152000;
constexpr uint32_t kModel = 0x80152100;
constexpr uint32_t kColors = 0x80152200;
constexpr uint32_t kWork = 0x80152300;
constexpr uint32_t kParams = gv_ss_model_draw_params;

class InstDraw : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/scenestream.so");
        h.stand_in_value(res_draw_scene_part, 0x77, "res_draw_scene_part");
        h.write32(kInst + scene_inst_rec::model, kModel);
        h.write32(kInst + scene_inst_rec::colors, kColors);
        h.write32(kInst + scene_inst_rec::work, kWork);
        h.fill(ss_lit_colors, 64, 0xEE);
    }
    // The light colour matrix's first column (r, g, b) and the background colour, in 4.12.
    void set_light(int32_t lr, int32_t lg, int32_t lb, int32_t rbk, int32_t gbk, int32_t bbk) {
        uint32_t* c = h.cpu().gte_ctrl;
        c[16] = static_cast<uint16_t>(lr);
        c[17] = static_cast<uint32_t>(lg) << 16;
        c[18] = 0;
        c[19] = static_cast<uint16_t>(lb);
        c[20] = 0;
        c[13] = static_cast<uint32_t>(rbk);
        c[14] = static_cast<uint32_t>(gbk);
        c[15] = static_cast<uint32_t>(bbk);
    }
    void set_colors(const std::vector<uint32_t>& colors) {
        h.write16(kModel + scene_model_hdr::color_count, static_cast<uint32_t>(colors.size()));
        for (size_t i = 0; i < colors.size(); ++i) h.write32(kColors + 4 * static_cast<uint32_t>(i), colors[i]);
    }
    uint32_t draw() { return h.call(inst_draw, {kOt, gv_model_view, kInst, kParams}); }
};

TEST_F(InstDraw, LightsEachColourIntoTheScratchpad) {
    struct Case {
        const char* what;
        int32_t lr, lg, lb, rbk, gbk, bbk;
        std::vector<uint32_t> in, out;
    };
    const Case cases[] = {
        {"light 1, 1/2 and 2", 4096, 2048, 8192, 0, 0, 0,
         {0x3C32C864, 0x00FFFFFF, 0x7F000000},     // r, g, b in the low bytes, the code byte passes
         {0x3C646464, 0x00FF7FFF, 0x7F000000}},
        {"the background colour adds to the light", 0, 4096, 4096, 1024, 0, 0, {0x3032C864}, {0x3032C819}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        h.fill(ss_lit_colors, 64, 0xEE);
        set_light(c.lr, c.lg, c.lb, c.rbk, c.gbk, c.bbk);
        set_colors(c.in);
        const uint64_t before = h.counters().gte_commands;
        EXPECT_EQ(draw(), 0x77u) << "the drawer's result";
        EXPECT_EQ(h.counters().gte_commands - before, c.in.size());
        for (size_t i = 0; i < c.out.size(); ++i) EXPECT_EQ(h.read32(ss_lit_colors + 4 * static_cast<uint32_t>(i)), c.out[i]) << i;
        EXPECT_EQ(h.read32(ss_lit_colors + 4 * static_cast<uint32_t>(c.out.size())), 0xEEEEEEEEu) << "only count colours";
    }
}

TEST_F(InstDraw, HandsTheDrawerItsParametersAndTheInstancesList) {
    for (uint32_t count : {0u, 2u}) {
        SCOPED_TRACE(count);
        h.clear_records();
        set_light(4096, 4096, 4096, 0, 0, 0);
        set_colors(std::vector<uint32_t>(count, 0x00102030));
        h.write32(gv_render_cfg + render_cfg_rec::word_24, 0x1234ABCD);
        h.write32(gv_render_cfg + render_cfg_rec::word_28, 0x00005678);
        h.write16(kParams + 0, 0x1111);
        h.write16(kParams + 2, 0x2222);
        h.write16(kParams + 4, 0x4433);
        h.write16(kParams + 6, 0x5555);
        const uint64_t before = h.counters().gte_commands;
        draw();
        EXPECT_EQ(h.counters().gte_commands - before, count);
        EXPECT_EQ(h.read16(ss_draw_param_block + 0), 0xABCDu);
        EXPECT_EQ(h.read16(ss_draw_param_block + 2), 0x5678u);
        EXPECT_EQ(h.read16(ss_draw_param_block + 4), 0x2222u) << "params +2";
        EXPECT_EQ(h.read16(ss_draw_param_block + 6), 0x1111u) << "params +0";
        EXPECT_EQ(h.read8(ss_draw_param_block + 0x34), 0x33u);
        const auto d = h.calls_to(res_draw_scene_part);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].arg(0), kOt);
        EXPECT_EQ(d[0].arg(1), kWork);
        EXPECT_EQ(d[0].arg(2), gv_model_view);
        EXPECT_EQ(d[0].arg(3), kParams);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
