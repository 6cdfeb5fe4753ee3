// The player's stroke mode and the motion model under the reference host: a carrier module
// loaded alone with the actor library, gv_player and the motion model record (behind
// gv_model_rec_ptr) laid out with matrices, mesh words and a companion record, the player
// floating on class-1 ground by default.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "guest/area02/player_motion.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/pad_script.h"
#include "host/testing/psxhost_gtest.h"

namespace area02test {

// A module that carries the stroke frame and the motion model draw.
struct MotionCarrier {
    const char* module;
    uint32_t stroke;        // the stroke frame's address
    uint32_t draw;          // the motion model draw's address
    bool floor_whole;       // the floor result kept whole
    // area02's address x of the stroke frame in this module
    uint32_t stroke_at(uint32_t x) const { return stroke + (x - area02::stroke_frame) - (x > 0x80143438u && floor_whole ? 8u : 0u); }
    uint32_t draw_at(uint32_t x) const { return draw + (x - area02::motion_model_draw) - (x > 0x80143F68u && floor_whole ? 4u : 0u); }
};
inline const MotionCarrier kArea02{"area02", 0x801433F0, 0x80143F38, false};
inline const MotionCarrier kArea05{"area05", 0x8014186C, 0x801423AC, true};
inline const MotionCarrier kArea06{"area06", 0x80140AFC, 0x8014163C, true};
inline std::string carrier_name(const testing::TestParamInfo<MotionCarrier>& info) { return info.param.module; }

constexpr uint32_t kModel = 0x80190000;        // the motion_model_rec
constexpr uint32_t kModelMatrix = 0x80190100;
constexpr uint32_t kPart = 0x80190200;         // its companion record
constexpr uint32_t kPlayerMatrix = 0x80190300;
constexpr uint32_t kModelMesh = 0x8019A000;    // mesh words (model_rec.frame_data)
constexpr uint32_t kPlayerMesh = 0x8019B000;
constexpr uint32_t kHeading = gv_player + actor_rec::work_vec;
constexpr uint32_t kPoseRows = gv_main + main_rec::dir_vecs;

struct Vec3 {
    int32_t x = 0, y = 0, z = 0;
    bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
};
inline std::ostream& operator<<(std::ostream& os, const Vec3& v) { return os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

// The motion model record behind gv_model_rec_ptr with its matrix, mesh and companion record,
// the player's matrix and mesh, and the player heading along z.
inline void lay_motion_records(psxhost::Host& h) {
    h.write32(gv_model_rec_ptr, kModel);
    h.write32(kModel + model_rec::matrix, kModelMatrix);
    h.write32(kModel + model_rec::frame_data, kModelMesh);
    h.write32(kModel + motion_model_rec::part, kPart);
    h.write32(gv_player + model_rec::matrix, kPlayerMatrix);
    h.write32(gv_player + model_rec::frame_data, kPlayerMesh);
    h.write16(kHeading, 0);
    h.write16(kHeading + 2, 0);
    h.write16(kHeading + 4, 4096);
}

class MotionHost : public psxhost::HostTest {
protected:
    void load(const MotionCarrier& c) {
        carrier = c;
        module = &h.load(std::string(PSX_MODULE_DIR) + "/" + c.module + ".so");
        svc = psxhost::install_actor_services(h);
        lay_motion_records(h);
        // class-1 ground with its surface level at 0, the floor far below
        svc->ground_at = [this](int32_t, int32_t, int32_t) { return ground; };
        svc->floor_at = [this](int32_t, int32_t, int32_t) { return floor; };
        svc->stage->floor_height = [this](int32_t, int32_t, int32_t) { return static_cast<int32_t>(floor); };
    }
    // ---- guest fields ----
    void set32(uint32_t at, int32_t v) { h.write32(at, static_cast<uint32_t>(v)); }
    int32_t get32(uint32_t at) { return static_cast<int32_t>(h.read32(at)); }
    void set16(uint32_t at, int32_t v) { h.write16(at, static_cast<uint16_t>(v)); }
    int16_t get16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    void set_vec32(uint32_t at, Vec3 v) { set32(at, v.x); set32(at + 4, v.y); set32(at + 8, v.z); }
    Vec3 vec32(uint32_t at) { return {get32(at), get32(at + 4), get32(at + 8)}; }
    void set_vec16(uint32_t at, Vec3 v) { set16(at, v.x); set16(at + 2, v.y); set16(at + 4, v.z); }
    Vec3 vec16(uint32_t at) { return {get16(at), get16(at + 2), get16(at + 4)}; }
    void set_heading(int32_t x, int32_t y, int32_t z) { set_vec16(kHeading, {x, y, z}); }
    Vec3 player(uint32_t field) { return vec32(gv_player + field); }
    void set_player(uint32_t field, Vec3 v) { set_vec32(gv_player + field, v); }
    int8_t axis(unsigned i) { return static_cast<int8_t>(h.read8(kModel + motion_model_rec::axes + i)); }
    int16_t hold(unsigned stick) { return get16(kModel + motion_model_rec::hold + 2 * stick); }
    int16_t spin(unsigned stick) { return get16(kModel + motion_model_rec::spin_angle + 2 * stick); }
    uint8_t flags(unsigned stick) { return h.read8(kModel + motion_model_rec::stroke_flags + stick); }
    void set_hold(unsigned stick, int32_t v) { set16(kModel + motion_model_rec::hold + 2 * stick, v); }
    void set_spin(unsigned stick, int32_t v) { set16(kModel + motion_model_rec::spin_angle + 2 * stick, v); }
    void set_sticks(int8_t x0, int8_t y0, int8_t x1, int8_t y1, int32_t p0 = 0, int32_t p1 = 0) {
        const int8_t a[4] = {x0, y0, x1, y1};
        for (uint32_t i = 0; i < 4; ++i) h.write8(gv_input + input_rec::axes + i, static_cast<uint8_t>(a[i]));
        set32(gv_input + input_rec::stroke_power, p0);
        set32(gv_input + input_rec::stroke_power + 4, p1);
    }
    void set_buttons(uint32_t held, uint32_t edge) {
        h.write32(gv_input + input_rec::held, held);
        h.write32(gv_input + input_rec::edge, edge);
    }
    // ---- runs ----
    uint32_t stroke() { return h.call(carrier.stroke); }
    uint32_t draw() { return h.call(carrier.draw); }
    psxhost::Recorded<uint32_t> args(uint32_t routine, unsigned i) const { return args_of(routine, i); }
    size_t count(uint32_t routine) const { return h.calls_to(routine).size(); }

    MotionCarrier carrier = kArea02;
    const psxhost::Module* module = nullptr;
    std::shared_ptr<psxhost::ActorService> svc;
    psxhost::ActorService::Ground ground{0x1000, 0, 0, 0, 0};
    uint32_t floor = 0x7000;   // v0 of res_query_floor and res_get_floor_height
};

}  // namespace area02test
