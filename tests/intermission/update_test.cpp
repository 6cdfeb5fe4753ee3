// The intermission update (0x80136954) and the cue-table routine (0x801383B8), run from the
// intermission module in the reference host. The script step, camera, model pass and
// scan-line overlay of the module are replaced by recording stand-ins; the resident
// routines are the host library's (the heap handing out its first block at kTable, the
// loader's load started by the root), but for answers they never give, which the cases
// that need them script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/intermission/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/audio_services.h"
#include "host/resident/file_load.h"
#include "host/testing/gpu_packets.h"
#include "host/resident/heap.h"
#include "host/resident/model_draw_services.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "data_file.h"
#include "root_fixture.h"

namespace {

using namespace imtest;
using namespace psxhost;

constexpr uint32_t kTable = 0x80020000;      // the heap's first block
constexpr uint32_t kPackets = 0x80100000;    // packet cursor of the transitions
constexpr uint32_t input_held = gv_input + input_rec::held;
constexpr uint32_t input_edge = gv_input + input_rec::edge;

class Update : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/intermission.so");
        install_model_services(h);
        install_model_draw_services(h);
        install_audio_services(h);
        for (uint32_t pc : {script_step, camera, model_pass, scan_overlay}) h.stand_in_value(pc, 0);
        heap = install_heap(h);
        heap->base = heap->next = kTable;
        loader = install_load_services(h);   // no load running: every poll answers -1
        image_words(h);
        h.write16(gv_inter_phase, inter_phase_loading);
        h.write32(buf_index, 0);
        h.write32(packet_ptr, kPackets);
        for (uint32_t b : {0u, 1u}) h.write32(ot_last(b), 0x00FFFFFF);
        h.clear_records();
    }

    std::vector<uint32_t> args0(uint32_t pc) const {
        std::vector<uint32_t> out;
        for (const CallRecord& c : h.calls_to(pc)) out.push_back(c.arg(0));
        return out;
    }
    uint32_t run() { return h.call(update); }

    std::shared_ptr<HeapService> heap;
    std::shared_ptr<LoadService> loader;
};

// ---- phase 0 ----

