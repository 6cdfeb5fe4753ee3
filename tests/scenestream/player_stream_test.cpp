// The scene stream player (0x80136074), run from the scenestream module in the reference
// host over scripted stream frames: its start, the record walk through the handler table,
// the five ends, the button test, the pacing that drops frames, and what each frame
// presents.
//
// Stand-ins: the set-up (answers as scripted and sets the scene globals as the real one
// does), the stream start and the frame fetch (frames from the test's list, each a list of
// command records in guest memory; a missing frame answers 1), the handlers (one per opcode,
// each recording its record, payload and main_rec.frame_count), the teardown, and the
// resident routines (recorded; res_wait_vsync keeps a running count that each wait moves on
// by the vertical blanks the test gives that frame; res_begin_frame flips
// main_rec.buf_index and applies the next pad state of the test's script).
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "player_fixture.h"

namespace {

using namespace sstest;
using namespace psxhost;

constexpr uint32_t frames_base = 0x80170000;   // frame k at frames_base + 0x400 * k
constexpr uint32_t handlers = 0x80180000;      // the handler of opcode n at handlers + 16 * n
constexpr uint32_t selector = 2;

struct Rec {
    uint8_t opcode;
    uint8_t param = 0;
    std::vector<uint16_t> payload = {};
};
struct Frame {
    std::vector<Rec> recs;
    bool last = false;          // the terminator's mark is 0xFFFF
    bool missing = false;       // the fetch answers 1 instead
};
struct Handled {
    uint8_t opcode;
    uint32_t rec, payload, frame_count;
};
struct Pads {
    uint32_t held, held2;
};

class StreamPlayer : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        stub({stream_start, res_set_display_enabled, res_service_frame, scene_pass, res_draw_world, res_draw_world_b,
              res_cd_free_stream_frame, res_wait_gpu_idle, res_put_disp_env, res_put_draw_env, res_draw_ot});
        h.stand_in(scene_setup, [this](Host& host) {
            const uint32_t answer = setup_answers.empty() ? 0 : setup_answers.front();
            if (!setup_answers.empty()) setup_answers.pop_front();
            host.write32(gv_ss_cur_desc, desc(host.arg(1)));
            host.write32(gv_ss_vsync_wait, vsync_wait);
            host.write32(gv_ss_vsync_next, vsync_next);
            host.write32(host.arg(0), 0x168);
            host.ret(answer);
        });
        h.stand_in(res_cd_pos_to_int, [](Host& host) { host.ret(host.read32(host.arg(0)) & 0xFFFFFF); });
        h.stand_in(res_cd_int_to_pos, [](Host& host) {
            host.write32(host.arg(1), (host.read32(host.arg(1)) & 0xFF000000) | (host.arg(0) & 0xFFFFFF));
            host.ret(host.arg(1));
        });
        h.stand_in(frame_fetch, [this](Host& host) {
            if (next_frame >= script.size() || script[next_frame].missing) {
                ++next_frame;
                host.ret(1);
                return;
            }
            host.write32(host.arg(0), frame_addr(next_frame));
            host.write32(host.arg(1), frame_addr(next_frame) + 0x3F0);
            ++next_frame;
            host.ret(0);
        });
        h.stand_in(scene_teardown, [this](Host& host) { teardowns.push_back(host.arg(0)); });
        h.stand_in(res_wait_vsync, [this](Host& host) {
            if (host.arg(0) == 0xFFFFFFFF) {
                host.ret(vblanks);
                return;
            }
            vblanks += waits.empty() ? 1 : waits.front();
            if (!waits.empty()) waits.pop_front();
            host.ret(0);
        });
        h.stand_in(res_cd_stream_ring_status, [this](Host& host) {
            host.write16(host.arg(0), 0x7777);
            host.write16(host.arg(1), ring.empty() ? 0 : static_cast<uint16_t>(ring.front()));
            if (!ring.empty()) ring.pop_front();
        });
        h.stand_in(res_begin_frame, [this](Host& host) {
            host.write32(buf_index, host.read32(buf_index) ^ 1);
            if (!pads.empty()) {
                host.write32(pad_held, pads.front().held);
                host.write32(pad_held2, pads.front().held2);
                pads.pop_front();
            }
        });
        for (uint32_t n = 0; n < ss_handler_room + 2; ++n) {
            h.write32(gv_ss_handler_table + 4 * n, handlers + 16 * n);
            h.stand_in(handlers + 16 * n, [this, n](Host& host) {
                handled.push_back({static_cast<uint8_t>(n), host.arg(0), host.arg(1), host.read32(frame_count)});
                if (on_handler) on_handler(host, n);
            });
        }
        // Descriptor 2: stream position "sector 0x1000", no frame limit.
        h.write32(desc(selector) + scene_desc_rec::stream_pos, 0xAB001000);
        h.write32(desc(selector) + scene_desc_rec::frame_limit, 0);
        h.write32(buf_index, 0);
        h.write32(pad_held, 0);
        h.write32(pad_held2, 0);
    }

    static uint32_t frame_addr(size_t k) { return frames_base + 0x400 * static_cast<uint32_t>(k); }
    // Lays the frames out in guest memory; record j of frame k has size 2 + payload halfwords.
    void frames(const std::vector<Frame>& list) {
        script = list;
        for (size_t k = 0; k < list.size(); ++k) {
            uint32_t a = frame_addr(k);
            for (const Rec& r : list[k].recs) {
                h.write16(a, static_cast<uint32_t>(2 + r.payload.size()));
                h.write8(a + 2, r.opcode);
                h.write8(a + 3, r.param);
                for (size_t i = 0; i < r.payload.size(); ++i) h.write16(a + 4 + 2 * static_cast<uint32_t>(i), r.payload[i]);
                a += 4 + 2 * static_cast<uint32_t>(r.payload.size());
            }
            h.write16(a, 0);
            h.write16(a + 2, list[k].last ? 0xFFFF : 0x1234);
        }
    }
    // A frame with one record of opcode k (its payload the frame's number).
    static Frame numbered(uint16_t k, bool last = false) { return Frame{{Rec{1, 0, {k}}}, last}; }

    uint32_t play() { return h.call(scene_player, {selector}); }
    // Between the cases of a table: the records, the frame script's position, the teardowns
    // and the handled records afresh.
    void restart() {
        h.clear_records();
        next_frame = 0;
        teardowns.clear();
        handled.clear();
    }

    // The frame numbers whose records ran, in order (from the payload of opcode-1 records).
    std::vector<uint32_t> walked() {
        std::vector<uint32_t> out;
        for (const Handled& x : handled) {
            if (x.opcode == 1) out.push_back(h.read16(x.payload));
        }
        return out;
    }

    std::vector<Frame> script;
    size_t next_frame = 0;
    std::deque<uint32_t> setup_answers, waits, ring;
    std::deque<Pads> pads;
    std::vector<uint32_t> teardowns;
    psxhost::Recorded<Handled> handled{"the records the stream handlers were handed"};
    std::function<void(Host&, uint32_t)> on_handler;
    uint32_t vblanks = 0, vsync_wait = 1, vsync_next = 1;
};

