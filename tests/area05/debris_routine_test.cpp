// area05's debris routine 0x8013E1E0: the step of every record (age, motion, the fall speed
// held at 12, the end below the floor, the spin), free records passed over, the quads drawn
// as decoded 0x2D packets (depth and screen limits, the packet's words and its link), and the
// entries the host resumes it at.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "guest/area05/debris.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/scene_draw_services.h"
#include "host/testing/gpu_packets.h"
#include "tests/area05/object_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area05;

namespace {

constexpr uint8_t gte_ofx = 24, gte_ofy = 25, gte_h = 26;
constexpr uint32_t quad_translation = 0x1F80004C;   // the composed matrix's translation words
constexpr uint32_t ot0 = 0x800EC3D0;
constexpr uint32_t ot1 = ot0 + 16504;
constexpr uint32_t cursor_start = 0x80180000;
constexpr int32_t distance = 1000;                  // projection distance H

uint32_t rec(unsigned i) { return gv_debris_pool + debris_size * i; }

class DebrisRoutine : public area05test::ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        prepare();
    }
    // The view, the screen, the corners, an empty pool, the cursor and both ordering tables;
    // the records of calls emptied.
    void prepare() {
        h.clear_records();
        write_matrix(h, gv_view_matrix, MatrixValue{});   // identity, so the quad's own turn alone
        gte_slots::write_ctrl(&h.cpu(), gte_h, distance);
        screen(160, 120);
        // the four corners: a square of 16 in the x-y plane, corner 0 at the origin
        const int16_t corners[4][3] = {{0, 0, 0}, {16, 0, 0}, {0, 16, 0}, {16, 16, 0}};
        for (unsigned k = 0; k < 4; ++k)
            for (unsigned j = 0; j < 3; ++j) set16(spin_quad_verts + 8 * k + 2 * j, corners[k][j]);
        place_at(0, 0, 4000);
        h.fill(gv_debris_pool, debris_count * debris_size, 0);   // every record free
        h.write32(gv_main + main_rec::packet_ptr, cursor_start);
        h.write32(gv_main + main_rec::buf_index, 0);
        h.fill(cursor_start, 64 * 40 + 16, 0xCC);
        empty_ot(ot0);
        empty_ot(ot1);
    }
    void empty_ot(uint32_t ot) {
        for (uint32_t i = 0; i < 4096; ++i) h.write32(ot + 4 * i, i == 0 ? 0x00FFFFFF : (ot + 4 * (i - 1)) & 0x00FFFFFF);
    }
    void screen(int32_t x, int32_t y) {
        gte_slots::write_ctrl(&h.cpu(), gte_ofx, static_cast<uint32_t>(x) << 16);
        gte_slots::write_ctrl(&h.cpu(), gte_ofy, static_cast<uint32_t>(y) << 16);
    }
    // The translation the composed matrix carries (what places every quad of the call).
    void place_at(int32_t x, int32_t y, int32_t z) {
        h.write32(quad_translation, static_cast<uint32_t>(x));
        h.write32(quad_translation + 4, static_cast<uint32_t>(y));
        h.write32(quad_translation + 8, static_cast<uint32_t>(z));
    }
    // A live record: position, velocity, floor, spin.
    void start(unsigned i, int16_t y, int16_t vy, int16_t floor, int16_t spin = 0) {
        h.write8(rec(i) + debris_rec::active, 1);
        set16(rec(i) + debris_rec::pos + 2, y);
        set16(rec(i) + debris_rec::vel + 2, vy);
        set16(rec(i) + debris_rec::floor, floor);
        for (unsigned k = 0; k < 3; ++k) set16(rec(i) + debris_rec::spin + 2 * k, spin);
    }
    psxhost::Recorded<GpuPrim> drawn() { return walk_ot(h, ot0, 4096); }
    void run() { h.call(debris_routine, {}); }
};

TEST_F(DebrisRoutine, ExportsTheRoutineWithItsFourReturnPoints) {
    expect_exports(*module, {debris_routine, {0x8013E374, 0x8013E39C, 0x8013E3A4, 0x8013E3AC}});
}