TEST_F(Update, LoadWaitPollsWhileLoadingAndCountsTwoAFrame) {
    struct Case {
        uint16_t pending;
        uint32_t poll;            // answer of res_poll_file_load
        uint16_t wait;
        uint16_t pending_after, wait_after;
        bool polled, audio, set_up;
    };
    const Case cases[] = {
        {1, 0, 0, 1, 2, true, false, false},              // still loading
        {1, 0xFFFFFFFF, 0, 0, 2, true, true, false},      // loaded, but too early
        {1, 0x80000000, 0, 0, 2, true, true, false},      // any negative answer
        {1, 1, 0, 1, 2, true, false, false},              // positive: still loading
        {0, 0, 118, 0, 120, false, false, false},         // 120 is not enough
        {0, 0, 119, 0, 0, false, false, true},            // 121: the set-up, counter cleared
        {1, 0xFFFFFFFF, 119, 0, 0, true, true, true},     // loaded in the frame that passes 120
        {1, 0, 119, 1, 121, true, false, false},          // past 120 but loading: keeps counting
        {1, 0, 0x7FFE, 1, 0x8000, true, false, false},    // wraps to -32768: waits on
        {0, 0, 0x7FFE, 0, 0x8000, false, false, false},
        {0xFFFF, 0, 200, 0xFFFF, 202, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pending " << c.pending << " wait " << c.wait);
        SetUp();
        DataFile{}.lay(h);
        h.write16(gv_inter_load_pending, c.pending);
        h.write16(gv_inter_wait, c.wait);
        // Scripted: beside the loader's 0 and -1, answers it never gives (1, 0x80000000).
        h.stand_in_value(res_poll_file_load, c.poll);
        h.clear_records();
        EXPECT_EQ(run(), 0u);
        EXPECT_EQ(h.read16(gv_inter_load_pending), c.pending_after);
        EXPECT_EQ(h.read16(gv_inter_wait), c.wait_after);
        EXPECT_EQ(h.calls_to(res_poll_file_load).size(), c.polled ? 1u : 0u);
        EXPECT_EQ(h.calls_to(res_audio_init).size(), c.audio ? 1u : 0u);
        EXPECT_EQ(h.calls_to(res_reset_scene).size(), c.set_up ? 1u : 0u);
        EXPECT_EQ(h.read16(gv_inter_phase), c.set_up ? inter_phase_opening : inter_phase_loading);
    }
}

TEST_F(Update, LoadFinishingLateStartsTheSetUpInItsFrame) {
    DataFile{}.lay(h);
    loader->loads.push_back({});            // the root's load: 70 polls answer 0, then -1
    loader->loading = true;
    loader->polls_left = 70;
    int frames = 0;
    while (h.read16(gv_inter_phase) == inter_phase_loading && frames < 100) {
        run();
        ++frames;
    }
    EXPECT_EQ(frames, 71);                  // the frame of the first negative poll
    EXPECT_EQ(h.calls_to(res_poll_file_load).size(), 71u);
    EXPECT_EQ(h.calls_to(res_reset_scene).size(), 1u);
    EXPECT_EQ(h.read16(gv_inter_wait), 0u);
}

TEST_F(Update, WithTheLoadDoneTheSetUpComesInTheSixtyFirstFrame) {
    DataFile{}.lay(h);
    h.write16(gv_inter_load_pending, 0);
    for (int frame = 1; frame <= 60; ++frame) {
        run();
        ASSERT_EQ(h.read16(gv_inter_phase), inter_phase_loading) << frame;
    }
    run();
    EXPECT_EQ(h.read16(gv_inter_phase), inter_phase_opening);
}

// ---- the set-up ----

TEST_F(Update, SetUpBuildsTheSceneAndTheSlotsFromTheDataFile) {
    DataFile file;
    file.instances = {{2, 0x1234, 10, 20, 30}, {0, 7, 0xFFF0, 5, 0x8000}, {3, 0xFFFF, 1, 2, 3}};
    file.lay(h);
    h.write16(gv_inter_load_pending, 0);
    h.write16(gv_inter_wait, 120);
    h.write32(R(inter_rec::variant), 3);
    h.fill(kTable, 3 * 32, 0xCC);
    for (uint32_t k = 0; k < 5; ++k) h.fill(slot(k), inter_model_rec::size, 0xDD);
    h.log_writes(true);
    EXPECT_EQ(run(), 0u);

    EXPECT_EQ(h.read32(gv_main + main_rec::model_table), DataFile::at(DataFile::table));
    EXPECT_EQ(h.read32(gv_main + main_rec::instance_defs), DataFile::at(DataFile::list) + 4);
    EXPECT_EQ(h.read32(gv_main + main_rec::instance_count), 3u);
    EXPECT_EQ(h.read32(gv_scene_models), kTable);
    EXPECT_EQ(args0(res_alloc), std::vector<uint32_t>{96});
    EXPECT_EQ(args0(res_reset_scene), std::vector<uint32_t>{0});

    const auto binds = h.calls_to(res_bind_instance_model);
    ASSERT_EQ(binds.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Instance& d = file.instances[i];
        const uint32_t e = kTable + 32 * i;
        EXPECT_EQ(binds[i].arg(0), e);
        EXPECT_EQ(binds[i].arg(1), DataFile::model_data(d.model));
        EXPECT_EQ(h.read16(e + scene_model_entry::x), d.x);
        EXPECT_EQ(h.read16(e + scene_model_entry::y), d.y);
        EXPECT_EQ(h.read16(e + scene_model_entry::z), d.z);
        EXPECT_EQ(h.read16(e + scene_model_entry::state), 0xFFFFu);
        EXPECT_EQ(h.read32(e + scene_model_entry::word_1c), d.word_1c);
        // Cleared to 0 before the bind, 0xFFFF after.
        const auto st = h.writes_in(e + scene_model_entry::state, e + scene_model_entry::state + 2);
        ASSERT_EQ(st.size(), 2u);
        EXPECT_EQ(st[0].value, 0u);
        EXPECT_LT(st[0].seq, binds[i].seq);
    }
    // The bound word (the model data's first word here) loses bits 13..15.
    for (uint32_t m : {0u, 2u, 3u}) EXPECT_EQ(h.read32(DataFile::model_data(m)), 0xFFFF1FFFu) << m;
    EXPECT_EQ(h.read32(DataFile::model_data(1)), 0xFFFFFFFFu);

    const auto slots = h.calls_to(res_bind_model_data);
    ASSERT_EQ(slots.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const uint32_t s = slot(static_cast<uint32_t>(k));
        EXPECT_EQ(slots[k].arg(0), s);
        EXPECT_EQ(slots[k].arg(1), DataFile::at(k == 0 ? DataFile::model0 : DataFile::model1));
        const uint32_t entries = static_cast<uint32_t>(k == 0 ? file.anims0.size() : file.anims1.size());
        EXPECT_EQ(h.read32(s + inter_model_rec::anim_table), DataFile::anim_table(k));
        EXPECT_EQ(h.read32(s + inter_model_rec::model_data), DataFile::anim_table(k) + 4 * entries);
        for (uint32_t f : {inter_model_rec::frame, inter_model_rec::anim, inter_model_rec::next_anim, inter_model_rec::flags})
            EXPECT_EQ(h.read16(s + f), 0u) << f;
        EXPECT_EQ(h.read32(s + inter_model_rec::pos), 0xDDDDDDDDu);   // untouched
    }
    for (uint32_t k = 2; k < 5; ++k) EXPECT_TRUE(h.writes_in(slot(k), slot(k) + inter_model_rec::size).empty()) << k;

    EXPECT_EQ(h.read32(R(inter_rec::cue_table)), DataFile::at(DataFile::cue));
    EXPECT_EQ(h.read32(R(inter_rec::script_ptr)), gv_inter_script);
    // The first frame of the screen, then the opening transition.
    const std::vector<uint32_t> order = {res_reset_scene, res_alloc, res_bind_instance_model, res_bind_instance_model,
                                         res_bind_instance_model, res_bind_model_data, res_bind_model_data, cue_setup,
                                         script_step, camera, res_process_scene_models, model_pass, res_play_sound};
    EXPECT_EQ(h.call_sequence(), order);
    EXPECT_EQ(h.calls_to(camera)[0].arg(0), R(inter_rec::eye));
    EXPECT_EQ(h.calls_to(camera)[0].arg(1), R(inter_rec::look_at));
    EXPECT_EQ(args0(model_pass), std::vector<uint32_t>{inter_models});
    EXPECT_EQ(args0(res_play_sound), std::vector<uint32_t>{172});
    EXPECT_EQ(h.read16(gv_inter_phase), inter_phase_opening);
    EXPECT_EQ(h.read16(R(inter_rec::trans_step)), 0u);
    EXPECT_EQ(h.read16(R(inter_rec::trans_timer)), 0u);
}

TEST_F(Update, InstanceCountBoundsTheSetUpLoop) {
    struct Case {
        uint32_t count;
        uint32_t binds;
    };
    // 32768 and more would never end the 16-bit loop counter: no instance is set up. A
    // table for 32767 instances does not fit beside main_rec in guest RAM: that run is
    // stopped after its first two binds.
    const Case cases[] = {{0, 0}, {1, 1}, {300, 300}, {32767, 2}, {32768, 0}, {0x10000, 0}, {0xFFFFFFFF, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        SetUp();
        DataFile file;
        file.instances = {{1, 0, 0, 0, 0}};
        file.count = c.count;
        file.lay(h);
        h.write16(gv_inter_load_pending, 0);
        h.write16(gv_inter_wait, 200);
        // Sizes no heap hands out (up to 0xFFFFFFE0 bytes): the block at kTable whatever
        // the size, and a bind that stops the run that would go on for 32767 instances.
        h.stand_in_value(res_alloc, kTable);
        h.stand_in(res_bind_instance_model, [&c](Host& host) {
            host.write32(host.arg(0), host.arg(1));
            if (c.count == 32767 && host.calls_to(res_bind_instance_model).size() == 2) host.end_run();
        });
        h.log_writes(true);
        run();
        EXPECT_EQ(args0(res_alloc), std::vector<uint32_t>{c.count * 32});
        EXPECT_EQ(h.calls_to(res_bind_instance_model).size(), c.binds);
        EXPECT_TRUE(h.writes_in(0x80000000, kTable).empty()) << "nothing written in front of the table";
        if (c.binds) {
            EXPECT_EQ(h.calls_to(res_bind_instance_model).back().arg(0), kTable + 32 * (c.binds - 1));
        }
        if (c.count != 32767) {
            EXPECT_EQ(h.calls_to(res_bind_model_data).size(), 2u);
            EXPECT_EQ(h.read16(gv_inter_phase), inter_phase_opening);
        }
    }
}

TEST_F(Update, OnlyVariantSevenTakesTheSecondScript) {
    for (uint32_t variant : {7u, 0u, 2u, 8u, 0x107u}) {
        SCOPED_TRACE(variant);
        SetUp();
        DataFile{}.lay(h);
        h.write16(gv_inter_load_pending, 0);
        h.write16(gv_inter_wait, 200);
        h.write32(R(inter_rec::variant), variant);
        uint32_t seen = 0;
        h.stand_in(script_step, [&](Host& host) { seen = host.read32(R(inter_rec::script_ptr)); });
        run();
        EXPECT_EQ(seen, variant == 7 ? gv_inter_script_v7 : gv_inter_script);
    }
}

TEST_F(Update, CueTableRoutineReadsTheLowHalfOfHeaderWordSeven) {
    for (uint32_t word : {0u, 0x40u, 0xFFFFu}) {
        h.write32(gv_inter_data + inter_data_rec::cue_table, 0xAAAA0000u | word);
        h.write32(R(inter_rec::cue_table), 0);
        h.call(cue_setup);
        EXPECT_EQ(h.read32(R(inter_rec::cue_table)), gv_inter_data + 4 * word) << word;
    }
}

// ---- phase 2 ----

TEST_F(Update, RunningFrameStepsEverythingAndEndsOnANewPressOrTheEndMarker) {
    struct Case {
        uint32_t held, edge;
        uint16_t word;        // the script word at inter_rec.script_ptr
        bool ends;
    };
    const Case cases[] = {
        {0x0800, 0x0800, 0x1C0, true},
        {0x0040, 0x0040, 0x1C0, true},
        {0x0020, 0x0020, 0x1C0, true},
        {0xFFFF, 0x0860, 0x3FC0, true},     // both at once: ended once
        {0x0800, 0x0000, 0x1C0, false},      // held, not new
        {0x0000, 0x0800, 0x1C0, false},
        {0xF79F, 0xF79F, 0x1C0, false},      // every other button
        {0, 0, 0x3FC0, true},                // the end marker
        {0, 0, 0x7FC0, false},               // not the marker: bit 14 set
        {0, 0, 0xBFC0, false},
    };
    const uint32_t script = 0x80138A00;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.held << " " << c.edge << " " << c.word);
        SetUp();
        h.write16(gv_inter_phase, inter_phase_running);
        h.write32(input_held, c.held);
        h.write32(input_edge, c.edge);
        h.write32(R(inter_rec::script_ptr), script);
        h.write16(script, c.word);
        h.write16(R(inter_rec::trans_step), 0x55);
        h.write16(R(inter_rec::trans_timer), 0x66);
        EXPECT_EQ(run(), 0u);
        std::vector<uint32_t> order = {script_step, camera, res_process_scene_models, model_pass, scan_overlay};
        if (c.ends) order.push_back(res_play_sound);
        EXPECT_EQ(h.call_sequence(), order);
        EXPECT_EQ(h.calls_to(camera)[0].arg(0), R(inter_rec::eye));
        EXPECT_EQ(h.calls_to(camera)[0].arg(1), R(inter_rec::look_at));
        EXPECT_EQ(args0(model_pass), std::vector<uint32_t>{inter_models});
        if (c.ends) {
            EXPECT_EQ(args0(res_play_sound), std::vector<uint32_t>{173});
        }
        EXPECT_EQ(h.read16(gv_inter_phase), c.ends ? inter_phase_closing : inter_phase_running);
        EXPECT_EQ(h.read16(R(inter_rec::trans_step)), c.ends ? 0u : 0x55u);
        EXPECT_EQ(h.read16(R(inter_rec::trans_timer)), c.ends ? 10u : 0x66u);
    }
}

