// The front end's scene set-up (0x80136D90), run from the frontend module in the reference
// host: the model table built from the model block at 0x80154000, the 3D state and the
// first values of the backdrop, entry-mode and fade words.
//
// Stand-ins: the resident routines (recorded; res_alloc answers a fixed block) and the
// host library's 3D services for res_make_identity_matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "guest/frontend/records.h"
#include "guest/frontend/root.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "frontend_routines.h"

namespace {

using namespace fetest;
using namespace psxhost;

constexpr uint32_t table = 0x80160000;   // res_alloc's answer

struct Entry {
    uint16_t offset;   // in words from the start of the block
    uint8_t kind;
};

class SceneSetup : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        install_3d_services(h);
        for (uint32_t pc : {res_reset_heap, res_bind_instance_model, res_set_projection_distance, res_init_3d_screen,
                            res_init_3d_screen_b}) {
            h.stand_in_value(pc, 0x5A5A);
        }
        h.stand_in_value(res_alloc, table);
        // Words the set-up must replace.
        h.write32(fe_backdrop_angle, 0x1234);
        h.write32(fe_backdrop_speed, 3);
        h.write16(fe_entry_mode, 21);
        h.write16(fe_fade_phase, 1);
        h.write16(fe_fade_level, 0);
        for (uint32_t off : {render_cfg_rec::word_1c, render_cfg_rec::word_24, render_cfg_rec::word_28, render_cfg_rec::word_2c})
            h.write32(gv_render_cfg + off, 0xEEEEEEEE);
        h.fill(gv_view_matrix, matrix_rec::size, 0x77);
    }

    void block(const std::vector<Entry>& entries) {
        h.write8(fe_model_block, static_cast<uint32_t>(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            const uint32_t e = fe_model_block + 4 + 4 * static_cast<uint32_t>(i);
            h.write16(e, entries[i].offset);
            h.write8(e + 2, entries[i].kind);
            h.write8(e + 3, 0x99);   // not read
        }
    }

    // The binds made, as (record, model data) pairs.
    psxhost::Recorded<std::pair<uint32_t, uint32_t>> binds() const {
        psxhost::Recorded<std::pair<uint32_t, uint32_t>> out{"the instance model binds"};
        for (const CallRecord& c : h.calls_to(res_bind_instance_model)) out.emplace_back(c.a[0], c.a[1]);
        return out;
    }

    void expect_scene_words() {
        EXPECT_EQ(h.read32(fe_backdrop_angle), 0u);
        EXPECT_EQ(h.read32(fe_backdrop_speed), 16u);
        EXPECT_EQ(static_cast<int16_t>(h.read16(fe_entry_mode)), -1);
        EXPECT_EQ(h.read16(fe_fade_phase), 0u);
        EXPECT_EQ(h.read16(fe_fade_level), 30u);
        EXPECT_EQ(h.read32(gv_render_cfg + render_cfg_rec::word_24), 0u);
        EXPECT_EQ(h.read32(gv_render_cfg + render_cfg_rec::word_28), 4096u);
        EXPECT_EQ(h.read32(gv_render_cfg + render_cfg_rec::word_2c), 4096u);
        EXPECT_EQ(h.read32(gv_render_cfg + render_cfg_rec::word_1c), 0u);
        const uint16_t identity[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
        for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(h.read16(gv_view_matrix + 2 * i), identity[i]) << i;
    }
};

// Record i belongs to entry i; only kind-2 entries are bound, with their model data at the
// block plus four times the entry's word offset.
TEST_F(SceneSetup, BindsTheKindTwoEntriesAndSetsTheScene) {
    block({{0x10, 2}, {0x20, 1}, {0x30, 2}, {0x40, 0}, {0x1234, 2}, {0x50, 3}, {0x60, 0xFF}, {0xFFFF, 2}});
    for (unsigned r = reg::s0; r <= reg::s6; ++r) h.set_reg(r, 0x5EED0000 + r);
    EXPECT_EQ(h.call(scene_setup), 0u);

    const std::vector<uint32_t> want = {res_reset_heap, res_alloc, res_bind_instance_model, res_bind_instance_model,
                                        res_bind_instance_model, res_bind_instance_model, res_set_projection_distance,
                                        res_init_3d_screen, res_init_3d_screen_b, res_make_identity_matrix};
    EXPECT_EQ(h.call_sequence(), want);
    EXPECT_EQ(h.calls_to(res_alloc)[0].a[0], 8u * 32);
    const std::vector<std::pair<uint32_t, uint32_t>> bound = {
        {table + 0, fe_model_block + 0x40},
        {table + 64, fe_model_block + 0xC0},
        {table + 128, fe_model_block + 4 * 0x1234},
        {table + 224, fe_model_block + 4 * 0xFFFF},
    };
    EXPECT_EQ(binds(), bound);
    EXPECT_EQ(h.calls_to(res_set_projection_distance)[0].a[0], 164u);
    const CallRecord screen = h.calls_to(res_init_3d_screen)[0];
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(screen.a[i], 0u);
    EXPECT_EQ(h.calls_to(res_make_identity_matrix)[0].a[0], gv_view_matrix);
    EXPECT_EQ(h.read32(fe_model_table), table);
    expect_scene_words();

    // The four render settings, in their order, the last one just before the second 3D
    // screen set-up.
    auto cfg = h.writes_in(gv_render_cfg + 0x1C, gv_render_cfg + 0x30);
    ASSERT_EQ(cfg.size(), 4u);
    const uint32_t order[] = {0x24, 0x28, 0x2C, 0x1C};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cfg[i].addr, gv_render_cfg + order[i]);
        EXPECT_EQ(cfg[i].width, 4);
    }
    EXPECT_GT(cfg[0].seq, screen.seq);
    EXPECT_LT(cfg[3].seq, h.calls_to(res_init_3d_screen_b)[0].seq);

    // The table address is stored before the first bind.
    const auto t = h.writes_in(fe_model_table, fe_model_table + 4);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_LT(t[0].seq, h.calls_to(res_bind_instance_model)[0].seq);

    for (unsigned r = reg::s0; r <= reg::s6; ++r) EXPECT_EQ(h.reg(r), 0x5EED0000 + r);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The count is an unsigned byte: 0 allocates nothing and binds nothing; 200 entries are