TEST_F(DebrisRoutine, DrawsALiveQuadAsATexturedPacketAtItsDepth) {
    start(0, 0, 0, 100);
    h.set_reg(reg::s3, 0x3333);
    h.set_reg(reg::fp, 0xF0F0);
    run();
    const auto prims = drawn();
    ASSERT_EQ(prims.size(), 1u);
    const GpuPrim& q = prims[0];
    EXPECT_EQ(q.kind, GpuPrim::Kind::TexturedQuad);
    EXPECT_EQ(q.code, 0x2D);
    EXPECT_TRUE(q.raw_texture);
    EXPECT_FALSE(q.semi_transparent);
    EXPECT_EQ(q.packet, cursor_start);
    EXPECT_EQ(q.ot_entry, 4000 / 4);
    EXPECT_EQ(q.clut, 0x7DED);
    EXPECT_EQ(q.tpage, 0x001B);
    ASSERT_EQ(q.v.size(), 4u);
    const int16_t xs[] = {160, 164, 160, 164}, ys[] = {120, 120, 124, 124};
    const uint8_t us[] = {0xE0, 0xF7, 0xE0, 0xF7}, vs[] = {0xC0, 0xC0, 0xE7, 0xE7};
    for (unsigned k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(q.v[k].x, xs[k]);
        EXPECT_EQ(q.v[k].y, ys[k]);
        EXPECT_EQ(q.v[k].u, us[k]);
        EXPECT_EQ(q.v[k].v, vs[k]);
    }
    EXPECT_EQ(h.read8(cursor_start + 3), 9u);
    EXPECT_EQ(h.read32(cursor_start + 4), 0x2D000000u);
    EXPECT_EQ(h.read16(cursor_start + 30), 0xCCCCu) << "not written";
    EXPECT_EQ(h.read16(cursor_start + 38), 0xCCCCu) << "not written";
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), cursor_start + 40);
    EXPECT_EQ(h.read8(rec(0) + debris_rec::age), 1u);
    EXPECT_EQ(h.reg(reg::s3), 0x3333u);
    EXPECT_EQ(h.reg(reg::fp), 0xF0F0u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(DebrisRoutine, EveryGteStoreIsReportedForPrecision) {
    start(0, 0, 0, 100);
    h.log_slots(true);
    run();
    const std::string log = h.slot_log_text();
    size_t n = 0;
    for (size_t at = log.find("gte_precision_store_word"); at != std::string::npos;
         at = log.find("gte_precision_store_word", at + 1))
        ++n;
    EXPECT_EQ(n, 4u) << "three screen points of the RTPT, one of the RTPS";
}

TEST_F(DebrisRoutine, FallSpeedGrowsByOneAndIsHeldAtTwelve) {
    struct Case { int16_t before, after; };
    const Case cases[] = {{-3, -2}, {0, 1}, {9, 10}, {10, 11}, {11, 12}, {12, 12}, {13, 12}, {14, 12}, {15, 16}, {100, 101}};
    for (unsigned i = 0; i < std::size(cases); ++i) start(i, -1000, cases[i].before, 0);
    run();
    for (unsigned i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].before);
        EXPECT_EQ(get16(rec(i) + debris_rec::vel + 2), cases[i].after);
        EXPECT_EQ(get16(rec(i) + debris_rec::pos + 2), -1000 + cases[i].before) << "moved by the old speed";
    }
}

TEST_F(DebrisRoutine, MovesEveryAxisOnSixteenBits) {
    start(0, 32760, 12, 0x7FFF);
    set16(rec(0) + debris_rec::pos, 32767);
    set16(rec(0) + debris_rec::vel, 1);
    set16(rec(0) + debris_rec::pos + 4, -5);
    set16(rec(0) + debris_rec::vel + 4, -7);
    h.write16(rec(0) + 0x0A, 0x1111);
    h.write16(rec(0) + 0x12, 0x2222);
    run();
    EXPECT_EQ(get16(rec(0) + debris_rec::pos), -32768);
    EXPECT_EQ(get16(rec(0) + debris_rec::pos + 2), -32764) << "wrapped: far above the floor again";
    EXPECT_EQ(get16(rec(0) + debris_rec::pos + 4), -12);
    EXPECT_EQ(h.read16(rec(0) + 0x0A), 0x1111u);
    EXPECT_EQ(h.read16(rec(0) + 0x12), 0x2222u);
    EXPECT_EQ(h.read8(rec(0)), 1u);
}

