// The motion model's reset and stand-alone draw (slot_b/area02/motion_model.h) in area02.
//
// The reset (leaf): the record behind gv_model_rec_ptr and its companion record
// (motion_model_rec.part, read again before each use) go back to motion_model_rec.safe_pos
// (the companion's s16 x, y, z at +0, the record's position sign-extended), bit 15 of the
// companion's flag word is cleared, motion_model_rec.dir takes motion_model_rec.home_dir (two
// unaligned words), motion_model_rec.up_vec becomes (0, 4096, 0) and the record gets 6 hit
// points; v0 = 6.
#include "slot_b/area02/motion_model.h"

namespace {
struct ModelDraw {
    static constexpr uint32_t code = area02::motion_model_draw;
    static constexpr bool floor_whole = false;
};
}  // namespace

namespace area02 {
namespace {
using namespace player_motion_fields;
constexpr int16_t part = motion_model_rec::part, home_dir = motion_model_rec::home_dir;
constexpr int16_t up_x = motion_model_rec::up_vec, up_y = up_x + 2, up_z = up_x + 4;
constexpr int16_t part_flags = motion_part_flags;
constexpr int16_t hit_points = motion_model_rec::hit_points;
constexpr int16_t full_hit_points = 6;
}  // namespace
}  // namespace area02

PSX_ROUTINE(8014283C)
  using namespace area02;
  BLOCK(0x8014283C, 42)
    r.lui(v0, hi(gv_model_rec_ptr));
    r.lw(a1, lo(gv_model_rec_ptr), v0);
    r.nop();
    r.lw(v1, part, a1);                   // companion x, then the record's x
    r.lhu(v0, safe_x, a1);
    r.nop();
    r.sh(v0, 0, v1);
    r.lh(v0, safe_x, a1);
    r.nop();
    r.sw(v0, pos_x, a1);
    r.lw(v1, part, a1);                   // y
    r.lh(v0, safe_y, a1);
    r.nop();
    r.sh(v0, 2, v1);
    r.sw(v0, pos_y, a1);
    r.lw(v1, part, a1);                   // z
    r.lh(v0, safe_z, a1);
    r.nop();
    r.sh(v0, 4, v1);
    r.sw(v0, pos_z, a1);
    r.lw(v1, part, a1);                   // the companion's flag word loses bit 15
    r.nop();
    r.lhu(v0, part_flags, v1);
    r.nop();
    r.andi(v0, v0, 0x7FFF);
    r.sh(v0, part_flags, v1);
    r.lwl(v0, home_dir + 3, a1);          // dir := home_dir, 8 bytes
    r.lwr(v0, home_dir, a1);
    r.lwl(v1, home_dir + 7, a1);
    r.lwr(v1, home_dir + 4, a1);
    r.swl(v0, dir + 3, a1);
    r.swr(v0, dir, a1);
    r.swl(v1, dir + 7, a1);
    r.swr(v1, dir + 4, a1);
    r.li(v0, 0x1000);                     // up := (0, 4096, 0)
    r.sh(v0, up_y, a1);
    r.sh(zero, up_x, a1);
    r.sh(zero, up_z, a1);
    r.li(v0, full_hit_points);
    r.sb(v0, hit_points, a1);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE_USING(80143F38, area02::motion_model_draw_code<ModelDraw>, 80143F68, 80143F80, 8014401C, 80144034,
                  8014408C, 80144094, 801440A8)
