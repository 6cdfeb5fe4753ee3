// The stroke frame and the motion model draw in every module that carries them (area02,
// area05, area06), each loaded alone: one table of cases per routine, the exports, and the
// resume points of each copy; area05's and area06's copies keep the floor result whole.
#include <gtest/gtest.h>

#include "tests/area02/player_motion_fixture.h"
#include "tests/support/export_checks.h"

namespace area02test {
namespace {

class MotionCopies : public MotionHost, public testing::WithParamInterface<MotionCarrier> {
protected:
    void SetUp() override { load(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Carriers, MotionCopies, testing::Values(kArea02, kArea05, kArea06), carrier_name);

TEST_P(MotionCopies, ExportTheRoutinesWithTheirResumePoints) {
    const MotionCarrier& c = GetParam();
    std::vector<uint32_t> stroke_resumes, draw_resumes;
    for (uint32_t x : {0x80143438u, 0x8014347Cu, 0x801437B4u, 0x801437E8u, 0x8014381Cu, 0x80143850u, 0x80143900u,
                       0x8014395Cu, 0x80143990u, 0x801439C8u, 0x801439FCu, 0x80143AB0u, 0x80143AE8u, 0x80143AF4u,
                       0x80143B0Cu, 0x80143C24u, 0x80143CB8u, 0x80143CD8u, 0x80143D78u, 0x80143D80u, 0x80143DB4u,
                       0x80143DE4u, 0x80143DF0u, 0x80143E04u, 0x80143EA4u, 0x80143EACu, 0x80143ED4u, 0x80143F00u,
                       0x80143F08u, 0x80143F10u})
        stroke_resumes.push_back(c.stroke_at(x));
    for (uint32_t x : {0x80143F68u, 0x80143F80u, 0x8014401Cu, 0x80144034u, 0x8014408Cu, 0x80144094u, 0x801440A8u})
        draw_resumes.push_back(c.draw_at(x));
    psxhost::expect_exports(*module, {c.stroke, stroke_resumes});
    psxhost::expect_exports(*module, {c.draw, draw_resumes});
    // the first resume keeps its distance from the start, the later ones move closer
    EXPECT_EQ(stroke_resumes.front() - c.stroke, 0x48u);
    EXPECT_EQ(stroke_resumes.back() - c.stroke, c.floor_whole ? 0xB18u : 0xB20u);
    EXPECT_EQ(draw_resumes.front() - c.draw, 0x30u);
    EXPECT_EQ(draw_resumes.back() - c.draw, c.floor_whole ? 0x16Cu : 0x170u);
}

TEST_P(MotionCopies, StrokeFrameKeepsTheFloorAsItsCarrierDoes) {
    struct Case {
        uint32_t floor;
        int32_t kept_low, kept_whole;
    };
    const Case cases[] = {{0x00018000, -0x8000, 0x18000}, {0x00007FFF, 0x7FFF, 0x7FFF}, {0xFFFF8000, -0x8000, -0x8000},
                          {0x00010000, 0, 0x10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        floor = c.floor;
        stroke();
        EXPECT_EQ(get32(gv_player + player_rec::floor_y), GetParam().floor_whole ? c.kept_whole : c.kept_low);
    }
}

TEST_P(MotionCopies, StrokeFrameRunsEveryPathAtItsOwnResumePoints) {
    // Frames that together pass every block: floating, lifted, rising stopped, thrown back,
    // falling; both circles each way, strokes by hand and in the circle drive; the exit.
    struct Case {
        const char* name;
        uint16_t code;
        int32_t y;
        int32_t delta_y;
        int8_t y0, y1, x0, x1;
        int16_t hold0, hold1;
        uint8_t flags0, flags1;
        uint32_t edge;
        // expected
        int32_t y_after;
        int32_t turn, thrust;
        size_t sounds;
        bool leaves;
    };
    const Case cases[] = {
        {"afloat, at rest", 0x1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false},
        {"lifted, strokes by hand", 0x1000, 40, 0, 0, 0, 100, -100, 0, 0, 0, 0, 0, 40, 0, (0x400 >> 4) * 2, 2, false},
        {"rising stopped, strokes going on", 0x1000, 0, -3, 0, 0, 100, -100, 0, 0, 1, 1, 0, 0, 0, (0x400 >> 4) * 2, 0, false},
        {"thrown back, both circles forward", 0x0000, 0x8000, 100, 127, 127, 0, 0, 15, 15, 0, 0, 0, 5, 0, 512, 2, false},
        {"falling, both circles backward", 0x0000, 0, -100, -127, -127, 0, 0, -15, -15, 0, 0, 0x2, 0, 0, -512, 2, true},
    };
    const MotionCarrier& car = GetParam();
    int32_t thrust = 0;
    svc->calc_speed = [&](psxhost::Host&, uint32_t) { thrust = static_cast<int32_t>(h.reg(psxhost::reg::s3)); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ground = {c.code, 0, 0, 0, 0};
        floor = 0x100;
        set_player(actor_rec::pos, {1, c.y, 2});
        set_player(actor_rec::delta, {40, c.delta_y, -40});       // clamped to 32 and -32
        set_heading(2896, 0, 2896);                               // the thrust limited in x and z
        h.write16(gv_player + actor_rec::anim_frame, 29);
        set_vec16(kModel + motion_model_rec::safe_pos, {3, 5, 4});
        set_sticks(c.x0, c.y0, c.x1, c.y1, 0x400, -0x400);
        set_hold(0, c.hold0);
        set_hold(1, c.hold1);
        set_spin(0, c.hold0 > 0 ? 0xF00 : 0x100);      // circles at angle 0 after their step
        set_spin(1, c.hold1 > 0 ? 0xF00 : 0x100);
        h.write8(kModel + motion_model_rec::stroke_flags, c.flags0);
        h.write8(kModel + motion_model_rec::stroke_flags + 1, c.flags1);
        set_buttons(c.edge, c.edge);
        svc->audio->played.clear();
        h.clear_records();
        stroke();
        EXPECT_EQ(player(actor_rec::pos).y, c.y_after);
        EXPECT_EQ(h.read16(gv_player + actor_rec::anim_frame), 0u);
        EXPECT_EQ(static_cast<int32_t>(args(res_rotate_matrix_y, 0).front()), c.turn);
        EXPECT_EQ(thrust, c.thrust);
        EXPECT_EQ(svc->audio->played.size(), c.sounds);
        EXPECT_EQ(count(res_exit_player_mode), c.leaves ? 1u : 0u);
        // every call came back to this copy's resume point
        struct Resume {
            uint32_t routine, area02_ra;
        };
        for (const Resume r : {Resume{res_query_floor, 0x80143438}, Resume{res_query_ground, 0x8014347C},
                               Resume{res_make_identity_matrix, 0x80143AE8}, Resume{res_apply_matrix, 0x80143B0C},
                               Resume{res_player_calc_speed, 0x80143C24}, Resume{res_draw_model_now, 0x80143E04},
                               Resume{res_player_end_motion, 0x80143F10}}) {
            const auto calls = h.calls_to(r.routine);
            ASSERT_EQ(calls.size(), 1u) << psxhost::hex8(r.routine);
            EXPECT_EQ(calls[0].ra, car.stroke_at(r.area02_ra)) << psxhost::hex8(r.routine);
        }
    }
}

TEST_P(MotionCopies, ModelDrawFloatsFallsBackAndKeepsTheFloorAsItsCarrierDoes) {
    struct Case {
        const char* name;
        uint16_t code;
        int32_t y;
        uint32_t floor;
        int32_t y_low, y_whole;       // y after, with the floor's low halfword or its whole word
    };
    const Case cases[] = {
        {"class 1, 32 below", 0x1000, 32, 0, 32, 32},
        {"class 1, 33 below", 0x1000, 33, 0, 21, 21},
        {"above the floor", 0x0000, 99, 100, 99, 99},
        {"at the floor", 0x0000, 100, 100, -9, -9},
        {"a floor of 0x18000", 0x0000, 0, 0x18000, -9, 0},
    };
    const MotionCarrier& car = GetParam();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ground = {c.code, 0, 0, 0, 0};
        floor = c.floor;
        set_vec32(kModel + model_rec::pos, {1, c.y, 2});
        set_vec16(kModel + motion_model_rec::safe_pos, {1, -9, 2});
        h.clear_records();
        draw();
        EXPECT_EQ(get32(kModel + model_rec::pos + 4), car.floor_whole ? c.y_whole : c.y_low);
        ASSERT_EQ(h.calls_to(res_draw_model_b).size(), 1u);
        EXPECT_EQ(h.calls_to(res_query_ground)[0].ra, car.draw_at(0x80143F80));
        EXPECT_EQ(h.calls_to(res_draw_model_b)[0].ra, car.draw_at(0x801440A8));
    }
}

}  // namespace
}  // namespace area02test
