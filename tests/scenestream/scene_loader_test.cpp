// The scene data loader 0x8013990C and its helpers (0x80139E44, 0x80139E88, 0x80139F38,
// 0x80139F6C, 0x80139F0C, 0x80139E00, 0x801398B0, 0x80139DAC), run from the scenestream
// module in the reference host on synthetic model blocks. Stand-ins: res_alloc hands out
// blocks one after the other, res_free and the primitive editor 0x8013B8D0 are recorded,
// res_memcpy copies, and the two bind routines leave the model header (the data itself),
// the colour list (data + 0x40, kind 2 only) and the primitive list (data + 0x80) in the
// record.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "scene_fixture.h"

namespace {

using namespace sstest;

constexpr uint32_t kLoader = 0x8013990C;
constexpr uint32_t bind2 = 0x80139E44, bind3 = 0x80139E88, list_words = 0x80139F38, list_items = 0x80139F6C;
constexpr uint32_t alloc_flags = 0x80139F0C, clear_flags = 0x80139E00, max_counts = 0x801398B0, free_scene = 0x80139DAC;

constexpr uint32_t kBlock = 0x80148000;
constexpr uint32_t kHeap = 0x80180000;
constexpr uint32_t kColorsAt = 0x40, kListAt = 0x80;   // where the binds find a model's lists

struct Edit {
    uint32_t list, count;
    std::array<uint8_t, 4> rec;
};

class SceneLoader : public SceneTest {
protected:
    void configure() override {
        SceneTest::configure();
        heap = kHeap;
        allocs.clear();
        edits.clear();
        h.stand_in(res_alloc, [this](Host& host) {
            allocs.push_back(host.arg(0));
            host.ret(heap);
            heap += (host.arg(0) + 15) & ~3u;
        }, "res_alloc");
        h.stand_in_value(res_free, 0, "res_free");
        h.stand_in(res_memcpy, [](Host& host) {
            const uint32_t d = host.arg(0), s = host.arg(1), n = host.arg(2);
            const std::vector<uint8_t> bytes = host.read_bytes(s, n);
            host.write_bytes(d, bytes.data(), n);
        }, "res_memcpy");
        h.stand_in(res_bind_instance_model, [](Host& host) {
            const uint32_t rec = host.arg(0), d = host.arg(1);
            host.write32(rec + scene_inst_rec::model, d);
            host.write32(rec + scene_inst_rec::colors, d + kColorsAt);
            host.write32(rec + scene_inst_rec::work, d + kListAt);
            host.write32(rec + 12, 0xB1);
        }, "res_bind_instance_model");
        h.stand_in(res_bind_model_data, [](Host& host) {
            const uint32_t rec = host.arg(0), d = host.arg(1);
            host.write32(rec + scene_inst_rec::model, d);
            host.write32(rec + scene_inst_rec::work, d + kListAt);
            host.write32(rec + 12, 0xB3);
        }, "res_bind_model_data");
        h.stand_in(edit_prims, [this](Host& host) {
            Edit e{host.arg(0), host.arg(1), {}};
            for (uint32_t k = 0; k < 4; ++k) e.rec[k] = static_cast<uint8_t>(host.read8(host.arg(2) + k));
            edits.push_back(e);
        }, "edit_prims");
        h.write32(gv_ss_max_elem_count, 0);
        h.write32(gv_ss_max_color_count, 0);
        h.fill(gv_ss_copy_arena, 0x400, 0xEE);
    }

    // Entry words of the block; model data is written by the helpers below.
    void entries(const std::vector<uint32_t>& words) {
        h.write32(kBlock, static_cast<uint32_t>(words.size()));
        for (size_t i = 0; i < words.size(); ++i) h.write32(kBlock + 4 + 4 * static_cast<uint32_t>(i), words[i]);
    }
    // A kind-2 model at word offset `off`: colours, elements, list words, and a list of
    // items of the given lengths (each item's bytes: its index, its length, 0, 0, ...).
    uint32_t model2(uint32_t off, uint16_t colours, uint16_t elems, const std::vector<uint8_t>& items) {
        const uint32_t d = kBlock + 4 * off;
        uint32_t words = 0;
        for (uint8_t n : items) words += n;
        h.write16(d + scene_model_hdr::colors2, colours);
        h.write16(d + scene_model_hdr::elems2, elems);
        h.write16(d + scene_model_hdr::words2, words);
        h.write16(d + scene_model_hdr::color_count, 0x7777);
        for (uint32_t k = 0; k < colours; ++k) h.write32(d + kColorsAt + 4 * k, 0xC0000000 | (off << 8) | k);
        write_items(d + kListAt, items);
        return d;
    }
    uint32_t model3(uint32_t off, uint16_t colours, uint16_t elems, const std::vector<uint8_t>& items) {
        const uint32_t d = kBlock + 4 * off;
        h.write16(d + scene_model_hdr::items3, static_cast<uint32_t>(items.size()));
        h.write16(d + scene_model_hdr::elems3, elems);
        h.write16(d + scene_model_hdr::color_count, colours);
        for (uint32_t k = 0; k < colours; ++k) h.write32(d + scene_model_hdr::colors3 + 4 * k, 0xD0000000 | (off << 8) | k);
        write_items(d + kListAt, items);
        return d;
    }
    void write_items(uint32_t at, const std::vector<uint8_t>& items) {
        for (size_t i = 0; i < items.size(); ++i) {
            for (uint32_t k = 0; k < 4u * items[i]; ++k) h.write8(at + k, k == 0 ? static_cast<uint32_t>(i) : k == 1 ? items[i] : 0x40 + k);
            at += 4u * items[i];
        }
    }

