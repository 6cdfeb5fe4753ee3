// The fighter host set up for the control and motion step, the sway pose and the punch push:
// the peak-hold weights, a player record at rest (standing, no input, no motion), helpers to
// run the step for a player and to enter its standing pose directly. region_extra is loaded:
// the vector angle runs on into its x < 0 half there.
#pragma once

#include <cstdint>
#include <vector>

#include "fighter_fixture.h"
#include "guest/region/motion.h"

namespace region_test {

namespace pr = region_player_rec;

// Peak-hold weights W[0..7] (16 = 1.0). The even ages take no part: they are given weights
// that would win every comparison if they were read.
constexpr int16_t peak_weight[8] = {40, 14, 40, 10, 40, 6, 40, 3};

// Offsets of pose[k].x, .y, .z in the record.
constexpr int32_t pose_x(int k) { return pr::pose + 8 * k; }
constexpr int32_t pose_y(int k) { return pr::pose + 8 * k + 2; }
constexpr int32_t pose_z(int k) { return pr::pose + 8 * k + 4; }

class MotionHost : public FighterHost {
protected:
    void SetUp() override {
        set_up_fighters({"region_extra"});   // the vector angle's x < 0 half
        for (uint32_t k = 0; k < 8; ++k) h.write16(gv_peak_weights + 2 * k, static_cast<uint16_t>(peak_weight[k]));
    }

    // Runs the step for player i through its entry (v0 := gv_control_freeze).
    void step(uint32_t i = 0) { h.call(rg_motion_entry, {player(i)}); }

    // Enters the standing pose at 0x8010755C as phase 11 does: the record in s2, the
    // conditioned y values in s6 and s7, the step's frame at the stack top (its saved ra
    // returning to the host).
    void standing_pose(int32_t y1, int32_t y2, uint32_t i = 0) {
        h.write32(psxhost::kDefaultStackTop + 52, psxhost::kReturnSentinel);
        h.set_reg(psxhost::reg::s2, player(i));
        h.set_reg(psxhost::reg::s6, static_cast<uint32_t>(y1));
        h.set_reg(psxhost::reg::s7, static_cast<uint32_t>(y2));
        h.call(motion_standing_pose, {});
    }

    void set_control(uint32_t i, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        set16(i, pr::control + 0, x1);
        set16(i, pr::control + 2, y1);
        set16(i, pr::control + 4, x2);
        set16(i, pr::control + 6, y2);
    }
    psxhost::Recorded<int32_t> ctl(uint32_t i = 0) {
        return {"the player's ctl halfwords",
                {field16(i, pr::ctl + 0), field16(i, pr::ctl + 2), field16(i, pr::ctl + 4), field16(i, pr::ctl + 6)}};
    }
    int32_t s32(uint32_t i, int32_t offset) { return static_cast<int32_t>(field32(i, offset)); }
    std::vector<int32_t> pose_entry(uint32_t i, int k) {
        return {field16(i, pose_x(k)), field16(i, pose_y(k)), field16(i, pose_z(k))};
    }
    psxhost::Recorded<int32_t> rest(int k) {
        return {"the rest pose's x, y and z",
                {fighter_image::rest_pose_value(k, 0), fighter_image::rest_pose_value(k, 1), fighter_image::rest_pose_value(k, 2)}};
    }
    // The guest pcs of the calls made so far, in order.
    psxhost::Recorded<uint32_t> call_pcs() const { return h.call_sequence(); }
};

}  // namespace region_test
