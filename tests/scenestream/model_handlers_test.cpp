// The model record handlers (0x80137DB4 .. 0x80139124) with their matrix builders and
// scene lookups (0x80139668, 0x8013973C, 0x8013980C, 0x801398D0, 0x80139DE4), run from the
// scenestream module in the reference host over a hand-built scene. The resident matrix
// routines are the host's (res_mul_matrix on the GTE, res_scale_matrix); res_make_rot_matrix
// writes its three angles down the diagonal; the draw 0x8013B9B0 is a stand-in that keeps
// its arguments and the draw parameters as they were at the call.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "host/resident/resident.h"
#include "scene_fixture.h"

namespace {

using namespace sstest;

constexpr uint32_t kScaledPose = 0x80137DB4, kPose = 0x80138F90, kMatrix = 0x80138404;
constexpr uint32_t kPartsScaled = 0x80137F64, kPartsPose = 0x80138254, kPartsMatrix = 0x801385CC;
constexpr uint32_t kLeadScaled = 0x80138D60, kLeadPose = 0x80138E1C, kLeadMatrix = 0x80138ED8;
constexpr uint32_t kColour = 0x80139124;

struct Draw {
    uint32_t ot, view, inst, params;
    std::array<uint16_t, 4> p;
    std::array<uint32_t, 3> colour;    // scene colour in force at the draw
};

class ModelHandlers : public SceneTest {
protected:
    void configure() override {
        SceneTest::configure();
        install_3d_services(h);
        h.write32(buf_index, 0);
        // gv_view_matrix: twice the identity, so a product doubles the 3x3 part.
        write_matrix(gv_view_matrix, {8192, 0, 0, 0, 8192, 0, 0, 0, 8192, 0, 0, 0});
        for (uint32_t i = 0; i < kEntries; ++i) {
            h.write16(model(i) + scene_model_hdr::step, 0);
            h.write16(model(i) + scene_model_hdr::part_count, 2);
            h.write16(model(i) + scene_model_hdr::color_count, 3);
        }
        h.stand_in(res_make_rot_matrix, [](Host& host) {
            const uint32_t a = host.arg(0), m = host.arg(1);
            for (uint32_t k = 0; k < 9; ++k) host.write16(m + 2 * k, 0);
            for (uint32_t k = 0; k < 3; ++k) host.write16(m + 8 * k, host.read16(a + 2 * k));
        }, "res_make_rot_matrix");
        h.stand_in_value(res_set_model_view, 0, "res_set_model_view");
        h.stand_in_value(res_update_model, 0, "res_update_model");
        h.stand_in_value(res_set_mix_color, 0, "res_set_mix_color");
        h.stand_in_value(res_mix_color, 0, "res_mix_color");
        h.stand_in(res_set_scene_color, [this](Host& host) {
            colour = {host.arg(0), host.arg(1), host.arg(2)};
        }, "res_set_scene_color");
        h.stand_in(draw_instance, [this](Host& host) {
            Draw d{host.arg(0), host.arg(1), host.arg(2), host.arg(3), {}, colour};
            for (uint32_t k = 0; k < 4; ++k) d.p[k] = static_cast<uint16_t>(host.read16(host.arg(3) + 2 * k));
            draws.push_back(d);
        }, "draw");
        // The scene colour of the render settings, and the colour in force before.
        h.write8(gv_render_cfg + render_cfg_rec::color, 10);
        h.write8(gv_render_cfg + render_cfg_rec::color + 1, 20);
        h.write8(gv_render_cfg + render_cfg_rec::color + 2, 30);
        colour = {1, 2, 3};
        draws.clear();
    }

    uint32_t last_handler() { return h.read32(gv_ss_last_model_handler); }
    uint32_t last_payload() { return h.read32(gv_ss_last_model_payload); }

