// The quit prompt: choices moved and confirmed by either pad, the frozen picture copied to
// the other half of the frame area, each frame drawn over the picture on show, and the
// bordered box's two packets.
#include <algorithm>

#include "host/testing/gpu_packets.h"
#include "guest/playfield/screens.h"
#include "tests/playfield/play_fixture.h"

namespace psxhost {
namespace {

class QuitPromptTest : public PlayTest {
protected:
    // Opens the prompt as loop A does after Start, with loop A's frame begun in buffer
    // `buf`: held START on pad 1 (changed) and the request set; `script` holds the prompt's
    // decodes.
    uint32_t open(std::vector<Pads> script, uint32_t buf = 0) {
        h.write32(gv_pad1_held, button_start);
        h.write32(gv_pad1_changed, button_start);
        h.write16(gv_play + play_rec::end_request, 1);
        h.write32(gv_main + main_rec::buf_index, buf ^ 1);
        h.call(res_service_frame);          // loop A's frame, in buffer `buf`
        pads = std::move(script);
        return h.call(quit_prompt);
    }
    size_t frames_drawn() const { return h.calls_to(draw_box).size(); }
};

struct ChoiceCase {
    const char* name;
    std::vector<Pads> script;
    uint32_t choice;
    size_t moves;       // sound 0
    size_t drawn;       // frames drawn before the confirm
};

TEST_F(QuitPromptTest, EitherPadMovesAndConfirmsTheChoice) {
    const ChoiceCase cases[] = {
        {"the START that opened it is held, not new",
         {{button_start, 0}, {button_start, 0}, {0, 0}, {button_start, 0}}, 0, 0, 3},
        {"CROSS on the first frame plays on", {{button_cross, 0}}, 0, 0, 0},
        {"DOWN, then CIRCLE quits", {{pad_down, 0}, {pad_down | button_circle, 0}}, 1, 1, 1},
        {"UP and DOWN in one frame flip once", {{pad_up | pad_down, 0}, {button_cross, 0}}, 1, 1, 1},
        {"a confirm wins over a move in the same frame", {{pad_up | button_cross, 0}}, 0, 0, 0},
        {"pad 2 moves, pad 1 confirms", {{0, pad_down}, {button_start, pad_down}}, 1, 1, 1},
        {"UP on pad 1 and DOWN on pad 2 are merged", {{pad_up, pad_down}, {0, pad_down | button_cross}}, 1, 1, 1},
        {"two moves come back to the first choice", {{pad_down, 0}, {0, 0}, {pad_up, 0}, {0, button_circle}}, 0, 2, 3},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        h.clear_records();
        audio->played.clear();
        decodes = 0;
        h.write16(gv_play + play_rec::variant, play_variant_timed);
        EXPECT_EQ(open(c.script), c.choice);
        EXPECT_EQ(decodes, c.script.size());
        EXPECT_EQ(end_request(), 0u);
        EXPECT_EQ(variant(), static_cast<int16_t>(c.choice == 1 ? play_variant_quit : play_variant_timed));
        EXPECT_EQ(sounds(0), c.moves);
        EXPECT_EQ(sounds(3), 1u);
        EXPECT_EQ(audio->played.back(), 3u) << "the confirm sound comes last";
        EXPECT_EQ(frames_drawn(), c.drawn);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(QuitPromptTest, DrawsTheHeadingAndTheHighlightedChoice) {
    open({{0, 0}, {pad_down, 0}, {button_cross, 0}});
    const auto texts = h.calls_to(draw_text_12);
    ASSERT_EQ(texts.size(), 6u);
    auto args = [&](size_t i) { return std::vector<uint32_t>(texts[i].a, texts[i].a + 4); };
    EXPECT_EQ(args(0), (std::vector<uint32_t>{162, 100, gv_quit_heading, 0x808080}));
    EXPECT_EQ(args(1), (std::vector<uint32_t>{144, 116, gv_quit_choice_1, 0x808080}));
    EXPECT_EQ(args(2), (std::vector<uint32_t>{168, 132, gv_menu_item_4, 0x202020}));
    EXPECT_EQ(args(4), (std::vector<uint32_t>{144, 116, gv_quit_choice_1, 0x202020}));
    EXPECT_EQ(args(5), (std::vector<uint32_t>{168, 132, gv_menu_item_4, 0x808080}));
    std::vector<uint32_t> styles;
    for (const CallRecord& c : h.calls_to(set_text_style)) styles.push_back(c.a[0]);
    EXPECT_EQ(styles, (std::vector<uint32_t>{3, 2, 3, 2}));
    const auto boxes = h.calls_to(draw_box);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(std::vector<uint32_t>(boxes[0].a, boxes[0].a + 4), (std::vector<uint32_t>{130, 90, 124, 60}));
}

// The buffer current after the prompt's first frame start is c: the area at y = 256 c is
// copied to the other half; each prompt frame shows display environment c and draws into
// drawing environment c ^ 1.
TEST_F(QuitPromptTest, FreezesThePictureAndDrawsOverTheAreaOnShow) {
    for (uint32_t before : {0u, 1u}) {
        SCOPED_TRACE(before);
        h.clear_records();
        gpu->copies.clear();
        decodes = 0;
        open({{0, 0}, {0, 0}, {button_cross, 0}}, before);
        const uint32_t c = before ^ 1;   // the frame start switched the buffer
        ASSERT_EQ(gpu->copies.size(), 1u);
        const VramCopyPrim& copy = gpu->copies[0];
        EXPECT_EQ(copy.x, 0);
        EXPECT_EQ(copy.y, static_cast<int16_t>(256 * c));
        EXPECT_EQ(copy.w, 384);
        EXPECT_EQ(copy.h, 256);
        EXPECT_EQ(copy.dx, 0);
        EXPECT_EQ(copy.dy, static_cast<int32_t>(256 * (c ^ 1)));
        const auto waits = h.calls_to(res_wait_vsync);
        ASSERT_EQ(waits.size(), 4u);
        EXPECT_EQ(waits[0].a[0], 0u);
        EXPECT_EQ(waits[1].a[0], 1u) << "the copy is presented after res_wait_vsync(1)";
        const auto disp = h.calls_to(res_put_disp_env);
        const auto draw = h.calls_to(res_put_draw_env);
        ASSERT_EQ(disp.size(), 4u);
        ASSERT_EQ(draw.size(), 4u);
        EXPECT_EQ(disp[0].a[0], frame_buf_field(before, frame_buf_rec::disp_env)) << "loop A's frame";
        EXPECT_EQ(disp[1].a[0], frame_buf_field(c, frame_buf_rec::disp_env)) << "the copy's frame";
        EXPECT_EQ(draw[0].a[0], frame_buf_field(before, frame_buf_rec::draw_env)) << "loop A's frame";
        EXPECT_EQ(draw[1].a[0], frame_buf_field(c, frame_buf_rec::draw_env)) << "the copy's frame";
        // Each table drawn is that of the buffer current then: loop A's, the copy's, then
        // those of the prompt's two frames, whose frame starts switch the buffer again.
        const auto ots = h.calls_to(res_draw_ot);
        ASSERT_EQ(ots.size(), 4u);
        const uint32_t ot_bufs[] = {before, c, before, c};
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(ots[i].a[0], frame_buf_field(ot_bufs[i], frame_buf_rec::ot_last)) << i;
        for (size_t i = 2; i < 4; ++i) {
            EXPECT_EQ(disp[i].a[0], frame_buf_field(c, frame_buf_rec::disp_env));
            EXPECT_EQ(draw[i].a[0], frame_buf_field((c ^ 1), frame_buf_rec::draw_env));
        }
        EXPECT_EQ(h.read32(gv_main + main_rec::frame_count), 0u) << "the prompt counts no frame";
    }
}

TEST_F(QuitPromptTest, TheCopyPacketIsLinkedAtTheTextEntry) {
    open({{button_cross, 0}});
    ASSERT_EQ(gpu->copies.size(), 1u);
    ASSERT_GE(frames->presented.size(), 2u);
    const auto& prims = frames->presented[1].prims;
    const auto copy = std::find_if(prims.begin(), prims.end(), [&](const GpuPrim& p) { return p.packet == gpu->copies[0].at; });
    ASSERT_NE(copy, prims.end());
    EXPECT_EQ(copy->ot_entry, static_cast<int>(frames->text_entry));
}

// The box on its own: the border polyline and the black fill at the packet cursor, both
// linked at main_rec.ot_ptr, the fill last (drawn first); the corner sums keep their low
// 16 bits.
struct BoxCase {
    int32_t x, y, w, h;
    uint16_t right, bottom;
};

TEST_F(QuitPromptTest, BoxBuildsTheBorderAndTheFill) {
    const BoxCase cases[] = {
        {130, 90, 124, 60, 254, 150},
        {0x7FF0, -8, 0x20, 0x10008, 0x8010, 0x0000},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.x);
        const uint32_t p = 0x80110100, entry = 0x80110000;
        h.write32(entry, 0x00ABCDEF);
        h.write32(gv_main + main_rec::packet_ptr, p);
        h.write32(gv_main + main_rec::ot_ptr, entry);
        h.call(draw_box, {static_cast<uint32_t>(c.x), static_cast<uint32_t>(c.y), static_cast<uint32_t>(c.w),
                          static_cast<uint32_t>(c.h)});
        const uint16_t x = static_cast<uint16_t>(c.x), y = static_cast<uint16_t>(c.y);
        auto pair = [](uint16_t a, uint16_t b) { return static_cast<uint32_t>(b) << 16 | a; };
        EXPECT_EQ(h.read32(entry), (p + 32) & 0x00FFFFFF) << "the fill heads the entry";
        EXPECT_EQ(h.read32(p + 32), 0x03000000 | (p & 0x00FFFFFF)) << "then the border";
        EXPECT_EQ(h.read32(p), 0x07ABCDEFu) << "then the entry's old link";
        const uint32_t border[7] = {0x4C008000,      pair(x, y),        pair(c.right, y), pair(c.right, c.bottom),
                                    pair(x, c.bottom), pair(x, y), 0x55555555};
        for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(h.read32(p + 4 + 4 * i), border[i]) << "border word " << i;
        EXPECT_EQ(h.read32(p + 36), 0x60000000u);
        EXPECT_EQ(h.read32(p + 40), pair(x, y));
        EXPECT_EQ(h.read32(p + 44), pair(static_cast<uint16_t>(c.w), static_cast<uint16_t>(c.h)));
        EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), p + 48);
    }
}

}  // namespace
}  // namespace psxhost
