// Checks of the model-record routines the area overlays share in several copies: the extra
// model slot set-up (a model_rec bound to a model and placed on a source actor) and the
// draw of one 112-byte model_rec into the ordering table of the buffer being built. Each
// test of a copy runs them on its own routine and record and adds what is its own.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

namespace areatest {

// The slot set-up at `routine` (a0 = source actor, a1 = model_rec, a2 = model) on a record
// filled with 0xAA and a source with a known vector and position, s0..s2 set: the model set
// and linked on the record, frame 0, the source's eight vector bytes over the record's
// vector (+0x66 first receives 3, then the source's halfword over it), the source's
// position words; nothing else of the record written; s0..s2 and sp kept. Returns v0.
inline uint32_t check_model_slot_setup(psxhost::Host& h, uint32_t routine, uint32_t source, uint32_t rec,
                                       uint32_t model) {
    h.fill(rec, 112, 0xAA);
    const uint16_t vec[4] = {0x1234, 0xFEDC, 0x0800, 0x7001};   // +0x66 is the source's 0x7001
    for (uint32_t i = 0; i < 4; ++i) h.write16(source + actor_rec::work_vec + 2 * i, vec[i]);
    h.write32(source + actor_rec::pos, 0xFFFF8000u);
    h.write32(source + actor_rec::pos + 4, 0x00012345u);
    h.write32(source + actor_rec::pos + 8, 0x7FFFFFFFu);
    h.set_reg(psxhost::reg::s0, 0x50);
    h.set_reg(psxhost::reg::s1, 0x51);
    h.set_reg(psxhost::reg::s2, 0x52);

    const uint32_t v0 = h.call(routine, {source, rec, model});

    psxhost::expect_calls(h.calls_to(res_set_object_model), {{res_set_object_model, {rec, model}}});
    psxhost::expect_calls(h.calls_to(res_link_object_model), {{res_link_object_model, {rec, model}}});
    EXPECT_EQ(h.read16(rec + model_rec::anim_frame), 0u);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(h.read16(rec + model_rec::dir + 2 * i), vec[i]) << i;
    EXPECT_EQ(h.read32(rec + model_rec::pos), 0xFFFF8000u);
    EXPECT_EQ(h.read32(rec + model_rec::pos + 4), 0x00012345u);
    EXPECT_EQ(h.read32(rec + model_rec::pos + 8), 0x7FFFFFFFu);
    psxhost::Recorded<uint32_t> at66{"writes of the record's halfword 66"};
    for (const psxhost::WriteRecord& w : h.writes_in(rec + 0x66, rec + 0x68)) at66.push_back(w.value);
    EXPECT_FALSE(at66.empty());
    if (!at66.empty()) {
        EXPECT_EQ(at66.front(), 3u) << "3 first, then the source's halfword over it";
    }
    EXPECT_EQ(h.read8(rec + 0x5E), 0xAAu) << "nothing between the frame word and the vector";
    EXPECT_EQ(h.read32(rec + model_rec::matrix), 0xAAAAAAAAu) << "the matrix word is not the routine's";
    EXPECT_EQ(h.reg(psxhost::reg::s0), 0x50u);
    EXPECT_EQ(h.reg(psxhost::reg::s1), 0x51u);
    EXPECT_EQ(h.reg(psxhost::reg::s2), 0x52u);
    EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
    return v0;
}

// A model-record draw that was not culled: the visibility test at the record's position,
// its matrix made from its vector into its matrix word `matrix`, one res_prepare_model
// (record, 3), one res_update_model and one res_draw_model (ot, gv_model_view, record).
inline void expect_model_record_drawn(psxhost::Host& h, const psxhost::ActorService& svc, uint32_t rec,
                                      uint32_t matrix, uint32_t ot) {
    psxhost::expect_calls(h.calls_to(res_test_point_culled), {{res_test_point_culled, {rec + model_rec::pos, 0, 0}}});
    psxhost::expect_calls(h.calls_to(res_make_model_matrix), {{res_make_model_matrix, {rec + model_rec::dir, matrix}}});
    ASSERT_EQ(svc.scene_draw->prepared.size(), 1u);
    EXPECT_EQ(svc.scene_draw->prepared[0].record, rec);
    EXPECT_EQ(svc.scene_draw->prepared[0].mode, 3u);
    EXPECT_EQ(svc.scene_draw->updated, (std::vector<uint32_t>{rec}));
    ASSERT_EQ(svc.model_draws.size(), 1u);
    EXPECT_EQ(svc.model_draws[0].ot, ot);
    EXPECT_EQ(svc.model_draws[0].view, gv_model_view);
    EXPECT_EQ(svc.model_draws[0].record, rec);
}

// A culled model-record draw: the visibility test alone, at a position whose x is `x`, and
// nothing drawn.
inline void expect_model_record_culled(psxhost::Host& h, const psxhost::ActorService& svc, int32_t x) {
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_test_point_culled}));
    const auto culled = svc.of(res_test_point_culled);
    ASSERT_EQ(culled.size(), 1u);
    EXPECT_EQ(culled[0].points[0].x, x);
    EXPECT_TRUE(svc.model_draws.empty());
}

}  // namespace areatest