TEST_F(Update, OtherPhasesReturnAtOnce) {
    for (uint32_t phase : {4u, 5u, 0x7FFFu, 0xFFFFu, 0x8000u}) {
        SCOPED_TRACE(phase);
        SetUp();
        h.write16(gv_inter_phase, phase);
        h.log_writes(true);
        h.set_reg(reg::v0, 0x1234);
        EXPECT_EQ(run(), 0u);
        EXPECT_TRUE(h.calls().empty());
        EXPECT_TRUE(h.writes_in(0x80000000, kDefaultStackTop - 56).empty());
        EXPECT_EQ(h.read16(gv_inter_phase), phase);
    }
}

// ---- transitions ----

int16_t half_w(int c) { return static_cast<int16_t>(c <= 5 ? 192 * c / 5 : 192); }
int16_t half_h(int c) { return static_cast<int16_t>(c <= 5 ? 2 : std::min(30 * (c - 5), 128)); }

void expect_quad(const GpuPrim& q, int x0, int x1, int c, uint16_t tpage) {
    ASSERT_EQ(q.kind, GpuPrim::Kind::TexturedQuad);
    EXPECT_EQ(q.code, 0x2D);
    ASSERT_EQ(q.v.size(), 4u);
    const int y0 = 128 - half_h(c), y1 = 128 + half_h(c);
    const int xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    const int us[4] = {0, 0xC0, 0, 0xC0}, vs[4] = {0, 0, 0xFF, 0xFF};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q.v[i].x, xs[i]) << i;
        EXPECT_EQ(q.v[i].y, ys[i]) << i;
        EXPECT_EQ(q.v[i].u, us[i]) << i;
        EXPECT_EQ(q.v[i].v, vs[i]) << i;
    }
    EXPECT_EQ(q.tpage, tpage);
}