TEST_F(StreamPlayer, StartsFiveSectorsOnAfterARepeatedSetUp) {
    setup_answers = {1, 1, 0};
    frames({numbered(0, true)});
    play();
    const auto setups = h.calls_to(scene_setup);
    ASSERT_EQ(setups.size(), 3u);
    for (const CallRecord& s : setups) {
        EXPECT_EQ(s.a[0], gv_ss_stream_mode);
        EXPECT_EQ(s.a[1], selector);
    }
    const uint32_t pos = desc(selector) + scene_desc_rec::stream_pos;
    EXPECT_EQ(h.read32(pos), 0xAB001005u) << "moved 5 sectors on, in place";
    EXPECT_EQ(args_of(res_cd_pos_to_int), std::vector<uint32_t>{pos});
    EXPECT_EQ(args_of(res_cd_int_to_pos, 0), std::vector<uint32_t>{0x1005});
    EXPECT_EQ(args_of(res_cd_int_to_pos, 1), std::vector<uint32_t>{pos});
    const CallRecord start = h.calls_to(stream_start)[0];
    EXPECT_EQ(start.a[0], pos);
    EXPECT_EQ(start.a[1], 0x168u);
    const CallRecord fetch = h.calls_to(frame_fetch)[0];
    EXPECT_EQ(fetch.a[1], fetch.a[0] + 4);
    EXPECT_GT(start.seq, h.calls_to(res_cd_int_to_pos)[0].seq);
    EXPECT_EQ(args_of(res_set_display_enabled), std::vector<uint32_t>{1});
}

