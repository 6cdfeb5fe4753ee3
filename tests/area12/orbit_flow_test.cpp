// area12's orbit view over real frames, area12 loaded alone: the actor library's frame driver
// calls it as the camera controller once a frame with the camera record, while the pad holds
// left for a stretch and then nothing.
#include <cstdint>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

using namespace psxhost;

namespace {

constexpr uint32_t kOrbit = 0x8013D148;
constexpr uint32_t kHeld = gv_input + input_rec::held;

class OrbitFlow : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/area12.so");
        svc = install_actor_services(h);
        // The player's matrix: forward (0, 0, 1), up (0, 1, 0).
        h.write16(gv_player + actor_rec::work_vec + 4, 4096);
        h.write16(gv_player + 0x68 + 2, 4096);
        cam_rec = svc->set_camera(kOrbit);
    }
    int32_t cam(uint32_t field) { return static_cast<int32_t>(h.read32(cam_rec + field)); }
    std::shared_ptr<ActorService> svc;
    uint32_t cam_rec = 0;
};

TEST_F(OrbitFlow, DistanceSettlesWhileTheHeldTurnKeepsItsOffset) {
    h.write32(cam_rec + camera_rec::angle_offset, 100);
    psxhost::Recorded<int32_t> distance{"the camera distance over the frames"};
    psxhost::Recorded<int32_t> offset{"the camera angle offset over the frames"};
    for (unsigned frame = 0; frame < 30; ++frame) {
        h.write32(kHeld, frame >= 5 && frame < 10 ? 0x8000u : 0u);   // left held on frames 5..9
        svc->run_frame();
        distance.push_back(cam(camera_rec::distance));
        offset.push_back(cam(camera_rec::angle_offset));
    }
    EXPECT_EQ((std::vector<int32_t>(distance.begin(), distance.begin() + 5)),
              (std::vector<int32_t>{256, 448, 592, 700, 781}));
    EXPECT_EQ(distance.back(), 1021) << "at rest from below";
    EXPECT_EQ((std::vector<int32_t>(offset.begin(), offset.begin() + 5)), (std::vector<int32_t>{75, 56, 42, 31, 23}));
    for (unsigned f = 5; f < 10; ++f) EXPECT_EQ(offset[f], 23) << "held on frame " << f;
    EXPECT_EQ(offset[10], 17) << "decays again once released";
    EXPECT_EQ(offset.back(), 0);
}

}  // namespace