TEST_F(DebrisRoutine, ARecordOnItsFloorIsDrawnAndOneBelowEnds) {
    start(0, 90, 10, 100, 7);      // lands on 100: drawn, spun
    start(1, 91, 10, 100, 7);      // lands on 101: ends
    run();
    EXPECT_EQ(h.read8(rec(0)), 1u);
    EXPECT_EQ(h.read8(rec(1)), 0u);
    EXPECT_EQ(get16(rec(0) + debris_rec::angle), 7);
    EXPECT_EQ(get16(rec(1) + debris_rec::angle), 0) << "an ended record does not spin";
    EXPECT_EQ(get16(rec(1) + debris_rec::pos + 2), 101) << "but it has moved";
    EXPECT_EQ(drawn().size(), 1u);
    EXPECT_EQ(h.calls_to(res_make_rot_matrix).size(), 1u);
}

TEST_F(DebrisRoutine, FreeRecordsAreNeitherMovedNorDrawn) {
    // a free record above its floor (all bytes 0 but the speed and spin) stays as it is
    set16(rec(5) + debris_rec::vel + 2, 3);
    set16(rec(5) + debris_rec::spin, 9);
    start(6, 0, 0, 100);
    for (int frame = 0; frame < 3; ++frame) run();
    EXPECT_EQ(h.read8(rec(5) + debris_rec::age), 0u);
    EXPECT_EQ(get16(rec(5) + debris_rec::pos + 2), 0);
    EXPECT_EQ(get16(rec(5) + debris_rec::vel + 2), 3);
    EXPECT_EQ(get16(rec(5) + debris_rec::angle), 0);
    EXPECT_EQ(h.read8(rec(6) + debris_rec::age), 3u);
    EXPECT_EQ(h.calls_to(res_make_rot_matrix).size(), 3u) << "only the live record's";
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), cursor_start + 3 * 40);
}

TEST_F(DebrisRoutine, AnglesTurnBySpinWithinOneTurn) {
    start(0, 0, 0, 100);
    const int16_t angles[] = {4000, 10, 0}, spins[] = {200, -20, 4095};
    for (unsigned k = 0; k < 3; ++k) {
        set16(rec(0) + debris_rec::angle + 2 * k, angles[k]);
        set16(rec(0) + debris_rec::spin + 2 * k, spins[k]);
    }
    h.write16(rec(0) + 0x1A, 0x3333);
    h.write16(rec(0) + 0x22, 0x4444);
    run();
    EXPECT_EQ(get16(rec(0) + debris_rec::angle), 104);
    EXPECT_EQ(get16(rec(0) + debris_rec::angle + 2), 4086);
    EXPECT_EQ(get16(rec(0) + debris_rec::angle + 4), 4095);
    EXPECT_EQ(h.read16(rec(0) + 0x1A), 0x3333u);
    EXPECT_EQ(h.read16(rec(0) + 0x22), 0x4444u);
    const auto rot = h.calls_to(res_make_rot_matrix);
    ASSERT_EQ(rot.size(), 1u);
    EXPECT_EQ(rot[0].arg(0), rec(0) + debris_rec::angle);
    const auto mul = h.calls_to(res_mul_matrix);
    ASSERT_EQ(mul.size(), 1u);
    EXPECT_EQ(mul[0].arg(0), 0x1F800018u);
    EXPECT_EQ(mul[0].arg(2), 0x1F800038u);
    EXPECT_EQ(h.calls_to(res_load_rotation).at(0).arg(0), 0x1F800038u);
    EXPECT_EQ(h.calls_to(res_load_translation).at(0).arg(0), 0x1F800038u);
}

TEST_F(DebrisRoutine, TheFramesMatrixCarriesThePositionAsItsTranslation) {
    start(0, -300, 0, 100);
    set16(rec(0) + debris_rec::pos, -1200);
    set16(rec(0) + debris_rec::pos + 4, 700);
    h.stand_in(res_mul_matrix, [](Host& host) {
        const uint32_t m = host.arg(1);
        host.write32(0x80100000, host.read32(m + 20));
        host.write32(0x80100004, host.read32(m + 24));
        host.write32(0x80100008, host.read32(m + 28));
    }, "res_mul_matrix (records the translation)");
    run();
    EXPECT_EQ(static_cast<int32_t>(h.read32(0x80100000)), -1200);
    EXPECT_EQ(static_cast<int32_t>(h.read32(0x80100004)), -300);
    EXPECT_EQ(static_cast<int32_t>(h.read32(0x80100008)), 700);
}