void expect_bar(const GpuPrim& b, int x, int y, int w, int hgt) {
    ASSERT_EQ(b.kind, GpuPrim::Kind::Rect);
    EXPECT_EQ(b.code, 0x60);
    EXPECT_EQ(b.color, 0u);
    ASSERT_EQ(b.v.size(), 1u);
    EXPECT_EQ(b.v[0].x, x);
    EXPECT_EQ(b.v[0].y, y);
    EXPECT_EQ(b.w, w);
    EXPECT_EQ(b.h, hgt);
}

TEST_F(Update, OpeningTransitionDrawsBothHalvesAndHandsOverAfterTen) {
    struct Case {
        int c;
        uint16_t held;
        uint32_t buffer;
        uint32_t step_after;
    };
    const Case cases[] = {
        {0, 0, 0, 0x55}, {1, 0, 1, 0x55}, {4, 1, 0, 0x55}, {5, 0, 0, 0x55}, {6, 0, 0, 0x55}, {9, 1, 1, 0x55},
        {10, 0, 0, 2},   // the eleventh frame
        {11, 0, 0, 2},   // and every later one
        {30, 0, 0, 2},   // half height at most 128
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(testing::Message() << "c " << cs.c << " held " << cs.held);
        SetUp();
        h.write16(gv_inter_phase, inter_phase_opening);
        h.write16(R(inter_rec::trans_timer), static_cast<uint32_t>(cs.c));
        h.write16(R(inter_rec::trans_step), 0x55);
        h.write16(R(inter_rec::held_buf), cs.held);
        h.write32(buf_index, cs.buffer);
        EXPECT_EQ(run(), 0u);
        EXPECT_TRUE(h.calls().empty());
        EXPECT_EQ(h.read32(packet_ptr), kPackets + 80);
        EXPECT_EQ(h.read16(R(inter_rec::trans_timer)), static_cast<uint32_t>(cs.c + 1));
        EXPECT_EQ(h.read16(R(inter_rec::trans_step)), cs.step_after);
        const auto prims = walk_ot(h, ot_last(cs.buffer), 1);
        ASSERT_EQ(prims.size(), 2u);
        const uint16_t page = cs.held ? 0x190 : 0x180;
        const int w = half_w(cs.c);
        expect_quad(prims[0], 192 - w, 192, cs.c, page);           // linked last, drawn first
        expect_quad(prims[1], 192, 192 + w, cs.c, page + 3);
        EXPECT_EQ(prims[1].packet, kPackets);
        EXPECT_EQ(walk_ot(h, ot_last(cs.buffer ^ 1), 1).size(), 0u);
    }
}

