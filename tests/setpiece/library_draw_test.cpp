// The set-piece scene library's pack binding, colour table and model draw, run in the
// reference host from every overlay that carries them (setpiece1 to setpiece4, each at its
// own addresses with its own pointer tables): the pack entries bound to model records, the
// colour words lit by the GTE's CC with and without a tint, the parameter block and the
// scene-part drawer's call, the model draw's culling at the window and depth edges with the
// view matrix and projection on the host's GTE, the bound on the colours lit, and the
// routines resumed at the return address of each of their guest calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/hardware/gte_slots.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/scene_draw_services.h"
#include "library_copies.h"

namespace {

using namespace psxhost;
using namespace libtest;

// Return addresses of the guest calls, from each routine's start.
constexpr uint32_t kBindResume = 0x90;
constexpr uint32_t kColourResume = 0x14C;
constexpr uint32_t kAfterRotation = 0x34, kAfterTranslation = 0x3C, kAfterProjection = 0x68, kAfterMatrix = 0xC4,
                   kAfterScale = 0xD0, kAfterPrepare = 0xDC, kAfterUpdate = 0xE4, kAfterParts = 0x120;

// ---- guest data of the tests ----
constexpr uint32_t kPack = 0x80180000;         // main_rec.res_pack
constexpr uint32_t kEntryTable = 0x40;         // offset of the entry table in the pack
constexpr uint32_t kAnimCounts[10] = {0, 1, 5, 2, 0, 3, 1, 0, 4, 2};
constexpr uint32_t model_off(uint32_t n) { return 0x1000 + 0x100 * n; }
constexpr uint32_t anim_off(uint32_t n) { return 0x2000 + 0x100 * n; }

constexpr uint32_t kRecord = 0x80170000;       // a model record
constexpr uint32_t kRecord2 = 0x80170100;
constexpr uint32_t kMatrix = 0x80171000;       // its matrix_rec
constexpr uint32_t kScale = 0x80171100;        // a scale vector
constexpr uint32_t kBlock = 0x80172000;        // its colour block
constexpr uint32_t kPartData = 0x80173000;     // its part data word
constexpr uint32_t kBigBlock = 0x80100000;     // a colour block of up to 65535 words
constexpr uint32_t kScratch = 0x1F800000;
constexpr uint32_t kParams = kScratch + 0x3C0;
constexpr uint32_t kOt0 = gv_main + main_rec::buf + frame_buf_rec::ot;
constexpr uint32_t ot_of(uint32_t b) { return kOt0 + frame_buf_rec::size * b; }
constexpr uint32_t kRenderCfg24 = 0x1234ABCD;  // words of gv_render_cfg: their low halves reach the drawer
constexpr uint32_t kRenderCfg28 = 0x5678BEEF;
constexpr uint32_t kDrawerResult = 0x77;

// GTE control registers the tests load.
namespace gtec {
constexpr uint8_t rbk = 13, gbk = 14, bbk = 15, lcm = 16, ofx = 24, ofy = 25, h = 26;
}
constexpr uint8_t kGteIr2 = 10, kGteIr3 = 11;

class DrawServicesTest : public LibraryCopyTest {
protected:
    void SetUp() override {
        load_copy();
        install_3d_services(h);
        install_model_services(h);
        prepare();
    }
    // The guest data and stand-ins of one case, afresh.
    virtual void prepare() { draw = install_scene_draw_services(h); }