// all walked.
TEST_F(SceneSetup, CountIsAnUnsignedByte) {
    const struct {
        uint32_t count;
        size_t binds;
    } cases[] = {{0, 0}, {1, 1}, {0x80, 0x80}, {200, 200}, {255, 255}};
    for (const auto& c : cases) {
        h.clear_records();
        block(std::vector<Entry>(c.count, Entry{0x100, 2}));
        EXPECT_EQ(h.call(scene_setup), 0u);
        ASSERT_EQ(h.calls_to(res_alloc).size(), 1u);
        EXPECT_EQ(h.calls_to(res_alloc)[0].a[0], 32 * c.count);
        EXPECT_EQ(h.read32(fe_model_table), table);
        const auto b = binds();
        ASSERT_EQ(b.size(), c.binds) << c.count;
        if (!b.empty()) {
            EXPECT_EQ(b.back().first, table + 32 * (c.count - 1));
        }
        EXPECT_EQ(h.calls_to(res_make_identity_matrix).size(), 1u);
        expect_scene_words();
    }
}

// Resuming at each wrapper continues after the call that returned there.
TEST_F(SceneSetup, WrappersResumeAfterEachCall) {
    constexpr uint32_t frame = kDefaultStackTop;
    block({{0x10, 2}, {0x20, 2}, {0x30, 2}});
    const struct {
        uint32_t entry;
        uint32_t v0;
        uint32_t s0, s1, s2, s3, s6;   // loop registers where they matter
        std::vector<uint32_t> calls;
    } cases[] = {
        {0x80136DC0, 0, 0, 0, 0x80150000, 0, 0,
         {res_alloc, res_bind_instance_model, res_bind_instance_model, res_bind_instance_model,
          res_set_projection_distance, res_init_3d_screen, res_init_3d_screen_b, res_make_identity_matrix}},
        {0x80136DD0, table, 0, 3, 0x80150000, 0, 0,
         {res_bind_instance_model, res_bind_instance_model, res_bind_instance_model, res_set_projection_distance,
          res_init_3d_screen, res_init_3d_screen_b, res_make_identity_matrix}},
        {0x80136E1C, 0, 1, 3, fe_model_block, fe_model_block + 8, 32,
         {res_bind_instance_model, res_set_projection_distance, res_init_3d_screen, res_init_3d_screen_b,
          res_make_identity_matrix}},
        {0x80136E38, 0, 0, 0, 0, 0, 0, {res_init_3d_screen, res_init_3d_screen_b, res_make_identity_matrix}},
        {0x80136E4C, 0, 0, 0, 0, 0, 0, {res_init_3d_screen_b, res_make_identity_matrix}},
        {0x80136E6C, 0, 0, 0, 0, 0, 0, {res_make_identity_matrix}},
        {0x80136E78, 0, 0, 0, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "resume at " << c.entry);
        h.clear_records();
        h.write32(fe_model_table, table);
        for (uint32_t i = 0; i < 7; ++i) h.write32(frame + 16 + 4 * i, 0xC0DE0000 + i);
        h.write32(frame + 44, kReturnSentinel);
        h.set_reg(reg::v0, c.v0);
        h.set_reg(reg::s0, c.s0);
        h.set_reg(reg::s1, c.s1);
        h.set_reg(reg::s2, c.s2);
        h.set_reg(reg::s3, c.s3);
        h.set_reg(reg::s4, fe_model_kind_bound);
        h.set_reg(reg::s5, 0x80140000);
        h.set_reg(reg::s6, c.s6);
        EXPECT_EQ(h.call(c.entry), 0u);
        EXPECT_EQ(h.entries().front(), c.entry);
        EXPECT_EQ(h.call_sequence(), c.calls);
        if (c.entry == 0x80136E1C) {
            // Entry 2 of the three: record 2 and its model data.
            const std::vector<std::pair<uint32_t, uint32_t>> bound = {{table + 64, fe_model_block + 0xC0}};
            EXPECT_EQ(binds(), bound);
        }
        if (c.entry == 0x80136DC0) {
            EXPECT_EQ(h.calls_to(res_alloc)[0].a[0], 3u * 32);
        }
        expect_scene_words();
        for (unsigned r = 0; r < 7; ++r) EXPECT_EQ(h.reg(reg::s0 + r), 0xC0DE0000 + r);
        EXPECT_EQ(h.reg(reg::sp), frame + 48);
    }
}

}  // namespace