TEST_F(Update, ClosingTransitionDrawsTheHalvesBetweenBlackBarsAndHandsOverBelowZero) {
    struct Case {
        int c;
        uint16_t held;
        uint32_t step_after;
    };
    const Case cases[] = {{10, 0, 0x55}, {9, 1, 0x55}, {6, 0, 0x55}, {5, 0, 0x55}, {3, 1, 0x55}, {1, 0, 0x55}, {0, 0, 2}};
    for (const Case& cs : cases) {
        SCOPED_TRACE(testing::Message() << "c " << cs.c);
        SetUp();
        h.write16(gv_inter_phase, inter_phase_closing);
        h.write16(R(inter_rec::trans_timer), static_cast<uint32_t>(cs.c));
        h.write16(R(inter_rec::trans_step), 0x55);
        h.write16(R(inter_rec::held_buf), cs.held);
        h.write32(buf_index, 1);
        EXPECT_EQ(run(), 0u);
        EXPECT_EQ(h.read32(packet_ptr), kPackets + 240);
        EXPECT_EQ(static_cast<int16_t>(h.read16(R(inter_rec::trans_timer))), cs.c - 1);
        EXPECT_EQ(h.read16(R(inter_rec::trans_step)), cs.step_after);
        const auto prims = walk_ot(h, ot_last(1), 1);
        ASSERT_EQ(prims.size(), 6u);
        const int w = half_w(cs.c), hh = half_h(cs.c);
        // Drawn in the reverse order of linking: right bar, left, bottom, top, right quad, left quad.
        expect_bar(prims[0], 192 + w, 0, 192 - w, 240);
        expect_bar(prims[1], 0, 0, 192 - w, 240);
        expect_bar(prims[2], 0, 112 + hh, 384, 128 - hh);
        expect_bar(prims[3], 0, 0, 384, 128 - hh);
        const uint16_t page = cs.held ? 0x190 : 0x180;
        expect_quad(prims[4], 192, 192 + w, cs.c, page + 3);
        expect_quad(prims[5], 192 - w, 192, cs.c, page);
        EXPECT_EQ(prims[5].packet, kPackets);
        // The bars use 16 bytes of their 40-byte steps.
        EXPECT_EQ(h.read32(prims[3].packet + 4), 0x60000000u);
    }
}