    void load() { h.call(kLoader, {kBlock}); }
    uint32_t table() { return h.read32(gv_ss_inst_table); }
    uint32_t word(uint32_t i) { return h.read32(table() + 4 * i); }
    uint32_t field(uint32_t rec, uint32_t f) { return h.read32(rec + f); }

    uint32_t heap = kHeap;
    psxhost::Recorded<uint32_t> allocs{"the sizes asked of res_alloc"};
    psxhost::Recorded<Edit> edits{"the primitive edits asked for"};
};

TEST_F(SceneLoader, ModelEntriesBecomeBoundRecordsAndOtherKindsNone) {
    const uint32_t d0 = model2(0x40, 3, 10, {2, 1});
    const uint32_t d2 = model3(0x80, 5, 4, {1, 1, 1});
    const uint32_t d4 = model2(0xC0, 7, 2, {1});
    // kinds 2, 0, 3, 5, 2, 1, then 0x12 (sized as a record, builds none)
    entries({0x02000040, 0x00000000, 0x03000080, 0x05000000, 0x020000C0, 0x01FFFFFF, 0x12000000});
    load();

    EXPECT_EQ(h.read32(gv_ss_entry_words), kBlock + 4);
    EXPECT_EQ(h.read32(gv_ss_entry_count), 7u);
    ASSERT_GE(allocs.size(), 2u);
    EXPECT_EQ(allocs[0], 4u * 7 + 28 * 4);            // three models and the 0x12 entry
    EXPECT_EQ(table(), kHeap);
    const uint32_t r0 = kHeap + 28, r1 = r0 + 28, r2 = r1 + 28;
    EXPECT_EQ((std::vector<uint32_t>{word(0), word(1), word(2), word(3), word(4), word(5), word(6)}),
              (std::vector<uint32_t>{r0, r1, r1, r2, r2, r2 + 28, r2 + 28}));
    // kind 2: bound, +8 := +14, base = colours
    EXPECT_EQ(field(r0, scene_inst_rec::model), d0);
    EXPECT_EQ(field(r0, scene_inst_rec::colors), d0 + kColorsAt);
    EXPECT_EQ(field(r0, scene_inst_rec::work), d0 + kListAt);
    EXPECT_EQ(field(r0, scene_inst_rec::base_colors), d0 + kColorsAt);
    EXPECT_EQ(field(r0, 12), 0xB1u);
    EXPECT_EQ(h.read16(d0 + scene_model_hdr::color_count), 3u);
    EXPECT_EQ(h.read16(d4 + scene_model_hdr::color_count), 7u);
    // kind 3: colours from data + 12
    EXPECT_EQ(field(r1, scene_inst_rec::model), d2);
    EXPECT_EQ(field(r1, scene_inst_rec::colors), d2 + 12);
    EXPECT_EQ(field(r1, scene_inst_rec::base_colors), d2 + 12);
    EXPECT_EQ(field(r1, scene_inst_rec::work), d2 + kListAt);
    EXPECT_EQ(field(r2, scene_inst_rec::model), d4);
    // largest counts over the models: elements 10, 4, 2; colours 3, 5, 7
    EXPECT_EQ(h.read32(gv_ss_max_elem_count), 10u);
    EXPECT_EQ(h.read32(gv_ss_max_color_count), 7u);
    // flag bytes: 7, allocated after the table and cleared
    ASSERT_EQ(allocs.size(), 2u);
    EXPECT_EQ(allocs[1], 7u);
    const uint32_t flags = h.read32(gv_ss_entry_flags);
    EXPECT_EQ(flags, kHeap + ((4u * 7 + 28 * 4 + 15) & ~3u));
    for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(h.read8(flags + i), 0u);
    EXPECT_TRUE(edits.empty());
    EXPECT_TRUE(h.writes_in(gv_ss_copy_arena, gv_ss_copy_arena_end).empty());
}

TEST_F(SceneLoader, AnEmptyBlockAllocatesNothingAndKeepsTheLargestCounts) {
    h.write32(gv_ss_max_elem_count, 9);
    h.write32(gv_ss_max_color_count, 8);
    entries({});
    load();
    EXPECT_EQ(allocs, (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(h.read32(gv_ss_entry_count), 0u);
    EXPECT_EQ(h.read32(gv_ss_max_elem_count), 9u);
    EXPECT_EQ(h.read32(gv_ss_max_color_count), 8u);
    EXPECT_TRUE(h.calls_to(bind2).empty());
    EXPECT_EQ(h.calls_to(clear_flags).size(), 1u);
}

TEST_F(SceneLoader, LargestCountsOnlyGrowOverLoads) {
    model2(0x40, 3, 10, {1});
    entries({0x02000040});
    load();
    model2(0x40, 2, 4, {1});
    model3(0x80, 6, 1, {1});
    entries({0x02000040, 0x03000080});
    load();
    EXPECT_EQ(h.read32(gv_ss_max_elem_count), 10u);
    EXPECT_EQ(h.read32(gv_ss_max_color_count), 6u);
}

TEST_F(SceneLoader, SharedModelsGetPrivateEditedCopies) {
    const uint32_t d0 = model2(0x40, 2, 5, {2, 3, 1});     // 6 words, 3 items
    const uint32_t d1 = model3(0x80, 3, 5, {1, 4});        // 2 items, 5 words
    // entry 2: kind 4 of entry 0, no flags; entry 3: of entry 1, semi (rate 2) + raw off +
    // colours; entry 4: of entry 0, colours only; entry 5: of entry 0, semi at rate 3.
    entries({0x02000040, 0x03000080, 0x04000000, 0x0401001D, 0x04000010, 0x04000007});
    load();
    const uint32_t r0 = kHeap + 4 * 6, r1 = r0 + 28, r2 = r1 + 28, r3 = r2 + 28, r4 = r3 + 28, r5 = r4 + 28;
    EXPECT_EQ(word(5), r5);
    EXPECT_EQ(allocs[0], 4u * 6 + 28 * 6);
    uint32_t a = gv_ss_copy_arena;
    // entry 2: the list copied, the colours as the bind left them
    EXPECT_EQ(field(r2, scene_inst_rec::model), d0);
    EXPECT_EQ(field(r2, scene_inst_rec::work), a);
    EXPECT_EQ(h.read_bytes(a, 24), h.read_bytes(d0 + kListAt, 24));
    EXPECT_EQ(field(r2, scene_inst_rec::colors), d0 + kColorsAt);
    EXPECT_EQ(field(r2, scene_inst_rec::base_colors), d0 + kColorsAt);
    a += 24;
    // entry 3: kind-3 source: list (5 words), two colour copies (3 words each)
    EXPECT_EQ(field(r3, scene_inst_rec::model), d1);
    EXPECT_EQ(field(r3, scene_inst_rec::work), a);
    EXPECT_EQ(h.read_bytes(a, 20), h.read_bytes(d1 + kListAt, 20));
    EXPECT_EQ(field(r3, scene_inst_rec::colors), a + 20);
    EXPECT_EQ(field(r3, scene_inst_rec::base_colors), a + 32);
    EXPECT_EQ(h.read_bytes(a + 20, 12), h.read_bytes(d1 + 12, 12));
    EXPECT_EQ(h.read_bytes(a + 32, 12), h.read_bytes(d1 + 12, 12));
    const uint32_t p3 = a;
    a += 44;
    // entry 4: list and colours (2 words each) from entry 0
    EXPECT_EQ(field(r4, scene_inst_rec::work), a);
    EXPECT_EQ(field(r4, scene_inst_rec::colors), a + 24);
    EXPECT_EQ(field(r4, scene_inst_rec::base_colors), a + 32);
    EXPECT_EQ(h.read32(a + 24), 0xC0004000u);
    EXPECT_EQ(h.read32(a + 36), 0xC0004001u);
    const uint32_t p4 = a;
    a += 40;
    const uint32_t p5 = a;
    EXPECT_EQ(field(r5, scene_inst_rec::work), p5);
    EXPECT_EQ(h.read32(a + 24), 0xEEEEEEEEu);          // nothing past the last copy
    // the edits, on the copies only, bit 0's before bit 3's
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits[0].list, p3);
    EXPECT_EQ(edits[0].count, 2u);
    EXPECT_EQ(edits[0].rec[0], 1);
    EXPECT_EQ(edits[0].rec[2], 2);
    EXPECT_EQ(edits[0].rec[3], 3);
    EXPECT_EQ(edits[1].list, p3);
    EXPECT_EQ(edits[1].count, 2u);
    EXPECT_EQ(edits[1].rec[1], 0);
    EXPECT_EQ(edits[1].rec[3], 4);
    EXPECT_EQ(edits[2].list, p5);
    EXPECT_EQ(edits[2].count, 3u);
    EXPECT_EQ(edits[2].rec[2], 3);
    EXPECT_EQ(edits[2].rec[3], 3);
    EXPECT_NE(p4, p3);
    // shared entries raise no largest count
    EXPECT_EQ(h.read32(gv_ss_max_elem_count), 5u);
    EXPECT_EQ(h.read32(gv_ss_max_color_count), 3u);
}

TEST_F(SceneLoader, SharedModelWithoutAnEarlierModelSourceBuildsNothing) {
    model2(0x40, 1, 1, {1});
    struct Case {
        uint32_t shared;       // the kind-4 entry, placed at index 2
        bool builds;
    };
    const Case cases[] = {
        {0x04000000, true},    // entry 0: kind 2
        {0x04010000, false},   // entry 1: kind 0
        {0x04020000, false},   // itself
        {0x04030000, false},   // a later entry
        {0x04FF0000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.shared);
        configure();
        entries({0x02000040, 0x00000000, c.shared, 0x02000040});
        load();
        const uint32_t r0 = kHeap + 16;
        EXPECT_EQ(word(2), r0 + 28);
        EXPECT_EQ(word(3), r0 + (c.builds ? 56u : 28u));
        EXPECT_EQ(h.calls_to(bind2).size(), c.builds ? 3u : 2u);
        EXPECT_EQ(h.calls_to(res_memcpy).size(), c.builds ? 1u : 0u);
    }
}

TEST_F(SceneLoader, CopiesEndAtTheVramSaveArea) {
    // The copy area holds 2560 words. Entries 2 and 3 copy a 1000-word list each; entry 4
    // (semi-transparent, raw bit off, colours) then has a list that ends exactly at the
    // area's end, or a word past it, from a kind-2 or a kind-3 source.
    struct Case {
        uint32_t kind, last_words;
        bool list_copied;
    };
    for (const Case c : {Case{2, 560, true}, Case{2, 561, false}, Case{3, 560, true}, Case{3, 561, false}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " words " << c.last_words);
        configure();
        model2(0x40, 0, 0, std::vector<uint8_t>(8, 125));   // 1000 words
        std::vector<uint8_t> items(c.last_words / 40, 40);
        if (c.last_words % 40 != 0) items.push_back(static_cast<uint8_t>(c.last_words % 40));
        const uint32_t last = c.kind == 2 ? model2(0x1000, 1, 0, items) : model3(0x1000, 1, 0, items);
        const uint32_t last_colors = c.kind == 2 ? last + kColorsAt : last + scene_model_hdr::colors3;
        entries({0x02000040, c.kind << 24 | 0x1000, 0x04000000, 0x04000000, 0x04010019});
        load();
        const uint32_t r4 = kHeap + 20 + 4 * 28;
        EXPECT_EQ(field(r4, scene_inst_rec::work), c.list_copied ? gv_ss_copy_arena + 8000 : last + kListAt);
        EXPECT_EQ(h.calls_to(res_memcpy).size(), c.list_copied ? 3u : 2u);
        EXPECT_EQ(edits.size(), c.list_copied ? 2u : 0u);
        EXPECT_EQ(field(r4, scene_inst_rec::colors), last_colors);   // no room left for colours either way
        EXPECT_EQ(field(r4, scene_inst_rec::base_colors), last_colors);
        EXPECT_TRUE(h.writes_in(gv_ss_copy_arena_end, gv_ss_copy_arena_end + 0x100).empty());
    }
}

TEST_F(SceneLoader, ColourCopiesThatDoNotFitAreNotMade) {
    // A 2559-word list leaves one word: two colour copies of 1 word do not fit, of 0 do.
    for (uint16_t colours : {0, 1}) {
        SCOPED_TRACE(colours);
        configure();
        const uint32_t src = model2(0x40, colours, 0, {});
        h.write16(src + scene_model_hdr::words2, 2559);
        std::vector<uint8_t> items(2559 / 253, 253);
        items.push_back(2559 % 253);
        write_items(src + kListAt, items);
        entries({0x02000040, 0x04000010});
        load();
        const uint32_t r1 = kHeap + 8 + 28;
        EXPECT_EQ(field(r1, scene_inst_rec::work), gv_ss_copy_arena);
        EXPECT_EQ(field(r1, scene_inst_rec::colors), colours ? src + kColorsAt : gv_ss_copy_arena + 4 * 2559);
        EXPECT_EQ(h.calls_to(res_memcpy).size(), colours ? 1u : 3u);
    }
}

TEST_F(SceneLoader, ASecondLoadStartsTheCopyAreaAgain) {
    model2(0x40, 1, 1, {3});
    entries({0x02000040, 0x04000010});
    load();
    const uint32_t first = field(word(1), scene_inst_rec::work);
    load();
    EXPECT_EQ(first, gv_ss_copy_arena);
    EXPECT_EQ(field(word(1), scene_inst_rec::work), gv_ss_copy_arena);
    EXPECT_EQ(allocs.size(), 4u);     // the earlier blocks are not given back
    EXPECT_TRUE(h.calls_to(res_free).empty());
}

// ---- helpers ----

TEST_F(SceneLoader, ListWordsSumTheLengthsOfTheFirstItems) {
    constexpr uint32_t kList = 0x80166000;
    write_items(kList, {2, 1, 3, 4});
    struct Case {
        int32_t items;
        uint32_t words;
    };
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 2}, Case{3, 6}, Case{4, 10}}) {
        SCOPED_TRACE(c.items);
        EXPECT_EQ(h.call(list_words, {kList, static_cast<uint32_t>(c.items)}), c.words);
    }
}