    std::shared_ptr<SceneDrawService> draw;
};

// ================= pack binding =================

class SceneLibraryBinding : public DrawServicesTest {
protected:
    void prepare() override {
        DrawServicesTest::prepare();
        h.write32(gv_main + main_rec::res_pack, kPack);
        h.write32(kPack + res_pack_table_off, kEntryTable);
        for (uint32_t n = 0; n < 10; ++n) {
            const uint32_t e = kPack + kEntryTable + stage_pack_entry::size * n;
            h.write32(e + stage_pack_entry::model_off, model_off(n));
            h.write32(e + stage_pack_entry::anim_off, anim_off(n));
            h.write16(kPack + anim_off(n) + stage_anim_block::count, kAnimCounts[n]);
        }
        h.fill(copy().models, 0x50, 0xEE);
        draw->bind_result = 0x5A5A;
    }
    uint32_t bind(uint32_t n, uint32_t record, uint32_t anim_word) { return h.call(copy().bind, {n, record, anim_word}); }
};

TEST_P(SceneLibraryBinding, ResolvesTheEntrysOffsetsIntoTheTablesAndTheRecord) {
    const uint32_t entries[] = {0, 1, 2, 8, 9};   // counts 0, 1, 5, 4, 2; 9 is the tables' last slot
    for (uint32_t n : entries) {
        SCOPED_TRACE(testing::Message() << "entry " << n);
        h.clear_records();
        const uint32_t anim_word = kRecord + 0x84;
        EXPECT_EQ(bind(n, kRecord, anim_word), 0x5A5Au) << "res_bind_pack_model's v0 is handed back";

        const uint32_t block = kPack + anim_off(n);
        EXPECT_EQ(h.read32(copy().models + 4 * n), kPack + model_off(n));
        EXPECT_EQ(h.read32(copy().anims + 4 * n), block);
        EXPECT_EQ(h.read32(anim_word), block + 4) << "animation entry 0";
        EXPECT_EQ(h.read32(kRecord + model_rec::frame_data), block + 4 + 4 * kAnimCounts[n]) << "after the entries";

        ASSERT_EQ(h.calls_to(res_bind_pack_model).size(), 1u);
        const CallRecord c = h.calls_to(res_bind_pack_model)[0];
        EXPECT_EQ(c.arg(0), kRecord);
        EXPECT_EQ(c.arg(1), kPack + model_off(n));
        EXPECT_EQ(c.arg(2), anim_word);
        EXPECT_EQ(c.arg(3), copy().anims + 4 * n);
        EXPECT_EQ(h.read32(kRecord + model_rec::color_block), kPack + model_off(n)) << "bound by the stand-in";

        // The frame's ra, then the four stores in their order, all before the resident call.
        const uint32_t sp = kDefaultStackTop - 24;
        const std::vector<uint32_t> expected = {sp + 16, copy().models + 4 * n, copy().anims + 4 * n, anim_word,
                                                kRecord + model_rec::frame_data};
        std::vector<uint32_t> stored;
        for (const WriteRecord& w : h.writes()) {
            if (w.seq < c.seq) stored.push_back(w.norm);
        }
        EXPECT_EQ(stored, expected);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(SceneLibraryBinding, OneEntryBoundToTwoRecordsGivesBothTheSameData) {
    bind(2, kRecord, kRecord + 0x84);
    bind(2, kRecord2, kRecord2 + 0x8C);
    EXPECT_EQ(h.read32(kRecord + 0x84), h.read32(kRecord2 + 0x8C));
    EXPECT_EQ(h.read32(kRecord + model_rec::frame_data), h.read32(kRecord2 + model_rec::frame_data));
    EXPECT_EQ(h.read32(copy().models + 8), kPack + model_off(2));
    EXPECT_EQ(h.read32(copy().anims + 8), kPack + anim_off(2));
}

TEST_P(SceneLibraryBinding, EntriesBoundInTurnKeepTheLastWordWrittenToEachSlot) {
    // setpiece3's tables lie one word apart: entry 1's model slot is entry 0's animation
    // slot, and entry 1's animation slot is the first word of the record after the tables.
    std::map<uint32_t, uint32_t> last;
    for (uint32_t n : {0u, 1u}) {
        bind(n, kRecord, kRecord + 0x84);
        last[copy().models + 4 * n] = kPack + model_off(n);
        last[copy().anims + 4 * n] = kPack + anim_off(n);
        EXPECT_EQ(draw->bindings.back().model, kPack + model_off(n)) << "the model slot read back";
    }
    for (const auto& [addr, value] : last) EXPECT_EQ(h.read32(addr), value) << std::hex << addr;
    if (copy().anims == copy().models + 4) {
        EXPECT_EQ(h.read32(copy().anims), kPack + model_off(1));
        EXPECT_EQ(h.read32(0x80142338), kPack + anim_off(1));
    }
}

TEST_P(SceneLibraryBinding, ExportsEveryEntryAndResumeWrapper) {
    std::vector<uint32_t> plain = {copy().bind}, wrappers = {copy().bind + kBindResume};
    if (copy().colour != 0) {
        plain.push_back(copy().colour);
        wrappers.push_back(copy().colour + kColourResume);
    }
    if (copy().draw != 0) {
        plain.push_back(copy().draw);
        for (uint32_t at : {kAfterRotation, kAfterTranslation, kAfterProjection, kAfterMatrix, kAfterScale, kAfterPrepare,
                            kAfterUpdate, kAfterParts}) {
            wrappers.push_back(copy().draw + at);
        }
    }
    const Module& m = *h.modules().at(0);
    for (uint32_t pc : plain) EXPECT_TRUE(std::count(m.plain.begin(), m.plain.end(), pc) == 1) << std::hex << pc;
    for (uint32_t pc : wrappers) EXPECT_TRUE(std::count(m.wrappers.begin(), m.wrappers.end(), pc) == 1) << std::hex << pc;
}

TEST_P(SceneLibraryBinding, ResumesAfterTheResidentCallAndHandsItsResultBack) {
    expect_hands_back(copy().bind + kBindResume, 0x1357);
}

INSTANTIATE_TEST_SUITE_P(Copies, SceneLibraryBinding, testing::ValuesIn(copies_with(&LibraryCopy::bind)), copy_name);

// ================= colour table =================

// The light colour matrix's first column (R, G, B rows) is 2.0, 1.0, 0.5 and the
// background colour (0, 1/8, 0): with IR1 = 4096 a channel becomes red x 2, green x 9/8,
// blue x 1/2; with IR1 = 2048 red x 1, green x 5/8, blue x 1/4 (truncated, at most 255).
// The other columns are 1.0 everywhere, so they show in the result unless IR2 = IR3 = 0.
void load_lighting(Host& h) {
    psx_cpu_ctx* ctx = &h.cpu();
    const uint32_t l11 = 8192, l21 = 4096, l31 = 2048, one = 4096;
    gte_slots::write_ctrl(ctx, gtec::lcm + 0, l11 | one << 16);   // L11 L12
    gte_slots::write_ctrl(ctx, gtec::lcm + 1, one | l21 << 16);   // L13 L21
    gte_slots::write_ctrl(ctx, gtec::lcm + 2, one | one << 16);   // L22 L23
    gte_slots::write_ctrl(ctx, gtec::lcm + 3, l31 | one << 16);   // L31 L32
    gte_slots::write_ctrl(ctx, gtec::lcm + 4, one);               // L33
    gte_slots::write_ctrl(ctx, gtec::rbk, 0);
    gte_slots::write_ctrl(ctx, gtec::gbk, 0x200);
    gte_slots::write_ctrl(ctx, gtec::bbk, 0);
    gte_slots::write_data(ctx, kGteIr2, 0x1000);
    gte_slots::write_data(ctx, kGteIr3, 0x1000);
}

class SceneLibraryColours : public DrawServicesTest {
protected:
    void prepare() override {
        DrawServicesTest::prepare();
        load_lighting(h);
        h.write32(gv_render_cfg + 0x24, kRenderCfg24);
        h.write32(gv_render_cfg + 0x28, kRenderCfg28);
        h.fill(kScratch, 0x400, 0xAA);
        h.write32(kRecord + model_rec::color_block, kBlock);
        h.write32(kRecord + model_rec::part_data, kPartData);
        h.stand_in_value(res_draw_scene_part, kDrawerResult, "res_draw_scene_part");
    }
    void colours(uint32_t block, uint32_t count, const std::vector<uint32_t>& words) {
        h.write16(block + color_block_rec::count, count);
        for (size_t i = 0; i < words.size(); ++i) h.write32(block + color_block_rec::colours + 4 * static_cast<uint32_t>(i), words[i]);
    }
    uint32_t run(uint32_t tint, uint32_t ot = ot_of(1)) { return h.call(copy().colour, {ot, gv_model_view, kRecord, tint}); }

    // The parameter block the drawer reads, and its one call with the record's part data.
    void expect_drawer_call(uint32_t ot) {
        EXPECT_EQ(h.read16(kParams + 0), kRenderCfg24 & 0xFFFF);
        EXPECT_EQ(h.read16(kParams + 2), kRenderCfg28 & 0xFFFF);
        EXPECT_EQ(h.read16(kParams + 4), 0u);
        EXPECT_EQ(h.read16(kParams + 6), 0u);
        EXPECT_EQ(h.read8(kScratch + 0x3F4), 6u);
        EXPECT_EQ(h.read8(kScratch + 0x3F5), 0xAAu) << "only the byte at 0x1F8003F4";
        EXPECT_EQ(h.read32(kParams + 8), 0xAAAAAAAAu);
        const auto calls = h.calls_to(res_draw_scene_part);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].arg(0), ot);
        EXPECT_EQ(calls[0].arg(1), kPartData);
        EXPECT_EQ(calls[0].arg(2), gv_model_view);
        for (const WriteRecord& w : h.writes_in(kScratch, kScratch + 0x400)) {
            EXPECT_LT(w.seq, calls[0].seq) << "the scratchpad is written before the drawer starts: " << std::hex << w.norm;
        }
    }
};

TEST_P(SceneLibraryColours, LightsEachColourOnTheGteAndAddsATintAsOne32BitSum) {
    const std::vector<uint32_t> words = {0x2A804020, 0x00FFFFFF, 0xFF0000F0};
    struct Case {
        uint32_t tint;
        uint32_t lit[3];
    };
    const Case cases[] = {
        {0, {0x2A404840, 0x007FFFFF, 0xFF0000FF}},            // full weight, saturated at 255
        {0x20, {0x2A202840, 0x003FA01F, 0xFF000110}},         // half weight; red 0xF0 + 0x20 carries into green
        {0x01000000, {0x2B202820, 0x013F9FFF, 0x000000F0}},   // the code byte wraps: nothing saturates
        {0xFFFFFFFF, {0x2A20281F, 0x003F9FFE, 0xFF0000EF}},   // a tint of -1 takes one away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tint " << std::hex << c.tint);
        prepare();
        h.clear_records();
        colours(kBlock, 3, words);
        const uint64_t commands = h.counters().gte_commands;
        EXPECT_EQ(run(c.tint), kDrawerResult);
        for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(h.read32(kScratch + 4 * i), c.lit[i]) << "colour " << i;
        EXPECT_EQ(h.read32(kScratch + 12), 0xAAAAAAAAu);
        EXPECT_EQ(h.counters().gte_commands - commands, 3u);
        expect_drawer_call(ot_of(1));
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(SceneLibraryColours, LightsAtMost240ColoursBelowTheParameterBlock) {
    struct Case {
        uint32_t count;
        uint32_t tint;
        uint32_t lit;
    };
    const Case cases[] = {
        {0, 0, 0}, {0, 0x10, 0},              // no GTE work, but the block and the drawer all the same
        {1, 0, 1},
        {240, 0, 240}, {240, 0x10, 240},      // the last count that fits
        {241, 0, 240}, {241, 0x10, 240},      // the first that does not
        {0xFFFF, 0x10, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " tint " << c.tint);
        prepare();
        h.write32(kRecord + model_rec::color_block, kBigBlock);
        h.write16(kBigBlock + color_block_rec::count, c.count);
        h.fill(kBigBlock + color_block_rec::colours, 4 * 241, 0x10);   // every colour 0x10101010
        h.clear_records();
        const uint64_t commands = h.counters().gte_commands;
        run(c.tint, ot_of(0));
        EXPECT_EQ(h.counters().gte_commands - commands, c.lit);
        EXPECT_EQ(h.writes_in(kScratch, kParams).size(), c.lit * (c.tint != 0 ? 2 : 1));
        const uint32_t colour = c.tint != 0 ? 0x10040A20 : 0x10081220;
        if (c.lit > 0) {
            EXPECT_EQ(h.read32(kScratch + 4 * (c.lit - 1)), colour);
        }
        if (c.lit < 240) {
            EXPECT_EQ(h.read32(kScratch + 4 * c.lit), 0xAAAAAAAAu);
        }
        expect_drawer_call(ot_of(0));
    }
}

TEST_P(SceneLibraryColours, ResumesAfterTheDrawerAndHandsItsResultBack) {
    expect_hands_back(copy().colour + kColourResume, 0x2468);
}

INSTANTIATE_TEST_SUITE_P(Copies, SceneLibraryColours, testing::ValuesIn(copies_with(&LibraryCopy::colour)), copy_name);

// ================= model draw =================

// The view: identity rotation, 1000 units in front (a point at z lies at depth
// (z + 1000) >> 2), projection distance 1000 and the screen offset a case chooses.
constexpr int32_t kViewZ = 1000;
constexpr int32_t kProjection = 1000;

class SceneLibraryModelDraw : public DrawServicesTest {
protected:
    void prepare() override {
        DrawServicesTest::prepare();
        MatrixValue view;
        view.t[2] = kViewZ;
        write_matrix(h, gv_view_matrix, view);
        gte_slots::write_ctrl(&h.cpu(), gtec::h, kProjection);
        screen_offset(0, 0);
        load_lighting(h);
        h.write32(kRecord + model_rec::color_block, kBlock);
        h.write32(kRecord + model_rec::part_data, kPartData);
        h.write16(kBlock + color_block_rec::count, 1);
        h.write32(kBlock + color_block_rec::colours, 0x00404040);
        h.write32(kRecord + model_rec::matrix, kMatrix);
        h.write16(kRecord + model_rec::facing + 0, 4096);    // facing +x
        h.write16(kRecord + model_rec::facing + 2, 0);
        h.write16(kRecord + model_rec::facing + 4, 0);
        MatrixValue marker;
        marker.m[0] = 0x1111;
        write_matrix(h, kMatrix, marker);
        h.write32(kScale + 0, 4096);
        h.write32(kScale + 4, 8192);
        h.write32(kScale + 8, 2048);
        position(0, 0, 3000);
        h.fill(kScratch, 0x400, 0xAA);
        h.stand_in_value(res_draw_scene_part, kDrawerResult, "res_draw_scene_part");
    }
    void screen_offset(int32_t x, int32_t y) {
        gte_slots::write_ctrl(&h.cpu(), gtec::ofx, static_cast<uint32_t>(x) << 16);
        gte_slots::write_ctrl(&h.cpu(), gtec::ofy, static_cast<uint32_t>(y) << 16);
    }
    void position(uint32_t x, uint32_t y, uint32_t z) {
        h.write32(kRecord + model_rec::pos + 0, x);
        h.write32(kRecord + model_rec::pos + 4, y);
        h.write32(kRecord + model_rec::pos + 8, z);
    }
    uint32_t run(uint32_t tint = 0) { return h.call(copy().draw, {kRecord, kScale, tint}); }

    // The set-up calls of a drawn model, in order, with their arguments.
    std::vector<std::vector<uint32_t>> setup_calls() const {
        std::vector<std::vector<uint32_t>> out;
        for (const CallRecord& c : h.calls()) {
            if (c.pc == res_make_model_matrix || c.pc == res_scale_matrix) out.push_back({c.pc, c.arg(0), c.arg(1)});
            if (c.pc == res_prepare_model) out.push_back({c.pc, c.arg(0), c.arg(1)});
            if (c.pc == res_update_model) out.push_back({c.pc, c.arg(0)});
            if (c.pc == copy().parts) out.push_back({c.pc, c.arg(0), c.arg(1), c.arg(2), c.arg(3)});
        }
        return out;
    }
    std::vector<std::vector<uint32_t>> drawn_calls(uint32_t buffer, uint32_t tint) const {
        return {{res_make_model_matrix, kRecord + model_rec::facing, kMatrix},
                {res_scale_matrix, kMatrix, kScale},
                {res_prepare_model, kRecord, 3},
                {res_update_model, kRecord},
                {copy().parts, ot_of(buffer), gv_model_view, kRecord, tint}};
    }
};

TEST_P(SceneLibraryModelDraw, CullsOutsideTheWindowAndTheDepthRange) {
    constexpr uint32_t kSide = 0xFFFF0000;   // a position word whose upper half is set: only the low half counts
    struct Case {
        const char* what;
        int32_t off_x, off_y;                // screen offset
        uint32_t x, y, z;                    // position words
        bool drawn;
    };
    const Case cases[] = {
        {"left edge", -128, 0, 0, 0, 3000, true},
        {"left of it", -129, 0, 0, 0, 3000, false},
        {"right edge", 512, 0, 0, 0, 3000, true},
        {"right of it", 513, 0, 0, 0, 3000, false},
        {"top edge", 0, -128, 0, 0, 3000, true},
        {"above it", 0, -129, 0, 0, 3000, false},
        {"bottom edge", 0, 440, 0, 0, 3000, true},
        {"below it", 0, 441, 0, 0, 3000, false},
        {"x projected inside", 0, 0, 2000, 0, 3000, true},     // screen x about 500
        {"x projected outside", 0, 0, 3000, 0, 3000, false},   // about 750
        {"depth 4096", 0, 0, 0, 0, 16384 - kViewZ, true},
        {"depth 4096, last z", 0, 0, 0, 0, 16387 - kViewZ, true},
        {"depth 4097", 0, 0, 0, 0, 16388 - kViewZ, false},
        {"depth 1", 0, 0, 0, 0, static_cast<uint32_t>(4 - kViewZ), true},
        {"depth 0", 0, 0, 0, 0, static_cast<uint32_t>(3 - kViewZ), false},
        {"behind the view", 0, 0, 0, 0, static_cast<uint32_t>(-2000), false},
        {"upper halves ignored", 0, 0, kSide | 0, 0x00010000, kSide | (16384 - kViewZ), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        screen_offset(c.off_x, c.off_y);
        position(c.x, c.y, c.z);
        h.clear_records();
        EXPECT_EQ(run(), c.drawn ? 0u : 1u);
        ASSERT_EQ(draw->projections.size(), 1u);
        EXPECT_EQ(draw->projections[0].x, static_cast<int16_t>(c.x));
        EXPECT_EQ(draw->projections[0].z, static_cast<int16_t>(c.z));
        const CallRecord p = h.calls_to(res_project_point)[0];
        EXPECT_EQ(p.arg(0), p.sp + 16);
        EXPECT_EQ(p.arg(1), p.sp + 24);
        EXPECT_EQ(p.arg(2), p.sp + 28);
        EXPECT_EQ(p.arg(3), p.sp + 28);
        if (c.drawn) {
            EXPECT_EQ(setup_calls(), drawn_calls(0, 0));
        } else {
            EXPECT_TRUE(setup_calls().empty());
            EXPECT_TRUE(h.writes_in(kScratch, kScratch + 0x400).empty());
            EXPECT_EQ(h.read16(kMatrix), 0x1111u) << "the matrix keeps what it had";
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(SceneLibraryModelDraw, DrawsIntoTheCurrentBuffersTableAndAnswersZero) {
    for (uint32_t buffer : {0u, 1u}) {
        SCOPED_TRACE(buffer);
        prepare();
        h.write32(gv_main + main_rec::buf_index, buffer);
        for (unsigned r = reg::s0; r <= reg::s3; ++r) h.set_reg(r, 0x5000 + r);
        MatrixValue part;
        part.t[0] = -300;
        draw->part_matrices[5] = part;
        h.clear_records();
        EXPECT_EQ(run(0x20), 0u) << "the part drawer's v0 is dropped";
        EXPECT_EQ(h.read32(gv_main + main_rec::part_matrices + 5 * matrix_rec::size + matrix_rec::t), static_cast<uint32_t>(-300))
            << "the pose leaves the part matrices";
        const std::vector<uint32_t> view_loads = {res_load_rotation, res_load_translation};
        ASSERT_GE(h.calls().size(), 3u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(h.calls()[i].pc, view_loads[i]);
            EXPECT_EQ(h.calls()[i].arg(0), gv_view_matrix);
        }
        EXPECT_EQ(h.calls()[2].pc, res_project_point);
        EXPECT_EQ(setup_calls(), drawn_calls(buffer, 0x20));
        // The facing +x turns the model a quarter about y; the scale multiplies the columns.
        const MatrixValue m = read_matrix(h, kMatrix);
        EXPECT_EQ(std::vector<int16_t>(m.m, m.m + 9), (std::vector<int16_t>{0, 0, 2048, 0, 8192, 0, -4096, 0, 0}));
        for (unsigned r = reg::s0; r <= reg::s3; ++r) EXPECT_EQ(h.reg(r), 0x5000 + r);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        if (copy().parts == copy().colour) {
            // This overlay's colour table ran: colour 0x404040 lit at half weight, plus the tint.
            EXPECT_EQ(h.read32(kScratch), 0x00102860u);
            ASSERT_EQ(h.calls_to(res_draw_scene_part).size(), 1u);
            EXPECT_EQ(h.calls_to(res_draw_scene_part)[0].arg(0), ot_of(buffer));
            EXPECT_EQ(h.calls_to(res_draw_scene_part)[0].arg(1), kPartData);
        }
    }
}

TEST_P(SceneLibraryModelDraw, RunsTheSameWhenTheTimeSliceStopsItAtEveryBlock) {
    // Every block start of the model draw and of the colour table: the routines resume
    // there when the host takes the time slice, with nothing native kept.
    const uint32_t draw_blocks[] = {0x00, 0x34, 0x3C, 0x68, 0x84, 0x98, 0xA0, 0xA8, 0xB0,
                                    0xC4, 0xD0, 0xDC, 0xE4, 0x120, 0x124};
    const uint32_t colour_blocks[] = {0x00, 0x1C, 0x34, 0x40, 0x90, 0x98, 0xB0, 0xBC, 0x118, 0x14C};
    for (uint32_t tint : {0u, 0x20u}) {
        SCOPED_TRACE(tint);
        prepare();
        for (uint32_t b : draw_blocks) h.stop_at_block(copy().draw + b, true);
        if (copy().parts == copy().colour) {
            for (uint32_t b : colour_blocks) h.stop_at_block(copy().colour + b, true);
            h.write16(kBlock + color_block_rec::count, 2);
            h.write32(kBlock + color_block_rec::colours + 4, 0x00808080);
        }
        h.clear_records();
        EXPECT_EQ(run(tint), 0u);
        EXPECT_EQ(setup_calls(), drawn_calls(0, tint));
        if (copy().parts == copy().colour) {
            EXPECT_EQ(h.read32(kScratch + 0), tint != 0 ? 0x00102860u : 0x00204880u);
            EXPECT_EQ(h.read32(kScratch + 4), tint != 0 ? 0x002050A0u : 0x004090FFu);
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(SceneLibraryModelDraw, ResumesAfterEachOfItsCalls) {
    // Entered at the return address of each call with the frame and s0..s3 as the routine
    // left them: what is left of the draw runs, and the frame is released.
    constexpr uint32_t frame = 56;
    const uint32_t sp = kDefaultStackTop - frame;
    const std::vector<uint32_t> all = {res_load_translation, res_project_point, res_make_model_matrix, res_scale_matrix,
                                       res_prepare_model, res_update_model, copy().parts};
    struct Case {
        uint32_t at;
        size_t rest;             // calls still to come (the last `rest` of `all`)
        uint32_t depth;          // v0 after the projection
        uint32_t result;
    };
    const Case cases[] = {
        {kAfterRotation, 7, 0, 0},
        {kAfterTranslation, 6, 0, 0},
        {kAfterProjection, 5, 1000, 0},
        {kAfterProjection, 0, 0, 1},
        {kAfterProjection, 0, 0xFFFFFFFF, 1},       // a negative depth is culled
        {kAfterProjection, 0, 0x80000000, 1},
        {kAfterMatrix, 4, 0, 0},
        {kAfterScale, 3, 0, 0},
        {kAfterPrepare, 2, 0, 0},
        {kAfterUpdate, 1, 0, 0},
        {kAfterParts, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "resume at +" << std::hex << c.at << " depth " << c.depth);
        prepare();
        h.write16(sp + 24, 100);       // screen x, y left by the projection
        h.write16(sp + 26, 100);
        for (uint32_t i = 0; i < 4; ++i) h.write32(sp + 32 + 4 * i, 0x6000 + i);   // the caller's s0..s3
        h.set_reg(reg::s0, gv_view_matrix);
        h.set_reg(reg::s1, kRecord);
        h.set_reg(reg::s2, kScale);
        h.set_reg(reg::s3, 0);
        h.set_reg(reg::v0, c.depth);
        h.clear_records();
        EXPECT_EQ(resume(copy().draw + c.at, frame, 48), c.result);
        std::vector<uint32_t> made;
        for (const CallRecord& call : h.calls()) {
            if (call.pc != res_draw_scene_part) made.push_back(call.pc);
        }
        EXPECT_EQ(made, std::vector<uint32_t>(all.end() - static_cast<std::ptrdiff_t>(c.rest), all.end()));
        ASSERT_FALSE(h.entries().empty());
        EXPECT_EQ(h.entries()[0], copy().draw + c.at);
        for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(h.reg(reg::s0 + i), 0x6000 + i);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, SceneLibraryModelDraw, testing::ValuesIn(copies_with(&LibraryCopy::draw)), copy_name);

}  // namespace