// ---- entries ----

TEST_F(Update, BodyResumesOnlyWhereItsCallsReturnAndTheBlocksAfterThem) {
    const uint32_t e0 = 0x801369D4;
    for (uint32_t pc : {0x801369D4u, 0x80136A30u, 0x80136EACu, 0x80136F20u, 0x801369E8u, 0x80136B80u, 0x801371F0u})
        expect_body_entry(e0, pc, true);
    for (uint32_t pc : {0x80136954u, 0x80136998u, 0x801369D8u, 0x80136CD4u, 0x80136EA4u, 0x80136F3Cu})
        expect_body_entry(e0, pc, false);
}

TEST_F(Update, WrapperAfterTheSceneResetBuildsTheTablesAndCallsTheAllocator) {
    DataFile file;
    file.instances = {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
    file.lay(h);
    // The registers the set-up holds from phase 0: the data file and main_rec's model table.
    h.set_reg(reg::s2, gv_scene_models);
    h.set_reg(reg::s3, gv_main + main_rec::model_table);
    h.set_reg(reg::s4, gv_inter_data);
    psx_func_fn wrapper = h.export_at(0x80136A30);
    ASSERT_NE(wrapper, nullptr);
    h.cpu().pc = 0;
    wrapper(&h.cpu());
    EXPECT_EQ(h.entries().back(), 0x80136A30u);
    EXPECT_EQ(h.cpu().pc, res_alloc);
    EXPECT_EQ(h.reg(reg::ra), 0x80136A8Cu);
    EXPECT_EQ(h.reg(reg::a0), 64u);
    EXPECT_EQ(h.read32(gv_main + main_rec::instance_count), 2u);

    // The same wrapper with the pc of the running frame's camera call resumes there.
    h.cpu().pc = 0x80136EAC;
    wrapper(&h.cpu());
    EXPECT_EQ(h.cpu().pc, camera);
    EXPECT_EQ(h.reg(reg::a0), R(inter_rec::eye));
    EXPECT_EQ(h.reg(reg::a1), R(inter_rec::look_at));
}

TEST_F(Update, CalleeSavedRegistersAndTheStackComeBack) {
    DataFile file;
    file.instances = {{1, 2, 3, 4, 5}};
    file.lay(h);
    h.write16(gv_inter_load_pending, 0);
    h.write16(gv_inter_wait, 200);
    const unsigned saved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp};
    for (unsigned r : saved) h.set_reg(r, 0x2000 + r);
    run();
    ASSERT_EQ(h.read16(gv_inter_phase), inter_phase_opening);
    for (unsigned r : saved) EXPECT_EQ(h.reg(r), 0x2000 + r) << r;
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