TEST_F(DebrisRoutine, TheViewCopyHandedToTheProductHoldsAllEightWords) {
    // A view matrix with a different value in every word: word 4 carries its z-z element
    // (2048, halving depth offsets) below the pad halfword, words 5-7 its translation. The
    // corners lie 800 in front of the quad's origin, so the depth shows that element: corner
    // 2 at z 4000 + 800 / 2 gives entry 1100 (1000 with a z-z element of 0).
    MatrixValue view;
    const int16_t m[9] = {4096, 3, 5, 7, 4096, 11, 13, 17, 2048};
    std::copy(std::begin(m), std::end(m), view.m);
    view.t[0] = 100;
    view.t[1] = -200;
    view.t[2] = 300;
    write_matrix(h, gv_view_matrix, view);
    h.write16(gv_view_matrix + 18, 0x5A5A);
    for (unsigned k = 0; k < 4; ++k) set16(spin_quad_verts + 8 * k + 4, 800);
    h.fill(0x1F800018, 32, 0);
    std::vector<uint32_t> handed;
    h.on_dispatch([&](uint32_t pc) {
        if (pc != res_mul_matrix) return;
        for (uint32_t k = 0; k < 8; ++k) handed.push_back(h.read32(0x1F800018 + 4 * k));
    });
    start(0, 0, 0, 100);
    run();
    std::vector<uint32_t> words;
    for (uint32_t k = 0; k < 8; ++k) words.push_back(h.read32(gv_view_matrix + 4 * k));
    EXPECT_EQ(handed, words);
    const auto prims = drawn();
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0].ot_entry, 1100u);
}

TEST_F(DebrisRoutine, DrawsOnlyDepthsOneToFourThousandNinetyFive) {
    // depth = z >> 2 of corner 2 (at the quad's origin plane)
    struct Case { int32_t z; bool drawn; };
    const Case cases[] = {{3, false}, {4, true}, {16383, true}, {16384, false}, {-8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        prepare();
        place_at(0, 0, c.z);
        start(0, 0, 0, 100);
        run();
        const auto prims = drawn();
        EXPECT_EQ(prims.size(), c.drawn ? 1u : 0u);
        if (c.drawn && !prims.empty()) {
            EXPECT_EQ(prims[0].ot_entry, c.z >> 2);
        }
        EXPECT_EQ(h.read8(rec(0) + debris_rec::age), 1u) << "stepped either way";
        EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), cursor_start + (c.drawn ? 40u : 0u));
    }
}

TEST_F(DebrisRoutine, ScreenTestTakesCornerZeroWithinItsEdges) {
    struct Case { int32_t x, y; bool drawn; };
    const Case cases[] = {
        {-32, 120, true}, {416, 120, true}, {-33, 120, false}, {417, 120, false},
        {160, -32, true}, {160, 272, true}, {160, -33, false}, {160, 273, false},
        {-32, -32, true}, {416, 272, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        prepare();
        screen(c.x, c.y);
        start(0, 0, 0, 100);
        run();
        const auto prims = drawn();
        ASSERT_EQ(prims.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_EQ(prims[0].v[0].x, c.x);
            EXPECT_EQ(prims[0].v[0].y, c.y);
        }
        EXPECT_EQ(h.calls_to(res_load_translation).size(), 1u);
    }
}

TEST_F(DebrisRoutine, SixtyFourQuadsAdvanceTheCursorByTwoAndAHalfKilobytes) {
    for (unsigned i = 0; i < debris_count; ++i) start(i, 0, 0, 100);
    h.write32(gv_main + main_rec::buf_index, 1);
    run();
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), cursor_start + 2560);
    const auto prims = walk_ot(h, ot1, 4096);
    ASSERT_EQ(prims.size(), 64u);
    // one entry: the packet linked last heads its chain, so the walk meets the last first
    EXPECT_EQ(prims.front().packet, cursor_start + 63 * 40);
    EXPECT_EQ(prims.back().packet, cursor_start);
    EXPECT_TRUE(drawn().empty()) << "buffer 0's table untouched";
}

