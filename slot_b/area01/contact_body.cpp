// The scene-box contact body task (guest 0x80144280; a0 = task_rec, v0 = 0 on every
// return). Every call tests whether the player lies in the box of its scene entry E
// (main_rec.scene_entries + 56 * task_rec.entry): |x - centre x| <= half width (+0x06),
// |z - centre z| <= half depth (+0x0A), and the vertical centres - player y less half its
// height, E's base y (+0x02) less half E's height (+0x08), each half truncated toward zero -
// no further apart than the two halves together (all signed 32-bit; on a face is inside).
// While inside it takes a body from res_alloc_body (none: nothing more) and fills it: the
// vector (-4096, 0, 0) and x + 64 when the player is left of the centre line, else (4096,
// 0, 0) and x - 64, the player's y and z, radius 128, class words 1 and 0x202, then
// res_link_body(6, body, 0). The body is not kept or removed later; the vector's fourth
// halfword (sp+38) is never written and goes into the body as the frame holds it.
//
// Frame 64 bytes: the vector at sp+32..37, the point (s32 x, y, z) at sp+40..51, ra at
// sp+56.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t entries_word = gv_main + main_rec::scene_entries;
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t centre_x = scene_entry_rec::base_pos, base_y = centre_x + 2, centre_z = centre_x + 4;
constexpr int16_t half_w = scene_entry_rec::base_vec, box_h = half_w + 2, half_d = half_w + 4;
constexpr int16_t side_shift = 64;
constexpr int16_t body_vec = 0x18;                 // body_rec: s16 x, y, z and a fourth halfword
constexpr int16_t body_radius = 128;
constexpr int16_t class_first = 1, class_second = 0x202;
constexpr int16_t contact_list = 6;
constexpr int16_t vec = 32, point = 40;
}  // namespace

PSX_ROUTINE(80144280, 801443C0, 80144428)
  BLOCK(0x80144280, 17)
    r.addiu(sp, sp, -64);
    r.sw(ra, 56, sp);
    r.lh(v0, task_rec::entry, a0);
    r.lui(v1, hi(entries_word));
    r.lw(v1, lo(entries_word), v1);
    r.sll(a1, v0, 3);
    r.subu(a1, a1, v0);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, v1);                               // E
    r.la(a2, gv_player);
    r.lw(v0, pos_x, a2);
    r.lh(v1, centre_x, a1);
    r.nop();
    r.subu(v0, v0, v1);
    BGEZ(v0, 0x801442C8, r.nop());
  BLOCK(0x801442C4, 1)
    r.negu(v0, v0);
  BLOCK(0x801442C8, 5)
    r.lh(v1, half_w, a1);
    r.nop();
    r.slt(v0, v1, v0);
    BNE(v0, zero, 0x80144428, r.nop());
  BLOCK(0x801442DC, 6)
    r.lw(v0, pos_z, a2);
    r.lh(v1, centre_z, a1);
    r.nop();
    r.subu(v0, v0, v1);
    BGEZ(v0, 0x801442F8, r.nop());
  BLOCK(0x801442F4, 1)
    r.negu(v0, v0);
  BLOCK(0x801442F8, 5)
    r.lh(v1, half_d, a1);
    r.nop();
    r.slt(v0, v1, v0);
    BNE(v0, zero, 0x80144428, r.nop());
  BLOCK(0x8014430C, 17)
    r.lh(v0, actor_rec::height, a2);                  // half the player's height
    r.nop();
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(a3, v0, 1);
    r.lh(v0, box_h, a1);                              // half the box's height
    r.nop();
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(t0, v0, 1);
    r.lw(v0, pos_y, a2);
    r.lh(v1, base_y, a1);
    r.subu(v0, v0, a3);
    r.subu(v1, v1, t0);
    r.subu(v0, v0, v1);                               // between the vertical centres
    BGEZ(v0, 0x80144354, r.addu(v1, t0, a3));
  BLOCK(0x80144350, 1)
    r.negu(v0, v0);
  BLOCK(0x80144354, 3)
    r.slt(v0, v1, v0);
    BNE(v0, zero, 0x80144428, r.nop());
  BLOCK(0x80144360, 8)
    r.sh(zero, vec + 2, sp);                          // inside: the vector and the point
    r.sh(zero, vec + 4, sp);
    r.lw(v0, pos_x, a2);
    r.lh(v1, centre_x, a1);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x80144394, r.nop());
  BLOCK(0x80144380, 5)
    r.li(v0, -4096);
    r.sh(v0, vec, sp);
    r.lw(v0, pos_x, a2);
    J(0x801443A8, r.addiu(v0, v0, side_shift));
  BLOCK(0x80144394, 5)
    r.li(v0, 4096);
    r.sh(v0, vec, sp);
    r.lw(v0, pos_x, a2);
    r.nop();
    r.addiu(v0, v0, -side_shift);
  BLOCK(0x801443A8, 6)
    r.sw(v0, point, sp);
    r.lw(v0, pos_y, a2);
    r.lw(v1, pos_z, a2);
    r.sw(v0, point + 4, sp);
    JAL(res_alloc_body, r.sw(v1, point + 8, sp));
  BLOCK(0x801443C0, 2)
    BEQ(v0, zero, 0x80144428, r.move(a1, v0));
  BLOCK(0x801443C8, 24)
    r.lwl(v1, vec + 3, sp);                           // the vector's eight bytes, as two words
    r.lwr(v1, vec, sp);
    r.lwl(a0, vec + 7, sp);
    r.lwr(a0, vec + 4, sp);
    r.swl(v1, body_vec + 3, a1);
    r.swr(v1, body_vec, a1);
    r.swl(a0, body_vec + 7, a1);
    r.swr(a0, body_vec + 4, a1);
    r.lw(v0, point, sp);
    r.lw(v1, point + 4, sp);
    r.nop();
    r.sw(v0, body_rec::pos, a1);
    r.li(v0, body_radius);
    r.sw(v1, body_rec::pos + 4, a1);
    r.sh(v0, body_rec::radius, a1);
    r.li(v0, class_first);
    r.sh(v0, body_rec::class_a, a1);
    r.li(v0, class_second);
    r.sh(v0, body_rec::class_b, a1);
    r.lw(v0, point + 8, sp);
    r.li(a0, contact_list);
    r.move(a2, zero);
    JAL(res_link_body, r.sw(v0, body_rec::pos + 8, a1));
  BLOCK(0x80144428, 4)
    r.lw(ra, 56, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END
