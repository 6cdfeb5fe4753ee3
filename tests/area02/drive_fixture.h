// The drive mode in the reference host, once for each module that carries it (each loaded
// alone): the player standing on its floor with the heading along +z, the motion model
// record with 6 hit points, the mount matrix the identity moved by (100, 200, 300), and the
// carrier's mount points and aim vector.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/resident/resident.h"
#include "host/testing/psxhost_gtest.h"

namespace drivetest {

struct DriveCarrier {
    const char* module;
    int32_t shift;                    // added to area02's code addresses
    uint32_t mount5, mount4, aim;     // the carrier's data
};
inline const DriveCarrier kDriveCarriers[] = {
    {"area02", 0, 0x80144610, 0x80144618, 0x80144620},
    {"area12", -0x2088, 0x80141718, 0x80141720, 0x80141728},
};

constexpr uint32_t kP = gv_player;
constexpr uint32_t kM = 0x801E8000;             // the motion model record
constexpr uint32_t kMatrix = 0x801E8400;        // its matrix_rec
constexpr uint32_t kMountMatrix = gv_main + main_rec::mount_matrix;
constexpr uint32_t kEventState = gv_main + main_rec::event_state;
constexpr uint32_t kOt = 0x801C8000;            // main_rec.ot_ptr
constexpr uint32_t kStick0Y = gv_input + input_rec::axes + 1;
constexpr uint32_t kStick1Y = gv_input + input_rec::axes + 3;
constexpr uint32_t kHeld = gv_input + input_rec::held, kEdge = gv_input + input_rec::edge;
constexpr uint32_t kFrameSize = 0x78;
constexpr uint32_t kSp = psxhost::kDefaultStackTop - kFrameSize;   // the routine's sp

constexpr uint32_t kR3 = 0x0400, kL3 = 0x0200, kL2 = 0x0001, kR2 = 0x0002, kR1 = 0x0008;

using psxhost::ActorService;
using Point = ActorService::Point;

class DriveTest : public psxhost::HostTest, public testing::WithParamInterface<DriveCarrier> {
protected:
    void SetUp() override {
        h.load(std::string(PSX_MODULE_DIR) + "/" + GetParam().module + ".so");
        svc = psxhost::install_actor_services(h);
        psxhost::install_model_services(h);     // res_approach_value
        h.write32(gv_model_rec_ptr, kM);
        h.write32(kM + model_rec::matrix, kMatrix);
        h.write8(kM + motion_model_rec::hit_points, 6);
        set_vec(kP + actor_rec::work_vec, 0, 0, 4096);
        set_vec(kP + player_rec::up_vec, 0, 4096, 0);
        h.write32(gv_main + main_rec::ot_ptr, kOt);
        const int16_t id[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
        for (uint32_t i = 0; i < 9; ++i) h.write16(kMountMatrix + 2 * i, static_cast<uint16_t>(id[i]));
        h.write32(kMountMatrix + 0x14, 100);
        h.write32(kMountMatrix + 0x18, 200);
        h.write32(kMountMatrix + 0x1C, 300);
        set_vec(GetParam().mount5, 10, -20, 30);
        set_vec(GetParam().mount4, -40, 50, -60);
        set_vec(GetParam().aim, 0, 0, 4096);
        set_vec(gv_main + main_rec::view_eye, 0, -100, 0);
        set_vec(gv_main + main_rec::view_at, 300, -100, 400);
    }
    uint32_t at(uint32_t area02_address) const { return static_cast<uint32_t>(static_cast<int64_t>(area02_address) + GetParam().shift); }
    uint32_t drive() const { return at(0x801428E4); }

    void set_vec(uint32_t a, int16_t x, int16_t y, int16_t z) {
        h.write16(a, static_cast<uint16_t>(x));
        h.write16(a + 2, static_cast<uint16_t>(y));
        h.write16(a + 4, static_cast<uint16_t>(z));
    }
    Point vec(uint32_t a) {
        return {static_cast<int16_t>(h.read16(a)), static_cast<int16_t>(h.read16(a + 2)), static_cast<int16_t>(h.read16(a + 4))};
    }
    Point words(uint32_t a) {
        return {static_cast<int32_t>(h.read32(a)), static_cast<int32_t>(h.read32(a + 4)), static_cast<int32_t>(h.read32(a + 8))};
    }
    void set_words(uint32_t a, int32_t x, int32_t y, int32_t z) {
        h.write32(a, static_cast<uint32_t>(x));
        h.write32(a + 4, static_cast<uint32_t>(y));
        h.write32(a + 8, static_cast<uint32_t>(z));
    }
    void set_pos(int32_t x, int32_t y, int32_t z) { set_words(kP + actor_rec::pos, x, y, z); }
    void set_sticks(int r0, int r1) {
        h.write8(kStick0Y, static_cast<uint8_t>(r0));
        h.write8(kStick1Y, static_cast<uint8_t>(r1));
    }
    void set_floor(int32_t y) {
        svc->floor_at = [y](int32_t, int32_t, int32_t) { return static_cast<uint32_t>(y); };
    }
    void set_buttons(uint32_t held, uint32_t edge) {
        h.write32(kHeld, held);
        h.write32(kEdge, edge);
    }
    void set_counts(uint8_t c5, uint8_t c4) {
        h.write8(kM + motion_model_rec::probe_count, c5);
        h.write8(kM + motion_model_rec::probe_count + 1, c4);
    }
    int hp() { return static_cast<int8_t>(h.read8(kM + motion_model_rec::hit_points)); }

    // One run of the routine as the resident program makes it; v0.
    uint32_t run() {
        h.clear_records();
        svc->calls.clear();
        svc->stage->calls.clear();
        svc->effects->spawned.clear();
        svc->model_draw->draws.clear();
        const uint32_t v0 = h.call(drive());
        EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
        return v0;
    }
    size_t count(uint32_t routine) const { return h.calls_to(routine).size(); }

    std::shared_ptr<ActorService> svc;
};

inline std::string carrier_name(const testing::TestParamInfo<DriveCarrier>& i) { return i.param.module; }

}  // namespace drivetest