TEST_F(StreamPlayer, EveryEndGoesThroughTheTeardownOnce) {
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        uint32_t limit;
        std::vector<Pads> pads;
        uint32_t result, reason;
        std::vector<uint32_t> walked, released;
        size_t presented;   // environments installed
        size_t drawn;       // ordering-table pairs drawn
    };
    const Case cases[] = {
        {"first frame missing", {Frame{{}, false, true}}, 0, {}, 1, 2, {}, {}, 0, 0},
        {"end record on the third frame", {numbered(0), numbered(1), numbered(2, true)}, 0, {}, 0, 0, {0, 1, 2},
         {0, 1}, 3, 2},
        {"end record on the first frame", {numbered(0, true)}, 0, {}, 0, 0, {0}, {}, 1, 0},
        {"frame limit 2", {numbered(0), numbered(1), numbered(2), numbered(3)}, 2, {}, 1, 0, {0, 1}, {0}, 1, 1},
        {"frame limit 1", {numbered(0), numbered(1)}, 1, {}, 1, 0, {0}, {}, 0, 0},
        {"start pressed", {numbered(0), numbered(1), numbered(2), numbered(3)}, 0, {{0, 0}, {0x0800, 0}}, 1, 1,
         {0, 1, 2}, {0, 1, 2}, 2, 2},
        {"later frame missing", {numbered(0), numbered(1), Frame{{}, false, true}}, 0, {}, 1, 1, {0, 1}, {0, 1}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        pads.assign(c.pads.begin(), c.pads.end());
        h.write32(pad_held, 0);
        h.write32(desc(selector) + scene_desc_rec::frame_limit, c.limit);
        frames(c.frames);
        for (unsigned r = reg::s0; r <= reg::s7; ++r) h.set_reg(r, 0x5EED0000 + r);
        h.set_reg(reg::fp, 0xF00DF00D);

        EXPECT_EQ(play(), c.result);
        EXPECT_EQ(teardowns, std::vector<uint32_t>{c.reason});
        EXPECT_EQ(walked(), c.walked);
        std::vector<uint32_t> released;
        for (uint32_t a : args_of(res_cd_free_stream_frame)) released.push_back((a - frames_base) / 0x400);
        EXPECT_EQ(released, c.released);
        EXPECT_EQ(h.calls_to(res_put_disp_env).size(), c.presented);
        EXPECT_EQ(h.calls_to(res_put_draw_env).size(), c.presented);
        EXPECT_EQ(h.calls_to(res_draw_ot).size(), 2 * c.drawn);
        EXPECT_EQ(h.calls_to(res_set_display_enabled).size(), c.reason == 2 ? 0u : 1u);
        EXPECT_EQ(h.calls_to(scene_teardown)[0].seq, h.calls().back().seq) << "the teardown is the last call";
        for (unsigned r = reg::s0; r <= reg::s7; ++r) EXPECT_EQ(h.reg(r), 0x5EED0000 + r);
        EXPECT_EQ(h.reg(reg::fp), 0xF00DF00Du);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(StreamPlayer, WalkHandsEachRecordToItsOpcodesHandler) {
    frames({
        Frame{{Rec{5, 7, {0xAAAA, 0xBBBB}}, Rec{9}, Rec{37, 0, {1}}, Rec{38, 0, {2}}, Rec{255}, Rec{1, 0, {0}}}},
        Frame{{}},                                    // no record: no handler
        Frame{{Rec{1, 0, {2}}}, true},
    });
    play();
    const uint32_t f0 = frame_addr(0);
    // 38 and 255 name no entry of the table's room: their records are passed over.
    const std::vector<uint8_t> opcodes = {5, 9, 37, 1, 1};
    ASSERT_EQ(handled.size(), opcodes.size());
    for (size_t i = 0; i < opcodes.size(); ++i) EXPECT_EQ(handled[i].opcode, opcodes[i]) << i;
    EXPECT_EQ(handled[0].rec, f0);
    EXPECT_EQ(handled[0].payload, f0 + 4);
    EXPECT_EQ(handled[1].rec, f0 + 8);
    EXPECT_EQ(handled[1].payload, f0 + 12) << "a header-only record's payload is the next record";
    EXPECT_EQ(handled[2].rec, f0 + 12);
    EXPECT_EQ(handled[3].rec, f0 + 28);
    EXPECT_EQ(handled[0].frame_count, 1u);
    EXPECT_EQ(handled[4].frame_count, 3u) << "the third walked frame";
    EXPECT_EQ(walked(), (std::vector<uint32_t>{0, 2}));
}

TEST_F(StreamPlayer, WalkReadsSizeAndTableAfterEachHandler) {
    frames({Frame{{Rec{4, 0, {0, 0}}, Rec{1, 0, {9}}, Rec{3}, Rec{1, 0, {8}}}, true}});
    on_handler = [](Host& host, uint32_t n) {
        if (n == 4) host.write16(host.arg(0), 7);   // opcode 4 stretches itself over the next record
        if (n == 4) host.write32(gv_ss_handler_table + 12, handlers + 16 * 6);   // and sends opcode 3 elsewhere
    };
    play();
    std::vector<uint8_t> ops;
    for (const Handled& x : handled) ops.push_back(x.opcode);
    EXPECT_EQ(ops, (std::vector<uint8_t>{4, 6, 1}));
    EXPECT_EQ(walked(), std::vector<uint32_t>{8});
}

TEST_F(StreamPlayer, MaskedButtonChangesEndTheScene) {
    struct Case {
        const char* what;
        std::vector<Pads> pads;   // the pad state after each frame's begin
        size_t walked;            // frames walked before the end (0: played to the end record, 6)
    };
    const Case cases[] = {
        {"start held from the first frame: the second frame's test", {{0x0800, 0}}, 2},
        {"0x0040 pressed after frame 2", {{0, 0}, {0x0040, 0}}, 3},
        {"0x0020 pressed after frame 3", {{0, 0}, {0, 0}, {0x0020, 0}}, 4},
        {"start pressed while another button is held", {{0x1000, 0}, {0x1800, 0}}, 3},
        {"other buttons come and go", {{0x0001, 0}, {0, 0}, {0x1000, 0}, {0xF79F, 0}}, 6},
        {"held2 and the upper half of held do not count", {{0x08600000, 0x0860}, {0, 0x0860}}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        h.write32(pad_held, 0x0800);   // held before the scene: the first pass compares 0
        h.write32(pad_held2, 0);
        pads.assign(c.pads.begin(), c.pads.end());
        frames({numbered(0), numbered(1), numbered(2), numbered(3), numbered(4), numbered(5, true)});
        const uint32_t result = play();
        EXPECT_EQ(walked().size(), c.walked);
        EXPECT_EQ(result, c.walked == 6 ? 0u : 1u);
        EXPECT_EQ(teardowns, std::vector<uint32_t>{c.walked == 6 ? 0u : 1u});
    }
}

TEST_F(StreamPlayer, LagOfThreeOrMoreDropsUpToHalfOfItInTheNextPass) {
    // Each frame's wait takes the given vertical blanks (none after the list). The lag
    // measured at the end of a pass is made up after the next frame has been walked.
    struct Case {
        const char* what;
        std::vector<uint32_t> waits;
        std::vector<uint32_t> ring;    // second s16 of each ring-status try
        std::vector<uint32_t> walked;
        size_t tries;
    };
    const Case cases[] = {
        {"lag 2: nothing", {2}, {}, {0, 1, 2, 3, 4, 5, 6, 7}, 0},
        {"lag 2 carried, 3 with the next frame: one try", {2, 1}, {4}, {0, 1, 2, 4, 5, 6, 7, 8}, 1},
        {"lag 3: one try, lag 1 kept", {3}, {4}, {0, 1, 3, 4, 5, 6, 7, 8}, 1},
        {"lag 1 kept plus 2: another try", {3, 2}, {4, 4}, {0, 1, 3, 5, 6, 7, 8, 9}, 2},
        {"lag 4: two tries", {4}, {4, 5}, {0, 1, 4, 5, 6, 7, 8, 9}, 2},
        {"ring at 3 or below: tries that drop nothing", {5}, {3, 0xFFFF}, {0, 1, 2, 3, 4, 5, 6, 7}, 2},
        {"lag 7: three tries, one drop", {7}, {3, 4, 2}, {0, 1, 3, 4, 5, 6, 7, 8}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        vblanks = 0;
        waits.assign(c.waits.begin(), c.waits.end());
        waits.resize(30, 0);
        ring.assign(c.ring.begin(), c.ring.end());
        std::vector<Frame> list;
        for (uint16_t k = 0; k < 12; ++k) list.push_back(numbered(k));
        frames(list);
        h.write32(desc(selector) + scene_desc_rec::frame_limit, 8);
        EXPECT_EQ(play(), 1u);
        EXPECT_EQ(walked(), c.walked);
        EXPECT_EQ(h.calls_to(res_cd_stream_ring_status).size(), c.tries);
        for (const CallRecord& t : h.calls_to(res_cd_stream_ring_status)) EXPECT_EQ(t.a[1], t.a[0] + 2);
        // Dropped frames are released unwalked; the limit counts walked frames only.
        EXPECT_EQ(h.calls_to(res_cd_free_stream_frame).size(), c.walked.back());
        EXPECT_EQ(h.read32(frame_count), 8u);
    }
}

TEST_F(StreamPlayer, EachFramePresentsTheCurrentBufferAndDrawsBothTables) {
    vsync_wait = 3;
    vsync_next = 1;
    h.write32(buf_index, 1);
    frames({numbered(0), numbered(1), numbered(2), numbered(3, true)});
    play();
    // Frames 0..2 are presented and drawn, each from the buffer current at the time
    // (res_begin_frame flips it); the last is only presented.
    const auto disp = args_of(res_put_disp_env), draw = args_of(res_put_draw_env);
    const auto ot = args_of(res_draw_ot);
    ASSERT_EQ(disp.size(), 4u);
    ASSERT_EQ(ot.size(), 6u);
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t b = (1 + i) & 1;
        EXPECT_EQ(disp[i], frame_field(b, frame_buf_rec::disp_env)) << i;
        EXPECT_EQ(draw[i], frame_field(b, frame_buf_rec::draw_env)) << i;
        if (i < 3) {
            EXPECT_EQ(ot[2 * i], frame_field(b, frame_buf_rec::ot_last)) << i;
            EXPECT_EQ(ot[2 * i + 1], frame_field(b, frame_buf_rec::extra_ot)) << i;
        }
    }
    // The first wait takes gv_ss_vsync_wait, every later one gv_ss_vsync_next.
    std::vector<uint32_t> wait_args;
    for (uint32_t a : args_of(res_wait_vsync)) {
        if (a != 0xFFFFFFFF) wait_args.push_back(a);
    }
    EXPECT_EQ(wait_args, (std::vector<uint32_t>{3, 1, 1, 1}));
    EXPECT_EQ(h.read32(gv_ss_vsync_wait), 1u);
    EXPECT_EQ(args_of(res_begin_frame), (std::vector<uint32_t>{0, 0, 0}));

    // One pass, in its order (the second frame's).
    const std::vector<uint32_t> pass = {res_service_frame, handlers + 16, scene_pass, res_draw_world, res_draw_world_b,
                                        res_cd_free_stream_frame, frame_fetch, res_wait_gpu_idle, res_wait_vsync,
                                        res_put_disp_env, res_put_draw_env, res_wait_vsync, res_draw_ot, res_draw_ot,
                                        res_begin_frame};
    const auto seq = h.call_sequence();
    const auto services = h.calls_to(res_service_frame);
    size_t from = 0;
    while (h.calls()[from].seq != services[1].seq) ++from;
    EXPECT_EQ(std::vector<uint32_t>(seq.begin() + static_cast<std::ptrdiff_t>(from),
                                    seq.begin() + static_cast<std::ptrdiff_t>(from + pass.size())),
              pass);
    // The end record: GPU and vertical-blank waits, the environments, then the teardown.
    const std::vector<uint32_t> end = {res_wait_gpu_idle, res_wait_vsync, res_put_disp_env, res_put_draw_env,
                                       scene_teardown};
    EXPECT_EQ(std::vector<uint32_t>(seq.end() - 5, seq.end()), end);
}

}  // namespace
