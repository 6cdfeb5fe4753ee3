// The sound test screen's main page (0x80136244): its texts, the highlight bar linked into
// the current ordering table, and the buttons: start carrying out the item (leaving, the
// first sound test page, or the file load and the second page), the items and the file
// list stepped with their wraps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textmenu_fixture.h"

namespace tmtest {
namespace {

constexpr uint32_t kPackets = 0x80120000;

class MainPage : public TextMenuTest {
protected:
    // One call of the page over buffer `b`, the packet area filled with 0xAB and entry 0 of
    // both tables linked to `old_link`.
    uint32_t run_page(uint32_t b = 0, uint32_t old_link = 0x12345678) {
        h.write32(kBufIndex, b);
        h.write32(kPacketPtr, kPackets);
        h.fill(kPackets, 64, 0xAB);
        for (uint32_t k : {0u, 1u}) h.write32(ot_entry(k, 0), old_link);
        return h.call(kMainPage);
    }
};

TEST_F(MainPage, PrintsTheTextsAndLinksTheBarAtItsItem) {
    struct Case {
        uint32_t item, file, buffer;
    };
    const Case cases[] = {{0, 0, 0}, {1, 17, 1}, {2, 42, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        fresh();
        h.write32(gv_menu_item, c.item);
        h.write32(gv_file_index, c.file);
        EXPECT_EQ(run_page(c.buffer), 0u);
        const std::vector<std::string> want{
            "100,40 SOUND MENU", "160,100 ITEM0", "160,120 ITEM1", "160,140 ITEM2",
            "190,150 " + entry_title(c.file), "260,150 " + entry_label(c.file)};
        EXPECT_EQ(printed(TextService::Output::PrintfB), want);
        // The title is printed with its format alone; every other line with a string.
        const auto lines = text->printed(TextService::Output::PrintfB);
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[0].format, tm_title_main);
        for (size_t i = 1; i < 6; ++i) EXPECT_EQ(lines[i].format, tm_fmt_string);
        EXPECT_EQ(lines[4].values, std::vector<uint32_t>{entry_addr(c.file) + file_entry_rec::title});
        EXPECT_EQ(lines[5].values, std::vector<uint32_t>{entry_addr(c.file) + file_entry_rec::label});

        // The bar: linked at the head of entry 0 of the current table only.
        EXPECT_EQ(h.read32(ot_entry(c.buffer, 0)), 0x12000000u | (kPackets & 0xFFFFFF));
        EXPECT_EQ(h.read32(ot_entry(c.buffer ^ 1, 0)), 0x12345678u);
        EXPECT_EQ(h.read32(kPackets), 0x08345678u) << "eight words, then the entry's old link";
        const auto prims = decode_packet(h, kPackets);
        ASSERT_EQ(prims.size(), 1u);
        expect_bar(prims[0], c.item);
        for (uint32_t pad : {15u, 23u, 31u}) EXPECT_EQ(h.read8(kPackets + pad), 0xABu) << pad;
        EXPECT_EQ(h.read8(kPackets + 36), 0xABu);
        EXPECT_EQ(h.read32(kPacketPtr), kPackets + 36);
        EXPECT_TRUE(audio->played.empty());
    }
}

TEST_F(MainPage, ButtonsActOnTheItemsAndTheFileList) {
    constexpr uint32_t S = button_start, U = pad_up, D = pad_down, L = pad_left, R = pad_right;
    struct Case {
        const char* name;
        uint32_t item, file;
        uint32_t held, edge, repeat;
        uint32_t ret;
        uint32_t item_after, file_after, page_after;
        std::vector<uint32_t> sounds;
    };
    const Case cases[] = {
        {"nothing", 1, 3, 0, 0, 0, 0, 1, 3, 0, {}},
        {"start on item 0 leaves", 0, 3, S, S, 0, 0xFFFFFFFF, 0, 3, 0, {2}},
        {"start on item 1", 1, 3, S, S, 0, 0, 1, 3, 1, {2}},
        {"start held, not new", 1, 3, S, 0, 0, 0, 1, 3, 0, {}},
        {"start new, not held", 1, 3, 0, S, 0, 0, 1, 3, 0, {}},
        {"up on item 0 wraps", 0, 3, 0, 0, U, 0, 2, 3, 0, {0}},
        {"up on item 1", 1, 3, 0, 0, U, 0, 0, 3, 0, {0}},
        {"down on item 2 wraps", 2, 3, 0, 0, D, 0, 0, 3, 0, {0}},
        {"down on item 1", 1, 3, 0, 0, D, 0, 2, 3, 0, {0}},
        {"left on entry 0 wraps", 1, 0, 0, 0, L, 0, 1, 42, 0, {0}},
        {"left on entry 42", 1, 42, 0, 0, L, 0, 1, 41, 0, {0}},
        {"right on entry 42 wraps", 1, 42, 0, 0, R, 0, 1, 0, 0, {0}},
        {"right on entry 41", 1, 41, 0, 0, R, 0, 1, 42, 0, {0}},
        {"up and left: only the item", 1, 3, 0, 0, U | L, 0, 0, 3, 0, {0}},
        {"down and right: only the item", 1, 3, 0, 0, D | R, 0, 2, 3, 0, {0}},
        {"left and right: only left", 1, 3, 0, 0, L | R, 0, 1, 2, 0, {0}},
        {"start and up: only start", 1, 3, S, S, U, 0, 1, 3, 1, {2}},
        {"other repeat bits", 1, 3, 0, 0, 0x0FFF, 0, 1, 3, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        h.write32(gv_menu_page, 0);
        h.write32(gv_menu_item, c.item);
        h.write32(gv_file_index, c.file);
        pad(c.held, c.edge, c.repeat);
        EXPECT_EQ(run_page(), c.ret);
        EXPECT_EQ(h.read32(gv_menu_item), c.item_after);
        EXPECT_EQ(h.read32(gv_file_index), c.file_after);
        EXPECT_EQ(h.read32(gv_menu_page), c.page_after);
        EXPECT_EQ(audio->played, c.sounds);
        EXPECT_EQ(h.read32(gv_sound_id), c.page_after == 1 ? 0u : 0x1234u);
        EXPECT_EQ(h.read32(gv_sound_flag), 1u);
        EXPECT_EQ(h.read_string(gv_file_name), kFileName);
        EXPECT_TRUE(file_loads().empty());
        // The texts and the bar show the values from before the buttons.
        EXPECT_EQ(printed(TextService::Output::PrintfB).back(), "260,150 " + entry_label(c.file));
        expect_bar(decode_packet(h, kPackets).at(0), c.item);
    }
}

TEST_F(MainPage, WrapsStoreTheChangedValueFirst) {
    struct Case {
        uint32_t word, start, repeat, wrapped;
    };
    const Case cases[] = {
        {gv_menu_item, 0, pad_up, 2},
        {gv_menu_item, 2, pad_down, 0},
        {gv_file_index, 0, pad_left, 42},
        {gv_file_index, 42, pad_right, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeat);
        fresh();
        h.write32(gv_menu_item, 1);
        h.write32(gv_file_index, 1);
        h.write32(c.word, c.start);
        pad(0, 0, c.repeat);
        run_page();
        std::vector<uint32_t> stored;
        for (const WriteRecord& w : h.writes_in(c.word, c.word + 4)) stored.push_back(w.value);
        const uint32_t changed = c.start + (c.repeat == pad_up || c.repeat == pad_left ? -1u : 1u);
        EXPECT_EQ(stored, (std::vector<uint32_t>{changed, c.wrapped}));
    }
}

TEST_F(MainPage, StartOnItem2LoadsTheChosenFileInsideTheCall) {
    struct Case {
        uint32_t entry;
        uint32_t polls_while_loading;
    };
    const Case cases[] = {{5, 3}, {42, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        fresh();
        loader->polls_while_loading = c.polls_while_loading;
        h.write32(gv_menu_page, 0);
        h.write32(gv_menu_item, 2);
        h.write32(gv_file_index, c.entry);
        pad(button_start, button_start, 0);
        EXPECT_EQ(run_page(), 0u);
        EXPECT_EQ(h.read32(gv_menu_page), 2u);
        EXPECT_EQ(h.read32(gv_sound_id), 172u);
        EXPECT_EQ(h.read32(gv_sound_flag), 0u);
        EXPECT_EQ(h.read32(gv_menu_item), 2u);
        std::string name = kFileName;
        name[0] = code_first(c.entry);
        name[1] = code_second(c.entry);
        EXPECT_EQ(h.read_string(gv_file_name), name);
        EXPECT_EQ(h.writes_in(gv_file_name, gv_file_name + 16).size(), 1u) << "one 16-bit copy";
        EXPECT_EQ(file_loads(), std::vector<std::string>{name});
        EXPECT_EQ(h.calls_to(res_start_file_load).at(0).a[0], gv_file_name);
        ASSERT_EQ(loader->loads.size(), 1u);
        EXPECT_EQ(loader->loads[0].polls, c.polls_while_loading + 1) << "until the poll answers negative";
        EXPECT_EQ(loader->loads[0].services, c.polls_while_loading) << "a service step between polls";
        EXPECT_TRUE(h.calls_to(res_wait_vsync).empty()) << "no frame goes by while the file loads";
        EXPECT_EQ(audio->played, std::vector<uint32_t>{2});
    }
}

}  // namespace
}  // namespace tmtest