    std::array<uint32_t, 3> colour{};
    psxhost::Recorded<Draw> draws{"the models drawn"};
};

// ---- matrix builders ----

TEST_F(ModelHandlers, PoseMatrixBuildsRotationThenScaleThenUnscaledTranslation) {
    constexpr uint32_t kOut = 0x80166000, kIn = 0x80166100;
    struct Case {
        uint32_t form;
        std::vector<int> pose;
        M expect;
    };
    const Case cases[] = {
        // scaled: scale (2.0, 0.5, -1.0), translation (-16, 7, 0x7FFF), angles (4096, 1024, 2048)
        {1, {8192, 2048, -4096, -16, 7, 0x7FFF, 4096, 1024, 2048},
         {8192, 0, 0, 0, 512, 0, 0, 0, -2048, -16, 7, 0x7FFF}},
        // plain pose: translation (-16, 0, 100), angles (100, 200, -300)
        {0, {-16, 0, 100, 100, 200, -300}, {100, 0, 0, 0, 200, 0, 0, 0, -300, -16, 0, 100}},
        {2, {1, 2, 3, 4, 5, 6}, {4, 0, 0, 0, 5, 0, 0, 0, 6, 1, 2, 3}},   // any form but 1 is a plain pose
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        h.clear_records();
        write_matrix(kOut, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
        const std::vector<uint8_t> all = halves(c.pose);
        h.write_bytes(kIn, all.data(), all.size());
        h.set_reg(psxhost::reg::s0, 0x5A5A);
        h.call(pose_matrix, {kOut, kIn, c.form});
        EXPECT_EQ(matrix(kOut), c.expect);
        const auto rot = h.calls_to(res_make_rot_matrix);
        ASSERT_EQ(rot.size(), 1u);
        EXPECT_EQ(rot[0].arg(0), kIn + (c.form == 1 ? 12u : 6u));
        EXPECT_EQ(rot[0].arg(1), kOut);
        EXPECT_EQ(h.calls_to(res_scale_matrix).size(), c.form == 1 ? 1u : 0u);
        EXPECT_EQ(h.reg(psxhost::reg::s0), 0x5A5Au);
        EXPECT_EQ(h.reg(psxhost::reg::sp), kDefaultStackTop);
    }
}

TEST_F(ModelHandlers, PartMatricesFromPosesFollowThePartCount) {
    constexpr uint32_t kPoses = 0x80166000;
    struct Case {
        uint32_t form, parts;
    };
    for (const Case c : {Case{0, 0}, Case{0, 3}, Case{1, 1}, Case{1, 3}}) {
        SCOPED_TRACE(testing::Message() << "form " << c.form << " parts " << c.parts);
        h.clear_records();
        h.write16(model(1) + scene_model_hdr::part_count, c.parts);
        const uint32_t stride = c.form == 1 ? 18 : 12;
        for (uint32_t i = 0; i < 4; ++i) {
            const uint32_t p = kPoses + stride * i;
            const uint32_t at = c.form == 1 ? p + 6 : p;       // the pose after the scale factors
            if (c.form == 1) {
                for (uint32_t k = 0; k < 3; ++k) h.write16(p + 2 * k, 4096);
            }
            for (uint32_t k = 0; k < 3; ++k) h.write16(at + 2 * k, 10 * i + k);         // translation
            for (uint32_t k = 0; k < 3; ++k) h.write16(at + 6 + 2 * k, 100 * (i + 1) + k);  // angles
        }
        for (uint32_t i = 0; i < 4; ++i) write_matrix(gv_part_matrices + 32 * i, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
        h.call(part_pose_matrices, {kPoses, inst(1), c.form});
        for (uint32_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const int32_t a = static_cast<int32_t>(100 * (i + 1));
            const M want = i < c.parts ? M{2 * a, 0, 0, 0, 2 * (a + 1), 0, 0, 0, 2 * (a + 2),
                                           static_cast<int32_t>(10 * i), static_cast<int32_t>(10 * i + 1),
                                           static_cast<int32_t>(10 * i + 2)}
                                       : M{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
            EXPECT_EQ(matrix(gv_part_matrices + 32 * i), want);
        }
        const auto muls = h.calls_to(res_mul_matrix);
        ASSERT_EQ(muls.size(), c.parts);
        for (uint32_t i = 0; i < c.parts; ++i) {
            EXPECT_EQ(muls[i].arg(0), gv_view_matrix);
            EXPECT_EQ(muls[i].arg(1), gv_part_matrices + 32 * i);
            EXPECT_EQ(muls[i].arg(2), gv_part_matrices + 32 * i);
        }
        const auto updates = h.calls_to(res_update_model);
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_EQ(updates[0].arg(0), inst(1));
        EXPECT_EQ(h.calls().back().pc, res_update_model);
    }
}

TEST_F(ModelHandlers, PartMatricesFromMatricesOnlyReadThePayload) {
    constexpr uint32_t kMats = 0x80166000;
    for (uint32_t parts : {0u, 2u}) {
        SCOPED_TRACE(parts);
        h.clear_records();
        h.write16(model(0) + scene_model_hdr::part_count, parts);
        for (uint32_t i = 0; i < 3; ++i) {
            const int32_t v = static_cast<int32_t>(i + 1);
            write_matrix(kMats + 32 * i, {v, 0, 0, 0, v, 0, 0, 0, v, 5, 6, 7});
            write_matrix(gv_part_matrices + 32 * i, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
        }
        h.call(part_matrices, {kMats, inst(0)});
        for (uint32_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const int32_t v = 2 * static_cast<int32_t>(i + 1);
            const M want = i < parts ? M{v, 0, 0, 0, v, 0, 0, 0, v, 7, 7, 7} : M{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
            EXPECT_EQ(matrix(gv_part_matrices + 32 * i), want);
        }
        EXPECT_TRUE(h.writes_in(kMats, kMats + 96).empty());
        ASSERT_EQ(h.calls_to(res_update_model).size(), 1u);
        EXPECT_EQ(h.calls_to(res_update_model)[0].arg(0), inst(0));
    }
}

TEST_F(ModelHandlers, PartCountIsReadAgainBeforeEveryPass) {
    // The count drops to 1 while part 0 is built: no second part.
    h.write16(model(0) + scene_model_hdr::part_count, 3);
    h.stand_in(res_update_model, [](Host&) {}, "res_update_model");
    int muls = 0;
    h.stand_in(res_mul_matrix, [&](Host& host) {
        ++muls;
        host.write16(model(0) + scene_model_hdr::part_count, 1);
    }, "res_mul_matrix");
    h.call(part_matrices, {0x80166000, inst(0)});
    EXPECT_EQ(muls, 1);
    muls = 0;
    h.write16(model(0) + scene_model_hdr::part_count, 3);
    h.call(part_pose_matrices, {0x80166000, inst(0), 0});
    EXPECT_EQ(muls, 1);
}

TEST_F(ModelHandlers, LookupsTakeTheEntryIndexAndRefuseEntriesPastTheScene) {
    struct Case {
        uint32_t a0, inst;
    };
    const Case cases[] = {
        {0, inst(0)},
        {kEntries - 1, inst(kEntries - 1)},    // the last entry
        {kEntries, 0},                         // the first index past the scene
        {255, 0},
        {0x00010002, inst(2)},                 // only the low 16 bits count
        {0xFFFF, 0},                           // -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a0);
        EXPECT_EQ(h.call(inst_of_entry, {c.a0}), c.inst);
    }
    h.write8(kFlags + 2, 0x81);
    EXPECT_EQ(h.call(flags_of_entry, {2}), 0x81u);
    EXPECT_EQ(h.call(flags_of_entry, {1}), 0u);
}

// ---- single-matrix draws ----

TEST_F(ModelHandlers, SingleMatrixDrawsPlaceTheModelAndDrawAtItsStep) {
    constexpr uint32_t kLocal = kDefaultStackTop - 72 + 16;   // the handler's local matrix
    struct Case {
        uint32_t handler;
        uint32_t entry;
        uint8_t flags;
        uint16_t step;     // the header's u16 +2
        uint32_t buffer;
    };
    const Case cases[] = {
        {kScaledPose, 0, 0, 0, 0},
        {kScaledPose, kEntries - 1, 1, 0x0013, 1},   // step 3 from 0x13; drawn in white
        {kPose, 1, 0, 15, 0},
        {kPose, 2, 0xFF, 0xFFF0, 1},                 // step 0
        {kMatrix, 3, 0xFE, 7, 1},                    // bit 0 clear
        {kMatrix, 0, 1, 0x0010, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.handler << " entry " << c.entry << " flags " << int{c.flags}
                                        << " step " << c.step);
        configure();
        h.write32(buf_index, c.buffer);
        h.write8(kFlags + c.entry, c.flags);
        h.write16(model(c.entry) + scene_model_hdr::step, c.step);
        h.write32(gv_ss_model_draw_params, 0xFFFFFFFF);
        h.write32(gv_ss_model_draw_params + 4, 0xFFFFFFFF);
        M want;
        if (c.handler == kMatrix) {
            // A matrix payload: its words are copied as they stand.
            record(c.entry);
            write_matrix(kPayload, {1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 0x12345, 3});
            want = {2, 4, 6, 8, 10, 12, 14, 16, 18, -1, 0x12345, 3};
        } else if (c.handler == kScaledPose) {
            record(c.entry, halves({4096, 4096, 2048, 1, -2, 3, 10, 20, 30}));
            want = {20, 0, 0, 0, 40, 0, 0, 0, 30, 1, -2, 3};
        } else {
            record(c.entry, halves({-5, 6, 7, 10, 20, 30}));
            want = {20, 0, 0, 0, 40, 0, 0, 0, 60, -5, 6, 7};
        }
        handle(c.handler);

        EXPECT_EQ(last_handler(), c.handler);
        EXPECT_EQ(last_payload(), kPayload);
        EXPECT_EQ(matrix(kLocal), want);
        const auto views = h.calls_to(res_set_model_view);
        ASSERT_EQ(views.size(), 1u);
        EXPECT_EQ(views[0].arg(0), inst(c.entry));
        EXPECT_EQ(views[0].arg(1), kLocal);
        EXPECT_EQ(views[0].arg(2), gv_model_view);
        ASSERT_EQ(draws.size(), 1u);
        const Draw& d = draws[0];
        EXPECT_EQ(d.ot, ot_first(c.buffer) + 16u * (c.step & 15u));
        EXPECT_EQ(d.view, gv_model_view);
        EXPECT_EQ(d.inst, inst(c.entry));
        EXPECT_EQ(d.params, gv_ss_model_draw_params);
        EXPECT_EQ(d.p, (std::array<uint16_t, 4>{0, 0, 0, 0}));
        const bool white = (c.flags & 1) != 0;
        EXPECT_EQ(d.colour, white ? (std::array<uint32_t, 3>{255, 255, 255}) : (std::array<uint32_t, 3>{1, 2, 3}));
        EXPECT_EQ(colour, white ? (std::array<uint32_t, 3>{10, 20, 30}) : (std::array<uint32_t, 3>{1, 2, 3}));
        EXPECT_EQ(h.calls_to(res_set_scene_color).size(), white ? 2u : 0u);
        EXPECT_TRUE(h.calls_to(res_update_model).empty());
        EXPECT_EQ(h.reg(psxhost::reg::sp), kDefaultStackTop);
        // The last-draw words come right after the lookup, before any matrix work.
        const auto notes = h.writes_in(gv_ss_last_model_handler, gv_ss_last_model_handler + 8);
        ASSERT_EQ(notes.size(), 2u);
        const uint64_t first_matrix_call =
            h.calls_to(c.handler == kMatrix ? res_mul_matrix : pose_matrix).at(0).seq;
        EXPECT_LT(notes[1].seq, first_matrix_call);
        EXPECT_GT(notes[0].seq, h.calls_to(inst_of_entry).at(0).seq);
    }
}

TEST_F(ModelHandlers, SingleMatrixDrawsKeepTheSavedRegisters) {
    for (uint32_t handler : {kScaledPose, kPose, kMatrix}) {
        SCOPED_TRACE(testing::Message() << std::hex << handler);
        record(1, std::vector<uint8_t>(32, 0));
        h.write8(kFlags + 1, 1);
        for (unsigned r = psxhost::reg::s0; r <= psxhost::reg::s3; ++r) h.set_reg(r, 0x1000 + r);
        handle(handler);
        for (unsigned r = psxhost::reg::s0; r <= psxhost::reg::s3; ++r) EXPECT_EQ(h.reg(r), 0x1000 + r);
        EXPECT_EQ(h.reg(psxhost::reg::sp), kDefaultStackTop);
    }
}

// ---- per-part draws ----

TEST_F(ModelHandlers, PerPartDrawsBuildPartMatricesAndDrawAtTheTableStart) {
    struct Case {
        uint32_t handler;
        uint32_t routine;        // matrix routine called
        int form;                // its a2 (-1: none)
        uint32_t poses;          // payload offset of the poses
        uint32_t noted;          // gv_ss_last_model_handler afterwards
        uint16_t lead;           // leading halfword
        uint16_t lead_x64;
    };
    const Case cases[] = {
        {kPartsScaled, part_pose_matrices, 1, 0, kPartsScaled, 0, 0},
        {kPartsPose, part_pose_matrices, 0, 0, kPartsPose, 0, 0},
        {kPartsMatrix, part_matrices, -1, 0, kPartsMatrix, 0, 0},
        {kLeadScaled, part_pose_matrices, 1, 4, kPartsScaled, 5, 320},
        {kLeadPose, part_pose_matrices, 0, 4, kPartsScaled, 0x03FF, 0xFFC0},   // the largest h kept whole
        {kLeadPose, part_pose_matrices, 0, 4, kPartsScaled, 0x0401, 0x0040},   // x 64 cut to 16 bits
        {kLeadMatrix, part_matrices, -1, 4, kPartsMatrix, 0xFFFF, 0xFFC0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.handler << " h " << c.lead);
        configure();
        h.write32(buf_index, 1);
        h.write8(kFlags + 2, 1);                         // not consulted
        h.write16(model(2) + scene_model_hdr::step, 5);  // not used
        h.write16(model(2) + scene_model_hdr::part_count, 1);
        h.write32(gv_ss_model_draw_params, 0xFFFFFFFF);
        h.write32(gv_ss_model_draw_params + 4, 0xFFFFFFFF);
        std::vector<uint8_t> payload = halves({c.lead, 0x7777});
        payload.resize(4 + 32, 0);
        record(2, payload);
        handle(c.handler);

        EXPECT_EQ(last_handler(), c.noted);
        EXPECT_EQ(last_payload(), kPayload + c.poses);
        const auto built = h.calls_to(c.routine);
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0].arg(0), kPayload + c.poses);
        EXPECT_EQ(built[0].arg(1), inst(2));
        if (c.form >= 0) {
            EXPECT_EQ(built[0].arg(2), static_cast<uint32_t>(c.form));
        }
        ASSERT_EQ(h.calls_to(res_update_model).size(), 1u);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].ot, ot_first(1));
        EXPECT_EQ(draws[0].view, gv_model_view);
        EXPECT_EQ(draws[0].inst, inst(2));
        EXPECT_EQ(draws[0].p, (std::array<uint16_t, 4>{0, c.lead_x64, 2, 0}));
        EXPECT_TRUE(h.calls_to(res_set_scene_color).empty());
        EXPECT_TRUE(h.calls_to(flags_of_entry).empty());
        EXPECT_TRUE(h.calls_to(res_set_model_view).empty());
        EXPECT_EQ(h.reg(psxhost::reg::sp), kDefaultStackTop);
    }
}

TEST_F(ModelHandlers, PerPartDrawOfAModelWithoutPartsStillUpdatesAndDraws) {
    for (uint32_t handler : {kPartsScaled, kPartsPose, kPartsMatrix, kLeadScaled, kLeadPose, kLeadMatrix}) {
        SCOPED_TRACE(testing::Message() << std::hex << handler);
        configure();
        h.write16(model(0) + scene_model_hdr::part_count, 0);
        record(0, std::vector<uint8_t>(8, 0));
        handle(handler);
        EXPECT_TRUE(h.writes_in(gv_part_matrices, gv_part_matrices + 32 * 4).empty());
        EXPECT_TRUE(h.calls_to(res_mul_matrix).empty());
        EXPECT_EQ(h.calls_to(res_update_model).size(), 1u);
        EXPECT_EQ(draws.size(), 1u);
    }
}

// ---- colour derivation ----

TEST_F(ModelHandlers, ColourDerivationMixesEveryBaseWordIntoItsWorkingWord) {
    for (uint32_t n : {0u, 1u, 3u}) {
        SCOPED_TRACE(n);
        h.clear_records();
        h.write16(model(3) + scene_model_hdr::color_count, n);
        record(3, {0x11, 0x22, 0x33, 0x99, 0x78, 0x56, 0x34, 0x12});
        handle(kColour);
        const auto set = h.calls_to(res_set_mix_color);
        ASSERT_EQ(set.size(), 1u);
        EXPECT_EQ(set[0].arg(0), 0x11u);
        EXPECT_EQ(set[0].arg(1), 0x22u);
        EXPECT_EQ(set[0].arg(2), 0x33u);
        const auto mixes = h.calls_to(res_mix_color);
        ASSERT_EQ(mixes.size(), n);
        for (uint32_t i = 0; i < n; ++i) {
            EXPECT_EQ(mixes[i].arg(0), kBaseColors + 0x300 + 4 * i);
            EXPECT_EQ(mixes[i].arg(1), 0x12345678u);
            EXPECT_EQ(mixes[i].arg(2), kColors + 0x300 + 4 * i);
            EXPECT_GT(mixes[i].seq, set[0].seq);
        }
        EXPECT_TRUE(draws.empty());
        EXPECT_TRUE(h.writes_in(gv_ss_last_model_handler, gv_ss_last_model_handler + 16).empty());
    }
}

TEST_F(ModelHandlers, ColourDerivationOnOneListStartsFromWhatTheLastCallLeft) {
    // base_colors and colors are the same list; res_mix_color adds the factor.
    h.write32(inst(0) + scene_inst_rec::base_colors, kColors);
    h.write16(model(0) + scene_model_hdr::color_count, 2);
    h.write32(kColors, 100);
    h.write32(kColors + 4, 200);
    h.stand_in(res_mix_color, [](Host& host) {
        host.write32(host.arg(2), host.read32(host.arg(0)) + host.arg(1));
    }, "res_mix_color");
    record(0, {0, 0, 0, 0, 5, 0, 0, 0});
    handle(kColour);
    handle(kColour);
    EXPECT_EQ(h.read32(kColors), 110u);
    EXPECT_EQ(h.read32(kColors + 4), 210u);
}

// ---- a record naming no scene entry ----

TEST_F(ModelHandlers, AnEntryPastTheSceneIsLeftAlone) {
    for (uint32_t handler : {kScaledPose, kPose, kMatrix, kPartsScaled, kPartsPose, kPartsMatrix, kLeadScaled,
                             kLeadPose, kLeadMatrix, kColour}) {
        for (uint32_t entry : {kEntries, 255u}) {
            SCOPED_TRACE(testing::Message() << std::hex << handler << " entry " << std::dec << entry);
            h.clear_records();
            for (unsigned r = psxhost::reg::s0; r <= psxhost::reg::s3; ++r) h.set_reg(r, 0x1000 + r);
            record(entry, std::vector<uint8_t>(36, 0));
            handle(handler);
            EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{inst_of_entry}));
            EXPECT_TRUE(h.writes_in(0x80000000, kDefaultStackTop - 72).empty());
            for (unsigned r = psxhost::reg::s0; r <= psxhost::reg::s3; ++r) EXPECT_EQ(h.reg(r), 0x1000 + r);
            EXPECT_EQ(h.reg(psxhost::reg::sp), kDefaultStackTop);
        }
    }
}

}  // namespace
