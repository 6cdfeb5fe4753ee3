// The carousel menu's opening (0x8013730C), tally total (0x80137424), frame step
// (0x80137454) and emblem (0x80139CF0), run from the frontend module in the reference host.
//
// Stand-ins: the resident routines (recorded), and the routines of other parts of the front
// end: the number text 0x80137C84 (writes three marker codes of the number and a zero),
// the status-line address 0x8013FC20, the card-access opening 0x80137DA8, the worker
// creation 0x80141A10, the item texts 0x8013FB30, the backdrop 0x80139A68, and the confirm
// and cancel tests 0x8013A400 / 0x8013A43C (a newly pressed button of their mask while
// fe_fade_phase is 1).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/frontend/records.h"
#include "guest/frontend/screens.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/psxhost_gtest.h"
#include "resident_words.h"

namespace {

using namespace fetest;
using namespace psxhost;

constexpr uint32_t menu_open = 0x8013730C;
constexpr uint32_t tally_total = 0x80137424;
constexpr uint32_t menu_step = 0x80137454;
constexpr uint32_t emblem = 0x80139CF0;
constexpr uint32_t number_text = 0x80137C84;
constexpr uint32_t status_text_addr = 0x8013FC20;
constexpr uint32_t card_open = 0x80137DA8;
constexpr uint32_t worker_create = 0x80141A10;
constexpr uint32_t item_texts = 0x8013FB30;
constexpr uint32_t backdrop = 0x80139A68;
constexpr uint32_t confirm_pressed = 0x8013A400;
constexpr uint32_t cancel_pressed = 0x8013A43C;

constexpr uint32_t kPackets = 0x80110000;
constexpr uint32_t ot_first(uint32_t buffer) { return gv_ot_first0 + frame_buf_rec::size * buffer; }

// The marker codes the number-text stand-in writes for n: its last three decimal digits
// plus 0x40, then a zero.
psxhost::Recorded<uint8_t> number_codes(int16_t n) {
    const int v = n < 0 ? -n : n;
    return psxhost::Recorded<uint8_t>("the marker codes of the number",
                                      {static_cast<uint8_t>(0x40 + v / 100 % 10), static_cast<uint8_t>(0x40 + v / 10 % 10),
                                       static_cast<uint8_t>(0x40 + v % 10), 0});
}

class CarouselMenu : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        for (uint32_t pc : {card_open, worker_create, item_texts, backdrop, res_play_sound}) h.stand_in_value(pc, 0);
        h.stand_in_value(res_tally_ready, 1, "res_tally_ready");
        h.stand_in_value(res_query_value, 0, "res_query_value");
        h.stand_in(status_text_addr, [](Host& host) { host.ret(fe_status_text); }, "status_text_addr");
        h.stand_in(
            number_text,
            [](Host& host) {
                const auto codes = number_codes(static_cast<int16_t>(host.arg(0)));
                for (uint32_t i = 0; i < 4; ++i) host.guest_write(host.arg(1) + i, 1, codes[i]);
                host.ret(0);
            },
            "number_text");
        auto button_test = [](uint32_t mask) {
            return [mask](Host& host) {
                const bool steady = static_cast<int16_t>(host.read16(fe_fade_phase)) == 1;
                host.ret(steady && (host.read32(pad_edge) & host.read32(pad_held) & mask) != 0 ? 1 : 0);
            };
        };
        h.stand_in(confirm_pressed, button_test(0x0060), "confirm_pressed");
        h.stand_in(cancel_pressed, button_test(0x0090), "cancel_pressed");
        h.write32(packet_ptr, kPackets);
        h.write32(buf_index, 0);
        h.write32(ot_first(0), 0xFFFFFF);
        h.write32(ot_first(0) + 4, ot_first(0) & 0xFFFFFF);
    }

    std::vector<uint32_t> sounds() {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls_to(res_play_sound)) v.push_back(c.a[0]);
        return v;
    }
};

// ---- opening ----

