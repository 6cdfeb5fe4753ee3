// The player entry screen (0x80136704) and its text panel (0x801365D0): who joins, when the
// screen ends, the players and best score it leaves, the two ships, the panel's texts; and
// the entries of the pre-game screens' multi-entry bodies.
#include "pre_game.h"

namespace pftest {
namespace {

class EntryScreen : public PreGame {
protected:
    void run() {
        base = h.vblanks();
        h.call(entry_screen);
    }
    uint64_t base = 0;
};

TEST_F(EntryScreen, ConfirmsJoinOrEnd) {
    struct Case {
        const char* what;
        uint8_t slot0, slot1;          // states at the start
        uint32_t held1_before;         // pad 1 held when the screen starts
        std::vector<Held> frames;      // the last one ends the screen
        uint32_t players;
        uint8_t slot0_after, slot1_after;
    };
    const Case cases[] = {
        {"pad 1 in: its confirm ends at once", 1, 0, 0, {Held{button_start, 0}}, 1, 1, 0},
        {"pad 2 joins, then pad 1 ends", 1, 0, 0, {Held{0, button_cross}, Held{}, Held{button_circle, 0}}, 3, 1, 1},
        {"pad 2 joins, then pad 2 ends", 1, 0, 0, {Held{0, button_cross}, Held{}, Held{0, button_start}}, 3, 1, 1},
        {"a confirm held from the menu is no press", 1, 0, button_start,
         {Held{button_start, 0}, Held{button_start, 0}, Held{button_start, button_start}, Held{button_start, 0},
          Held{0, button_start}},
         3, 1, 1},
        {"same frame, pad 1 in: pad 2 is not looked at", 1, 0, 0, {Held{button_start, button_start}}, 1, 1, 0},
        {"same frame, pad 2 in: pad 1 joins and pad 2 ends", 0, 1, 0, {Held{button_start, button_start}}, 3, 1, 1},
        {"neither in: the first press joins, the second ends", 0, 0, 0,
         {Held{button_start, 0}, Held{}, Held{button_start, 0}}, 1, 1, 0},
        {"a state of 2 joins without ending", 2, 1, 0, {Held{button_start, 0}, Held{}, Held{0, button_start}}, 3, 1, 1},
        {"a state of 2 counts as taking part", 2, 1, 0, {Held{0, button_start}}, 3, 2, 1},
        {"other buttons do nothing", 1, 0, 0, {Held{pad_down | 0x0010, 0x8000}, Held{}, Held{button_start, 0}},
         1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        h.write8(slot_state(0), c.slot0);
        h.write8(slot_state(1), c.slot1);
        h.write32(gv_pad1_held, c.held1_before);
        script(c.frames);
        run();
        EXPECT_EQ(frames_shown(), c.frames.size());
        EXPECT_EQ(h.read32(play(play_rec::start_slots)), c.players);
        EXPECT_EQ(h.read8(slot_state(0)), c.slot0_after);
        EXPECT_EQ(h.read8(slot_state(1)), c.slot1_after);
        EXPECT_TRUE(sounds().empty());
        EXPECT_EQ(h.read32(frame_count), 100 + c.frames.size());
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(EntryScreen, AJoiningPlayersPromptGoesFromTheNextFrame) {
    h.write8(slot_state(0), 1);
    script({Held{}, Held{0, button_start}, Held{}, Held{button_start, 0}});
    run();
    auto right_prompts = [&](uint64_t k) {
        size_t n = 0;
        for (const Text& t : texts_in(base + k))
            if (t.x == 252 || t.x == 210) ++n;
        return n;
    };
    EXPECT_EQ(right_prompts(0), 2u);
    EXPECT_EQ(right_prompts(1), 2u) << "the joining frame was drawn before its input";
    EXPECT_EQ(right_prompts(2), 0u);
    EXPECT_EQ(right_prompts(3), 0u);
    EXPECT_EQ(h.read32(play(play_rec::start_slots)), 3u);
}

TEST_F(EntryScreen, BestScoreOfTheVariant) {
    struct Case {
        uint16_t variant;
        uint32_t best;
    };
    const Case cases[] = {{2, 41000}, {3, 9000}, {1, 9000}, {0, 9000}, {4, 9000}, {0x0102, 9000}, {0xFFFF, 9000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        fresh();
        h.write8(slot_state(0), 1);
        h.write16(play(play_rec::variant), c.variant);
        h.write32(play(play_rec::saved_best_2), 41000);
        h.write32(play(play_rec::saved_best_3), 9000);
        h.write32(play(play_rec::best_score), 5);
        script({Held{button_start, 0}});
        run();
        EXPECT_EQ(h.read32(play(play_rec::best_score)), c.best);
    }
}

TEST_F(EntryScreen, FrameDrawsBothShipsWithFreshDirectionVectors) {
    h.write8(slot_state(0), 1);
    h.write32(buf_index, 1);
    h.write32(frame_count, 5000);
    script({Held{}, Held{button_start, 0}});
    run();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<int32_t>(h.read32(ship(i) + obj_rec::pos)), i == 0 ? -250 : 250);
        EXPECT_EQ(h.read32(ship(i) + obj_rec::pos + 4), 192u);
        EXPECT_EQ(h.read32(ship(i) + obj_rec::pos + 8), 984u);
        EXPECT_EQ(h.read16(ship(i) + obj_rec::dir), 0u);
        EXPECT_EQ(h.read16(ship(i) + obj_rec::dir + 2), 0u);
        EXPECT_EQ(h.read16(ship(i) + obj_rec::dir + 4), 0xF000u);
    }
    ASSERT_EQ(prepared.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        const int32_t f = 5001 + static_cast<int32_t>(k / 2);
        EXPECT_EQ(prepared[k].record, ship(static_cast<int>(k % 2)));
        const int16_t want[9] = {0, static_cast<int16_t>(8 * f), 0, 0, static_cast<int16_t>(32 * f), 0,
                                 0, static_cast<int16_t>(-64 * f), 0};
        for (int j = 0; j < 9; ++j) EXPECT_EQ(prepared[k].vecs[j], want[j]) << k << " " << j;
    }
    const auto matrices = h.calls_to(res_make_model_matrix_b);
    ASSERT_EQ(matrices.size(), 4u);
    EXPECT_EQ(matrices[0].arg(0), ship(0) + obj_rec::dir);
    EXPECT_EQ(matrices[0].arg(1), kShipMatrix);
    EXPECT_EQ(matrices[1].arg(0), ship(1) + obj_rec::dir);
    EXPECT_EQ(matrices[1].arg(1), kShipMatrix + 32);
    for (const CallRecord& c : h.calls_to(res_prepare_model_b)) EXPECT_EQ(c.arg(1), 1u);
    const auto draws = h.calls_to(res_draw_model_b);
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[1].arg(0), kOtEntry);
    EXPECT_EQ(draws[1].arg(1), gv_model_view);
    EXPECT_EQ(draws[1].arg(2), ship(1));
    EXPECT_EQ(scroll_seen, (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(h.calls_to(res_mul_matrix).at(0).arg(0), gv_camera_matrix);
    EXPECT_EQ(h.calls_to(res_mul_matrix).at(0).arg(2), gv_view_matrix);

    const std::vector<uint32_t> frame = {pad_decode, pad_upkeep, res_service_frame, res_begin_text_frame,
                                         res_make_identity_matrix, res_mul_matrix,
                                         res_make_model_matrix_b, res_prepare_model_b, res_update_model, res_draw_model_b,
                                         res_make_model_matrix_b, res_prepare_model_b, res_update_model, res_draw_model_b,
                                         backdrop, text_panel};
    auto seq = h.call_sequence();
    seq.resize(frame.size());
    EXPECT_EQ(seq, frame);
    expect_presents(1);
    EXPECT_EQ(h.calls_to(res_service_file_load).size(), 2u);
    EXPECT_EQ(h.calls_to(res_wait_vsync).at(1).arg(0), 0u);
}

TEST_F(EntryScreen, PanelShowsPromptsForSlotsNotInAndTheBlinkingLine) {
    struct Want {
        uint32_t str;
        int32_t x, y;
        uint32_t style;
        int font;
    };
    const Want heading1{gv_entry_heading_1, 96, 60, 0, 12};
    const Want left1{gv_entry_prompt_1, 80, 126, 0, 12}, left2{gv_entry_prompt_2, 38, 138, 0, 12};
    const Want heading2{gv_entry_heading_2, 264, 60, 1, 12};
    const Want right1{gv_entry_prompt_1, 252, 126, 1, 12}, right2{gv_entry_prompt_2, 210, 138, 1, 12};
    const Want blink{gv_entry_blink, 120, 200, 2, 8};
    struct Case {
        uint8_t slot0, slot1;
        uint32_t count;
        std::vector<Want> texts;
    };
    const Case cases[] = {
        {0, 0, 0x20, {heading1, left1, left2, heading2, right1, right2, blink}},
        {1, 0, 0x1F, {heading1, heading2, right1, right2}},
        {0, 1, 0x40, {heading1, left1, left2, heading2}},
        {2, 0xFF, 0x3F, {heading1, heading2, blink}},
        {1, 1, 0x7FFFFFE0, {heading1, heading2, blink}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.slot0) << " " << int(c.slot1) << " " << c.count);
        fresh();
        h.write8(slot_state(0), c.slot0);
        h.write8(slot_state(1), c.slot1);
        h.write32(frame_count, c.count);
        h.set_reg(reg::s0, 0x5050);
        h.call(text_panel);
        ASSERT_EQ(texts.size(), c.texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].str, c.texts[i].str) << i;
            EXPECT_EQ(texts[i].x, c.texts[i].x) << i;
            EXPECT_EQ(texts[i].y, c.texts[i].y) << i;
            EXPECT_EQ(texts[i].style, c.texts[i].style) << i;
            EXPECT_EQ(texts[i].font, c.texts[i].font) << i;
            EXPECT_EQ(texts[i].colour, colour_lit) << i;
        }
        EXPECT_EQ(h.reg(reg::s0), 0x5050u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// A multi-entry body resumes at its block starts and refuses its plain entry and any pc
// inside a block, naming its lowest extra entry.
TEST_F(EntryScreen, MultiEntryBodiesAcceptOnlyTheirBlockStarts) {
    struct Case {
        uint32_t wrapper, pc;
        bool accepted;
    };
    const Case cases[] = {
        {0x801365E4, 0x801366B8, true},  {0x801365E4, 0x801365D0, false}, {0x801365E4, 0x801365E8, false},
        {0x8013674C, 0x80136798, true},  {0x8013674C, 0x80136704, false}, {0x8013674C, 0x8013679C, false},
        {0x80136A44, 0x80136E00, true},  {0x80136A44, 0x801369F4, false}, {0x80136A44, 0x80136E04, false},
        {0x80136F6C, 0x801375F0, true},  {0x80136F6C, 0x80136F30, false}, {0x80136F6C, 0x801375F4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.wrapper << " " << c.pc);
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
}

}  // namespace
}  // namespace pftest