TEST_F(SceneLoader, ListItemsCountItemsUntilTheirLengthsReachTheWords) {
    constexpr uint32_t kList = 0x80166000;
    write_items(kList, {2, 1, 3});
    h.write8(kList + 24 + 1, 0);      // a fourth item of length 0
    struct Case {
        uint32_t words, items;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{6, 3},
                         Case{7, 3}, Case{0xFFFFFFFF, 3}}) {   // the zero length ends the walk
        SCOPED_TRACE(c.words);
        EXPECT_EQ(h.call(list_items, {kList, c.words}), c.items);
    }
}

TEST_F(SceneLoader, FlagBytesAreClearedUpToTheEntryCount) {
    h.fill(kFlags, 8, 0xAA);
    h.write32(gv_ss_entry_count, 0);
    h.call(clear_flags);
    EXPECT_EQ(h.read8(kFlags), 0xAAu);
    h.write32(gv_ss_entry_count, 5);
    h.call(clear_flags);
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(h.read8(kFlags + i), i < 5 ? 0u : 0xAAu) << i;

    const uint32_t block = heap;
    h.call(alloc_flags, {3});
    EXPECT_EQ(allocs.back(), 3u);
    EXPECT_EQ(h.read32(gv_ss_entry_flags), block);
}

TEST_F(SceneLoader, LargestCountsAreHandedOutAndTheSceneFreed) {
    h.write32(gv_ss_max_elem_count, 12);
    h.write32(gv_ss_max_color_count, 34);
    h.call(max_counts, {0x80166000, 0x80166004});
    EXPECT_EQ(h.read32(0x80166000), 12u);
    EXPECT_EQ(h.read32(0x80166004), 34u);

    h.clear_records();
    h.call(free_scene);
    const auto frees = h.calls_to(res_free);
    ASSERT_EQ(frees.size(), 2u);
    EXPECT_EQ(frees[0].arg(0), kFlags);
    EXPECT_EQ(frees[1].arg(0), kTable);
    EXPECT_EQ(h.read32(gv_ss_inst_table), kTable);
    EXPECT_EQ(h.read32(gv_ss_entry_flags), kFlags);
}

TEST_F(SceneLoader, BindsKeepTheCallersRegisters) {
    const uint32_t d = model3(0x80, 2, 1, {1});
    for (uint32_t bind : {bind2, bind3}) {
        SCOPED_TRACE(testing::Message() << std::hex << bind);
        h.set_reg(psxhost::reg::s0, 0x11);
        h.set_reg(psxhost::reg::s1, 0x22);
        h.call(bind, {inst(0), d});
        EXPECT_EQ(h.reg(psxhost::reg::s0), 0x11u);
        EXPECT_EQ(h.reg(psxhost::reg::s1), 0x22u);
        EXPECT_EQ(h.reg(psxhost::reg::sp), kDefaultStackTop);
        EXPECT_EQ(field(inst(0), scene_inst_rec::base_colors), field(inst(0), scene_inst_rec::colors));
    }
}

}  // namespace
