// The main menu (0x80136F30): its frame, cursor, question, game choices, idle return to
// loop B, the options item, the exit and a stray case-table word.
#include "pre_game.h"

#include "host/testing/gpu_packets.h"

namespace pftest {
namespace {

const uint32_t kItems[5] = {gv_menu_item_0, gv_menu_item_1, gv_menu_item_2, gv_menu_item_3, gv_menu_item_4};

class MainMenu : public PreGame {
protected:
    int32_t run() {
        base = h.vblanks();
        return static_cast<int32_t>(h.call(main_menu));
    }
    // The strings lit in frame k of the last run (0 = its first frame).
    std::vector<uint32_t> lit(size_t k) const { return lit_in(base + k, gv_menu_question); }
    uint64_t base = 0;
};

std::vector<Held> then(std::vector<Held> a, const std::vector<Held>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(MainMenu, IdleFramesEndTheMenuWithLoopBAfterThe601st) {
    struct Case {
        std::vector<Held> frames;
        size_t frames_shown;
    };
    Held nothing_new{0x0001, 0};                      // a press that triggers nothing
    std::vector<Held> held_on(700, Held{pad_left, 0});
    std::vector<Held> late(600, Held{});
    late.push_back(nothing_new);
    std::vector<Held> on_stick(300, Held{});
    on_stick.push_back(Held{0, pad_right});           // any new bit on either pad counts
    const Case cases[] = {
        {{}, 601},
        {{nothing_new}, 1 + 601},                     // frame 1's press resets the count
        {late, 601 + 601},                            // the 601st frame's press comes first
        {on_stick, 301 + 601},
        {held_on, 1 + 601},                           // held from frame 1: one new press only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames.size() << " scripted frames");
        fresh();
        script(c.frames);
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(frames_shown(), c.frames_shown);
        EXPECT_EQ(h.read32(frame_count), 100 + c.frames_shown);
        EXPECT_TRUE(sounds().empty());
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(MainMenu, CursorStepsAndWrapsInTheList) {
    struct Case {
        const char* what;
        std::vector<Held> frames;
        uint32_t lit;
        size_t cursor_sounds;
    };
    const Case cases[] = {
        {"nothing", {}, gv_menu_item_0, 0},
        {"down", taps({pad_down}), gv_menu_item_1, 1},
        {"up from the first wraps", taps({pad_up}), gv_menu_item_4, 1},
        {"down to the last", taps({pad_down, pad_down, pad_down, pad_down}), gv_menu_item_4, 4},
        {"down from the last wraps", taps({pad_down, pad_down, pad_down, pad_down, pad_down}), gv_menu_item_0, 5},
        {"down and up together", {Held{pad_down | pad_up, 0}}, gv_menu_item_0, 2},
        {"pad 2 moves it too", taps({pad_down}, 2), gv_menu_item_1, 1},
        {"both pads down: one step", {Held{pad_down, pad_down}}, gv_menu_item_1, 1},
        {"held down steps once", std::vector<Held>(5, Held{pad_down, 0}), gv_menu_item_1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        script(c.frames);
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(lit(c.frames.size()), std::vector<uint32_t>{c.lit});
        EXPECT_EQ(sounds(), std::vector<uint32_t>(c.cursor_sounds, 0));
        // Every frame draws the five items in style 0 with one of them lit.
        const auto frame = texts_in(base + c.frames.size());
        ASSERT_EQ(frame.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(frame[i].str, kItems[i]);
            EXPECT_EQ(frame[i].style, 0u);
            EXPECT_EQ(frame[i].font, 12);
        }
    }
}

TEST_F(MainMenu, ItemsAndQuestionAreDrawnWhereTheyBelong) {
    script(then(taps({pad_up, button_start}), taps({pad_up})));   // the question, then answer 10
    EXPECT_EQ(run(), 1);
    struct Pos {
        uint32_t str;
        int32_t x, y;
        uint32_t style;
    };
    const Pos list[] = {{gv_menu_item_0, 132, 148, 0}, {gv_menu_item_1, 78, 162, 0}, {gv_menu_item_2, 162, 176, 0},
                        {gv_menu_item_3, 162, 190, 0}, {gv_menu_item_4, 174, 204, 0}};
    const Pos question[] = {{gv_menu_question, 162, 158, 1}, {gv_answer_yes, 174, 172, 0}, {gv_answer_no, 180, 186, 0}};
    const auto first = texts_in(base);
    ASSERT_EQ(first.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(first[i].str, list[i].str);
        EXPECT_EQ(first[i].x, list[i].x);
        EXPECT_EQ(first[i].y, list[i].y);
        EXPECT_EQ(first[i].style, list[i].style);
        EXPECT_EQ(first[i].colour, i == 4 ? colour_lit : colour_dim);   // up wrapped to the last
    }
    // Frame 2 is the first with the question (the confirm of frame 2 acts after drawing).
    for (size_t frame : {4u, 5u}) {
        const auto q = texts_in(base + frame);
        ASSERT_EQ(q.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(q[i].str, question[i].str);
            EXPECT_EQ(q[i].x, question[i].x);
            EXPECT_EQ(q[i].y, question[i].y);
            EXPECT_EQ(q[i].style, question[i].style);
        }
        EXPECT_EQ(q[0].colour, colour_lit) << "the question is always lit";
    }
    EXPECT_EQ(texts_in(base + 2).size(), 5u) << "the confirming frame still shows the list";
    EXPECT_EQ(lit(3), std::vector<uint32_t>{gv_answer_no}) << "the question opens on answer 11";
    EXPECT_EQ(lit(4), std::vector<uint32_t>{gv_answer_yes});
}

TEST_F(MainMenu, QuestionTogglesAndAnswers) {
    const std::vector<Held> open = taps({pad_up, button_start});  // item 4, confirmed: question from frame 3
    struct Case {
        const char* what;
        std::vector<Held> frames;
        int32_t result;
        size_t last_frame;
        std::vector<uint32_t> lit_last;   // in the frame after the script
        std::vector<uint32_t> sounds;
    };
    const Case cases[] = {
        {"up toggles to 10", then(open, taps({pad_up})), 1, 6, {gv_answer_yes}, {0, 165, 0}},
        {"down from 10 toggles back", then(open, taps({pad_up, pad_down})), 1, 8, {gv_answer_no}, {0, 165, 0, 0}},
        {"up twice is back on 11", then(open, taps({pad_up, pad_up})), 1, 8, {gv_answer_no}, {0, 165, 0, 0}},
        {"down from 11 toggles to 10", then(open, taps({pad_down})), 1, 6, {gv_answer_yes}, {0, 165, 0}},
        {"answer 11 goes back to the first item", then(open, taps({button_start})), 1, 6, {gv_menu_item_0},
         {0, 165, 165}},
        {"answer 10 leaves", then(open, taps({pad_up, button_circle})), -1, 6, {gv_answer_yes}, {0, 165, 0, 165}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        h.write32(play(play_rec::saved_best_2), 61000);
        h.write32(play(play_rec::saved_best_3), 23000);
        script(c.frames);
        EXPECT_EQ(run(), c.result);
        EXPECT_EQ(lit(c.last_frame), c.lit_last);
        EXPECT_EQ(sounds(), c.sounds);
        const bool left = c.result < 0;
        EXPECT_EQ(h.calls_to(save_best).size(), left ? 1u : 0u);
        EXPECT_EQ(h.read32(kResults + results_rec::best_2), left ? 61000u : 0u);
        EXPECT_EQ(h.read32(kResults + results_rec::best_3), left ? 23000u : 0u);
        if (left) {
            EXPECT_EQ(frames_shown(), c.frames.size() - 1) << "it leaves after the frame with the confirm";
        }
    }
}

TEST_F(MainMenu, AGameBringsTheConfirmingPadIn) {
    struct Case {
        const char* what;
        std::vector<Held> frames;     // the last one confirms
        uint32_t variant;
        int32_t time_left;
        uint8_t slot0, slot1;
    };
    const Case cases[] = {
        {"start on the first game", {Held{button_start, 0}}, 2, -1, 1, 0},
        {"cross", {Held{button_cross, 0}}, 2, -1, 1, 0},
        {"circle", {Held{button_circle, 0}}, 2, -1, 1, 0},
        {"pad 2 alone", {Held{0, button_start}}, 2, -1, 0, 1},
        {"both pads: pad 1 only", {Held{button_cross, button_circle}}, 2, -1, 1, 0},
        {"pad 1 still holding, pad 2 new", {Held{button_start, 0}, Held{button_start, button_start}}, 2, -1, 0, 1},
        {"the timed game", then(taps({pad_down}), {Held{0, button_cross}}), 3, 10800, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        std::vector<Held> frames = c.frames;
        if (c.frames.size() == 2 && c.frames[0].pad1 == button_start) {
            // a confirm held from before the menu: already held in the first frame
            h.write32(gv_pad1_held, button_start);
        }
        script(frames);
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(frames_shown(), frames.size());
        EXPECT_EQ(h.read16(play(play_rec::variant)), c.variant);
        EXPECT_EQ(static_cast<int32_t>(h.read32(play(play_rec::time_left))), c.time_left);
        EXPECT_EQ(h.read8(slot_state(0)), c.slot0);
        EXPECT_EQ(h.read8(slot_state(1)), c.slot1);
        EXPECT_EQ(sounds().back(), 165u);
    }
}

TEST_F(MainMenu, RestingOnAGameRewritesOnlyTheVariant) {
    h.write32(play(play_rec::time_left), 1234);
    h.write16(play(play_rec::variant), 7);
    // Start and cross held from before the menu are no new presses.
    h.write32(gv_pad1_held, button_start);
    h.write32(gv_pad2_held, button_cross);
    script({Held{button_start | pad_down, button_cross}, Held{button_start, button_cross},
            Held{button_start, button_cross}, Held{button_start, button_cross}});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(h.read16(play(play_rec::variant)), 3u) << "the mode as last written";
    EXPECT_EQ(h.read32(play(play_rec::time_left)), 1234u);
    EXPECT_EQ(h.read8(slot_state(0)), 0u);
    EXPECT_EQ(h.writes_in(play(play_rec::variant), play(play_rec::variant) + 2).size(), frames_shown());
    EXPECT_EQ(h.calls_to(res_play_sound).size(), 1u);
}

TEST_F(MainMenu, LoopBItemReturnsOne) {
    script(then(taps({pad_down, pad_down, pad_down}), {Held{0, button_circle}}));
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(frames_shown(), 7u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0, 0, 0, 165}));
}

TEST_F(MainMenu, OptionsItemRunsTheOptionsScreenAndKeepsTheCursor) {
    // Menu: down, down, start (options). Options: up (exit item), start. Menu: idle.
    script(then(taps({pad_down, pad_down, button_start}), taps({pad_up, button_start})));
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(h.calls_to(options_screen).size(), 1u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0, 0, 165, 0, 165}));
    EXPECT_EQ(lit(9), std::vector<uint32_t>{gv_menu_item_2}) << "back on the options item";
}

TEST_F(MainMenu, FrameDrawsPictureBackdropAndTheDriftingShip) {
    h.write32(buf_index, 1);
    h.write32(frame_count, 2000);
    script({Held{button_start, 0}});                         // one frame: the first game
    EXPECT_EQ(run(), 0);
    const uint32_t f = 2001;

    // The picture rectangle, linked at the head of the entry.
    EXPECT_EQ(h.read32(packet_ptr), kPackets + 24);
    EXPECT_EQ(h.read32(kOtEntry), 0x04000000u | (kPackets & 0xFFFFFF));
    EXPECT_EQ(h.read32(kPackets), 0x05ABCDEFu);
    EXPECT_EQ(h.read32(kPackets + 4), picture_draw_mode);
    EXPECT_EQ(h.read8(kPackets + 11), picture_command);
    EXPECT_EQ(h.read16(kPackets + 12), 64u);
    EXPECT_EQ(h.read16(kPackets + 14), 24u);
    EXPECT_EQ(h.read16(kPackets + 16), 0u);
    EXPECT_EQ(h.read16(kPackets + 18), picture_clut);
    EXPECT_EQ(h.read16(kPackets + 20), 256u);
    EXPECT_EQ(h.read16(kPackets + 22), 110u);
    EXPECT_EQ(scroll_seen, std::vector<uint32_t>{0}) << "the scroll word is 0 when the backdrop runs";

    // The ship on its sine curves: the angles and what became of the sines.
    const auto sines = h.calls_to(res_sin);
    ASSERT_EQ(sines.size(), 4u);
    EXPECT_EQ(sines[0].arg(0), 13 * f);
    EXPECT_EQ(sines[1].arg(0), 12 * f);
    EXPECT_EQ(sines[2].arg(0), 32 * f);
    EXPECT_EQ(sines[3].arg(0), 11 * f);
    auto sine = [&](int i) { return static_cast<int32_t>(sines[static_cast<size_t>(i)].v0); };
    EXPECT_EQ(static_cast<int32_t>(h.read32(ship(0) + obj_rec::pos)), sine(0) >> 3);
    EXPECT_EQ(static_cast<int32_t>(h.read32(ship(0) + obj_rec::pos + 4)), (sine(1) * sine(2)) >> 15);
    EXPECT_EQ(static_cast<int32_t>(h.read32(ship(0) + obj_rec::pos + 8)), (sine(3) >> 4) + 984);
    EXPECT_EQ(h.read16(ship(0) + obj_rec::dir), 0u);
    EXPECT_EQ(h.read16(ship(0) + obj_rec::dir + 2), 0u);
    EXPECT_EQ(h.read16(ship(0) + obj_rec::dir + 4), 0xF000u);
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_EQ(prepared[0].record, ship(0));
    const int16_t vecs[9] = {0, static_cast<int16_t>(8 * f), 0, 0, static_cast<int16_t>(32 * f), 0,
                             0, static_cast<int16_t>(-64 * static_cast<int32_t>(f)), 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(prepared[0].vecs[i], vecs[i]) << i;

    const CallRecord matrix = h.calls_to(res_make_model_matrix_b).at(0);
    EXPECT_EQ(matrix.arg(0), ship(0) + obj_rec::dir);
    EXPECT_EQ(matrix.arg(1), kShipMatrix);
    EXPECT_EQ(h.calls_to(res_prepare_model_b).at(0).arg(1), 1u);
    EXPECT_EQ(h.calls_to(res_update_model).at(0).arg(0), ship(0));
    const CallRecord draw = h.calls_to(res_draw_model_b).at(0);
    EXPECT_EQ(draw.arg(0), kOtEntry);
    EXPECT_EQ(draw.arg(1), gv_model_view);
    EXPECT_EQ(draw.arg(2), ship(0));
    const CallRecord mul = h.calls_to(res_mul_matrix).at(0);
    EXPECT_EQ(mul.arg(0), gv_camera_matrix);
    EXPECT_EQ(mul.arg(1), gv_view_matrix);
    EXPECT_EQ(mul.arg(2), gv_view_matrix);
    EXPECT_EQ(h.calls_to(res_make_identity_matrix).at(0).arg(0), gv_view_matrix);

    // Presentation of buffer 1.
    expect_presents(1);
    EXPECT_EQ(h.calls_to(res_wait_gpu_idle).at(0).arg(0), 0u);
    EXPECT_EQ(h.calls_to(res_wait_vsync).at(0).arg(0), 0u);

    const std::vector<uint32_t> order = {slot_reset, slot_reset, res_service_frame, pad_decode, pad_upkeep, res_begin_text_frame,
                                         res_make_identity_matrix, res_mul_matrix, backdrop, res_sin,
                                         res_sin, res_sin, res_sin, res_make_model_matrix_b,
                                         res_prepare_model_b, res_update_model, res_draw_model_b,
                                         set_text_style};
    auto seq = h.call_sequence();
    seq.resize(order.size());
    EXPECT_EQ(seq, order);
    const std::vector<uint32_t> tail = {res_wait_gpu_idle, res_wait_vsync, res_put_disp_env, res_put_draw_env,
                                        res_draw_ot, res_service_file_load, res_play_sound};
    const auto all = h.call_sequence();
    const std::vector<uint32_t> last(all.end() - static_cast<long>(tail.size()), all.end());
    EXPECT_EQ(last, tail);
}

TEST_F(MainMenu, StrayCaseWordLeavesThroughTheJump) {
    constexpr uint32_t stray = 0x80100000;
    h.write32(gv_menu_cases, stray);
    const auto reached = h.ends_run_at(stray, "stray");
    run();
    EXPECT_EQ(*reached, 1u);
    EXPECT_EQ(frames_shown(), 1u) << "after the first frame was presented";
}

TEST_F(MainMenu, EveryCallStartsAfresh) {
    script(then(taps({pad_down}), {Held{0, button_start}}));   // the timed game, pad 2
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(h.read8(slot_state(1)), 1u);
    h.clear_records();
    texts.clear();
    script({});
    pad_frame = 0;
    EXPECT_EQ(run(), 1);
    const auto resets = h.calls_to(slot_reset);
    ASSERT_EQ(resets.size(), 2u);
    EXPECT_EQ(resets[0].arg(0), 0u);
    EXPECT_EQ(resets[1].arg(0), 1u);
    EXPECT_EQ(h.read8(slot_state(1)), 0u);
    EXPECT_EQ(lit(0), std::vector<uint32_t>{gv_menu_item_0});
    EXPECT_EQ(frames_shown(), 601u);
}

}  // namespace
}  // namespace pftest