TEST_F(CarouselMenu, OpeningComposesTheStatusLineAndStartsTheScreen) {
    for (uint32_t k = 0; k < gv_tally_count; ++k) h.write8(gv_tally_records + 16 * k + 1, k + 1);  // total 465
    h.stand_in_value(res_query_value, 0x12345, "res_query_value");  // 0x2345 = 9029 as s16
    h.write_bytes(fe_status_text, "\x11\x22\x33\x5A\x44\x55\x66\x77", 8);
    h.write16(fe_menu_index, 0);
    h.write32(fe_carousel_angle, 0x1234);
    h.write16(fe_fade_phase, 1);
    h.write16(fe_fade_level, 0);
    h.write16(fe_item0_enabled, 1);

    EXPECT_EQ(h.call(menu_open), 0u);

    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_tally_ready, tally_total, res_query_value, number_text,
                                                         number_text, status_text_addr, card_open, worker_create}));
    EXPECT_EQ(h.calls_to(res_tally_ready).at(0).a[0], 24u);
    EXPECT_EQ(h.calls_to(res_query_value).at(0).a[0], 0u);
    const auto numbers = h.calls_to(number_text);
    EXPECT_EQ(numbers.at(0).a[0], 9029u);
    EXPECT_EQ(numbers.at(0).a[1], numbers.at(0).sp + 16);
    EXPECT_EQ(numbers.at(1).a[0], 465u);
    EXPECT_EQ(numbers.at(1).a[1], numbers.at(1).sp + 24);
    EXPECT_EQ(h.calls_to(card_open).at(0).a[0], 1u);
    EXPECT_EQ(h.calls_to(worker_create).at(0).a[0], fe_carousel_worker);

    // Bytes 0-2 the first number, byte 3 as the guest data holds it, 4-6 the total, 7 zero.
    const auto n = number_codes(9029), t = number_codes(465);
    EXPECT_EQ(h.read_bytes(fe_status_text, 8), (std::vector<uint8_t>{n[0], n[1], n[2], 0x5A, t[0], t[1], t[2], 0}));
    EXPECT_EQ(h.read16(fe_menu_index), 1u);
    EXPECT_EQ(h.read32(fe_carousel_angle), static_cast<uint32_t>(-512));
    EXPECT_EQ(h.read16(fe_fade_phase), 0u);
    EXPECT_EQ(h.read16(fe_fade_level), 30u);
    EXPECT_EQ(h.read16(fe_item0_enabled), 0u);
    // The status stores run p+0, p+1, p+2, p+4, p+5, p+7, p+6.
    std::vector<uint32_t> order;
    for (const WriteRecord& w : h.writes_in(fe_status_text, fe_status_text + 8)) order.push_back(w.norm - fe_status_text);
    EXPECT_EQ(order, (std::vector<uint32_t>{0, 1, 2, 4, 5, 7, 6}));
}

TEST_F(CarouselMenu, OpeningWithoutAPositiveReadyAnswerShowsNoTotal) {
    for (uint32_t ready : {0u, 0xFFFFFFFFu, 0x80000000u}) {
        SCOPED_TRACE(ready);
        h.clear_records();
        h.stand_in_value(res_tally_ready, ready, "res_tally_ready");
        h.stand_in_value(res_query_value, 0x18000, "res_query_value");  // -32768 as s16
        h.write_bytes(fe_status_text, "\x11\x22\x33\x5A\x44\x55\x66\x77", 8);
        EXPECT_EQ(h.call(menu_open), 0u);
        const auto numbers = h.calls_to(number_text);
        ASSERT_EQ(numbers.size(), 1u);
        EXPECT_EQ(numbers[0].a[0], 0xFFFF8000u);
        const auto n = number_codes(-32768);
        EXPECT_EQ(h.read_bytes(fe_status_text, 8), (std::vector<uint8_t>{n[0], n[1], n[2], 0x5A, 127, 127, 0, 0}));
    }
}