TEST_F(DebrisRoutine, ATimeSliceStopAtAnyBlockResumesToTheSameFrame) {
    for (uint32_t pc : {0x8013E2B0u, 0x8013E308u, 0x8013E310u, 0x8013E328u, 0x8013E330u, 0x8013E3ACu, 0x8013E414u,
                        0x8013E434u, 0x8013E440u, 0x8013E448u, 0x8013E514u, 0x8013E528u}) {
        SCOPED_TRACE(pc);
        prepare();
        start(0, 0, 11, 100);          // held at 12, drawn
        start(1, 200, 0, 100);         // ends
        start(2, 0, 0, 100);
        screen(-100, 120);             // corner 0 off screen: every quad stepped, none drawn
        h.stop_at_block(pc);
        run();
        EXPECT_EQ(get16(rec(0) + debris_rec::vel + 2), 12);
        EXPECT_EQ(h.read8(rec(1)), 0u);
        EXPECT_EQ(h.read8(rec(2) + debris_rec::age), 1u);
        EXPECT_TRUE(drawn().empty()) << "corner 0 off screen for all";
        screen(160, 120);
        prepare();
        start(0, 0, 0, 100);
        h.stop_at_block(pc);
        run();
        EXPECT_EQ(drawn().size(), 1u);
        EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), cursor_start + 40);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(DebrisRoutine, BodyRefusesTheStartAndPcsThatAreNoBlockStarts) {
    expect_refused(0x8013E374, debris_routine, 0x8013E374);
    expect_refused(0x8013E3AC, 0x8013E2B4, 0x8013E374);
    expect_refused(0x8013E39C, 0x8013E1E4, 0x8013E374);
}

TEST_F(DebrisRoutine, ResumesTheGteWorkOfTheRecordInS7AndTheNextRecordAtTheLoopEnd) {
    // the loop's registers as the prologue leaves them, at record 3; the composed matrix of
    // record 3 (identity, 4000 ahead) already in the GTE
    start(3, 0, 0, 100);
    start(4, 0, 0, 100);
    const uint32_t sp = kDefaultStackTop - 88;
    auto regs = [&] {
        h.set_reg(reg::s4, rec(3));
        h.set_reg(reg::s0, rec(3) + 8);
        h.set_reg(reg::s7, 3);
        h.set_reg(reg::s2, 0x1F800000);
        h.set_reg(reg::s6, 0x1F800038);
        h.set_reg(reg::s5, 0x00FFFFFF);
        h.set_reg(reg::s3, cursor_start);
        h.set_reg(reg::s1, cursor_start + 36);
        h.set_reg(reg::fp, ot0);
    };
    for (uint8_t i = 0; i < 5; ++i) gte_slots::write_ctrl(&h.cpu(), i, i % 2 == 0 && i != 4 ? 4096 : (i == 4 ? 4096 : 0));
    gte_slots::write_ctrl(&h.cpu(), 5, 0);
    gte_slots::write_ctrl(&h.cpu(), 6, 0);
    gte_slots::write_ctrl(&h.cpu(), 7, 4000);
    // after res_load_translation (pc 0): record 3 drawn, record 4 stepped up to its matrix call
    regs();
    enter(0x8013E3AC, 0, sp);
    EXPECT_EQ(h.cpu().pc, res_make_rot_matrix);
    EXPECT_EQ(h.reg(reg::ra), 0x8013E374u);
    EXPECT_EQ(h.reg(reg::a0), rec(4) + debris_rec::angle);
    EXPECT_EQ(h.read8(rec(3) + debris_rec::age), 0u) << "record 3's step came before the resume";
    EXPECT_EQ(h.read8(rec(4) + debris_rec::age), 1u);
    EXPECT_EQ(h.reg(reg::s3), cursor_start + 40);
    const auto prims = decode_packet(h, cursor_start);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0].code, 0x2D);
    EXPECT_EQ(h.read32(ot0 + 4 * 1000) & 0x00FFFFFF, cursor_start & 0x00FFFFFF);
    // a wrapper handed the loop end as pc: record 3 is passed, record 4 stepped
    prepare();
    start(3, 0, 0, 100);
    start(4, 0, 0, 100);
    regs();
    enter(0x8013E39C, 0x8013E514, sp);
    EXPECT_EQ(h.cpu().pc, res_make_rot_matrix);
    EXPECT_EQ(h.read8(rec(3) + debris_rec::age), 0u);
    EXPECT_EQ(h.read8(rec(4) + debris_rec::age), 1u);
    EXPECT_EQ(h.entries(), std::vector<uint32_t>{0x8013E39C});
}

}  // namespace