TEST_F(CarouselMenu, TotalAddsByteOneOfTheThirtyTallyRecords) {
    h.fill(gv_tally_records - 16, 16 * 32, 0x77);  // every other byte, and the neighbours, count for nothing
    for (uint32_t k = 0; k < gv_tally_count; ++k) h.write8(gv_tally_records + 16 * k + 1, 0);
    EXPECT_EQ(h.call(tally_total), 0u);
    for (uint32_t k = 0; k < gv_tally_count; ++k) h.write8(gv_tally_records + 16 * k + 1, 255);
    EXPECT_EQ(h.call(tally_total), 30u * 255);
    h.write8(gv_tally_records + 16 * 29 + 1, 3);
    EXPECT_EQ(h.call(tally_total), 29u * 255 + 3);
    EXPECT_TRUE(h.writes().empty());
}

// ---- frame step ----

TEST_F(CarouselMenu, FrameStepTurnsThePadIntoAResultOnlyWhileSteady) {
    struct Case {
        const char* what;
        int phase;
        int item0;
        int index;
        uint32_t pressed;      // newly pressed buttons (edge and held)
        uint32_t rep;          // input_rec.repeat
        int32_t result;
        int index_after;
        std::vector<uint32_t> sounds;
    };
    const Case cases[] = {
        {"fading in", 0, 0, 1, 0x0040, 0x8000, -1, 1, {}},
        {"fading out", 2, 1, 1, 0x0010, 0x2000, -1, 1, {}},
        {"nothing", 1, 0, 1, 0, 0, -1, 1, {}},
        {"cancel", 1, 0, 2, 0x0010, 0, 3, 2, {1}},
        {"cancel before confirm", 1, 0, 2, 0x0090 | 0x0060, 0, 3, 2, {1}},
        {"confirm", 1, 0, 2, 0x0020, 0x8000, 2, 2, {3}},
        {"confirm item 0", 1, 1, 0, 0x0040, 0, 0, 0, {3}},
        {"left onto withdrawn item 0", 1, 0, 1, 0, 0x8000, -1, 1, {}},
        {"left onto item 0", 1, 1, 1, 0, 0x8000, -1, 0, {0}},
        {"left from 2", 1, 0, 2, 0, 0x8000, -1, 1, {0}},
        {"left from 0 with item 0 withdrawn", 1, 0, 0, 0, 0x8000, -1, 1, {}},
        {"right from 2", 1, 0, 2, 0, 0x2000, -1, 2, {}},
        {"right from 0", 1, 1, 0, 0, 0x2000, -1, 1, {0}},
        {"right from 1", 1, 0, 1, 0, 0x2000, -1, 2, {0}},
        {"right from beyond", 1, 0, 7, 0, 0x2000, -1, 2, {}},
        {"diagonal", 1, 1, 1, 0, 0x8000 | 0x1000, -1, 1, {}},
        {"left and right", 1, 1, 1, 0, 0x8000 | 0x2000, -1, 1, {}},
        {"up", 1, 1, 1, 0, 0x1000, -1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        h.write32(packet_ptr, kPackets);
        h.write32(ot_first(0), 0xFFFFFF);
        h.write16(fe_fade_phase, static_cast<uint32_t>(c.phase));
        h.write16(fe_item0_enabled, static_cast<uint32_t>(c.item0));
        h.write16(fe_menu_index, static_cast<uint32_t>(c.index));
        h.write32(pad_held, c.pressed | 0x0100);
        h.write32(pad_edge, c.pressed);
        h.write32(pad_repeat, c.rep);

        EXPECT_EQ(static_cast<int32_t>(h.call(menu_step)), c.result);
        EXPECT_EQ(static_cast<int16_t>(h.read16(fe_menu_index)), c.index_after);
        EXPECT_EQ(sounds(), c.sounds);
        // The texts of the item selected on entry, then the emblem and the backdrop, every frame.
        const auto seq = h.call_sequence();
        ASSERT_GE(seq.size(), 3u);
        EXPECT_EQ(std::vector<uint32_t>(seq.begin(), seq.begin() + 3), (std::vector<uint32_t>{item_texts, emblem, backdrop}));
        EXPECT_EQ(h.calls_to(item_texts).at(0).a[0], static_cast<uint32_t>(c.index));
        EXPECT_EQ(h.calls_to(cancel_pressed).size(), c.phase == 1 ? 1u : 0u);
        EXPECT_EQ(h.read32(packet_ptr), kPackets + 80);
    }
}

// ---- emblem ----

TEST_F(CarouselMenu, EmblemLinksTwoTexturedQuadsAtTheHeadOfEntryZero) {
    struct Case {
        uint32_t frame_count;
        uint32_t buffer;
        uint8_t cell;
    };
    const Case cases[] = {{0, 0, 0}, {3, 1, 0}, {4, 0, 1}, {7, 1, 1}, {8, 0, 2}, {12, 0, 0}, {0xFFFFFFFF, 1, 0}, {0xFFFFFFF7, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame_count);
        h.clear_records();
        h.fill(kPackets, 96, 0x5A);
        h.write32(packet_ptr, kPackets);
        h.write32(frame_count, c.frame_count);
        h.write32(buf_index, c.buffer);
        h.write32(ot_first(c.buffer), 0xFFFFFF);
        h.write32(ot_first(c.buffer) + 4, ot_first(c.buffer) & 0xFFFFFF);

        EXPECT_EQ(h.call(emblem), 0u);
        EXPECT_EQ(h.read32(packet_ptr), kPackets + 80);
        const auto prims = walk_ot(h, ot_first(c.buffer), 2);
        ASSERT_EQ(prims.size(), 2u);
        struct Want {
            uint32_t packet;
            uint16_t clut;
            int16_t right;
            uint8_t u0, u1, v0, v1;
        };
        // The still part (linked last) is drawn first, the animated cell over it.
        const Want want[] = {{kPackets + 40, 0x3EDF, 346, 0, 80, 128, 191},
                             {kPackets, 0x3EE0, 314, 208, 255, static_cast<uint8_t>(64 * c.cell),
                              static_cast<uint8_t>(64 * c.cell + 63)}};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const GpuPrim& p = prims[i];
            EXPECT_EQ(p.packet, want[i].packet);
            EXPECT_EQ(p.kind, GpuPrim::Kind::TexturedQuad);
            EXPECT_EQ(p.code, 0x2D);
            EXPECT_EQ(p.clut, want[i].clut);
            EXPECT_EQ(p.tpage, 8);
            ASSERT_EQ(p.v.size(), 4u);
            const int16_t xs[] = {266, want[i].right, 266, want[i].right};
            const int16_t ys[] = {164, 164, 228, 228};
            const uint8_t us[] = {want[i].u0, want[i].u1, want[i].u0, want[i].u1};
            const uint8_t vs[] = {want[i].v0, want[i].v0, want[i].v1, want[i].v1};
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(p.v[k].x, xs[k]);
                EXPECT_EQ(p.v[k].y, ys[k]);
                EXPECT_EQ(p.v[k].u, us[k]);
                EXPECT_EQ(p.v[k].v, vs[k]);
            }
            // The colour bytes and the words after corners C and D are not written.
            EXPECT_EQ(h.read32(want[i].packet + 4) & 0xFFFFFF, 0x5A5A5Au);
            EXPECT_EQ(h.read16(want[i].packet + 30), 0x5A5Au);
            EXPECT_EQ(h.read16(want[i].packet + 38), 0x5A5Au);
            EXPECT_EQ(h.read8(want[i].packet + 3), 9u);
        }
    }
}

TEST_F(CarouselMenu, EmblemKeepsTheTopBytesOfEntryAndTags) {
    h.write32(frame_count, 0);
    h.write32(ot_first(0), 0x7E000000u | 0x123456);
    EXPECT_EQ(h.call(emblem), 0u);
    EXPECT_EQ(h.read32(ot_first(0)), 0x7E000000u | ((kPackets + 40) & 0xFFFFFF));
    EXPECT_EQ(h.read32(kPackets + 40), 0x09000000u | (kPackets & 0xFFFFFF));
    EXPECT_EQ(h.read32(kPackets), 0x09000000u | 0x123456);
}

}  // namespace
