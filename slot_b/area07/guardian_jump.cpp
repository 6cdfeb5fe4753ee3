// The guardian's jump launch, its suspended blink and its second entry.
//
// 0x8013EB94 (leaf; a0 = the guardian, a1 = g, the gravity per frame of the states that
// follow): vel z, y, x := 0; animation 3 from its first frame; with n = s16(last(4) + 5 -
// first(4) - 1) (animation 4 of L frames gives L + 3) vel y := -(g n) / 2, toward zero.
//
// 0x8013F010 (a0 = the guardian, every suspended frame): t = actor_rec.timer; while t <= 60 it
// counts up and the model is 0x8E on an even new t, 0x3F on an odd one; from 61 on the timer
// stays and the model is 0x3F. res_set_object_model every call. Frame 24 bytes: ra at sp+16.
//
// 0x8013F660 (a0 = the guardian; the resident program enters it through a routine pointer):
// unless the guardian is in state 15 already (v0 = 3, nothing written), state 15 with
// animation 3 and zero velocity, model 0x3F, no suspension, turn rate 0x5B, pos y := home y +
// 0x538 (below home: y grows downward), the launch of 0x8013EB94 with g = 5, one turn step
// toward the home point (differences on the low halves, sign-extended) and a 20-frame timer.
// Frame 32 bytes: the turn rate at sp+16, s0 (the guardian) +24, ra +28.
#include "psx_routine.h"
#include "guest/area07/guardian_fx.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t vel_x = actor_rec::vel, vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t home_x = actor_rec::home, home_y = actor_rec::home + 2, home_z = actor_rec::home + 4;
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t anim_jump = 3;                      // the launch animation
constexpr int16_t first_3 = anim_entry::size * 3 + anim_entry::first;
constexpr int16_t first_4 = anim_entry::size * 4 + anim_entry::first;
constexpr int16_t last_4 = anim_entry::size * 4 + anim_entry::last;
constexpr int16_t model_normal = 0x3F, model_blink = 0x8E;
constexpr int16_t blink_frames = 61;
constexpr int16_t state_emerge = 15;
constexpr int16_t emerge_depth = 0x538;               // below the home height
constexpr int16_t emerge_gravity = 5;
constexpr int16_t turn_rate = 0x5B;
constexpr int16_t emerge_frames = 20;
}  // namespace

PSX_ROUTINE(8013EB94)
  BLOCK(0x8013EB94, 24)
    r.sh(zero, vel_z, a0);
    r.sh(zero, vel_y, a0);
    r.sh(zero, vel_x, a0);
    r.lw(v1, actor_rec::anim_table, a0);
    r.nop();
    r.li(v0, anim_jump);
    r.sb(v0, actor_rec::anim, a0);
    r.lhu(v0, first_3, v1);
    r.lhu(a2, last_4, v1);
    r.sh(v0, actor_rec::anim_frame, a0);
    r.lhu(v1, first_4, v1);
    r.addiu(a2, a2, 5);
    r.subu(a2, a2, v1);
    r.addiu(a2, a2, -1);
    r.sll(a2, a2, 16);                                // n as s16
    r.sra(a2, a2, 16);
    r.mult(a1, a2);
    r.mflo(v0);
    r.negu(v0, v0);                                   // -(g n) / 2 toward zero
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 1);
    JR(ra, r.sh(v0, vel_y, a0));
PSX_END

PSX_ROUTINE(8013F010, 8013F048)
  BLOCK(0x8013F010, 7)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lbu(v0, actor_rec::timer, a0);
    r.li(a1, model_normal);
    r.sltiu(v1, v0, blink_frames);
    BEQ(v1, zero, 0x8013F040, r.addiu(v0, v0, 1));    // 61 and on: the timer stays
  BLOCK(0x8013F02C, 4)
    r.sb(v0, actor_rec::timer, a0);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013F040, r.nop());
  BLOCK(0x8013F03C, 1)
    r.li(a1, model_blink);                            // an even count shows the blink model
  BLOCK(0x8013F040, 2)
    JAL(res_set_object_model, r.nop());
  BLOCK(0x8013F048, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013F660, 8013F6A8, 8013F6CC, 8013F708, 8013F714)
  BLOCK(0x8013F660, 8)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lbu(v0, actor_rec::state, a0);
    r.li(v1, state_emerge);
    BEQ(v0, v1, 0x8013F714, r.li(v0, anim_jump));     // rising already: nothing to do
  BLOCK(0x8013F680, 10)
    r.sb(v1, actor_rec::state, a0);
    r.lw(v1, actor_rec::anim_table, a0);
    r.sb(v0, actor_rec::anim, a0);
    r.lhu(v0, first_3, v1);
    r.li(a1, model_normal);
    r.sh(zero, vel_z, a0);
    r.sh(zero, vel_y, a0);
    r.sh(zero, vel_x, a0);
    JAL(res_set_object_model, r.sh(v0, actor_rec::anim_frame, a0));
  BLOCK(0x8013F6A8, 9)
    r.move(a0, s0);
    r.li(a1, emerge_gravity);
    r.lh(v0, home_y, s0);
    r.sb(zero, actor_rec::suspend, s0);
    r.li(v1, turn_rate);
    r.sh(v1, actor_rec::turn_rate, s0);
    r.addiu(v0, v0, emerge_depth);
    JAL(area07::jump_launch, r.sw(v0, pos_y, s0));
  BLOCK(0x8013F6CC, 15)                               // face the home point
    r.move(a0, s0);
    r.move(a3, zero);
    r.lhu(v0, home_x, s0);
    r.lhu(v1, pos_x, s0);
    r.lhu(a2, home_z, s0);
    r.lhu(a1, pos_z, s0);
    r.subu(v0, v0, v1);
    r.subu(a2, a2, a1);
    r.sll(a1, v0, 16);
    r.sra(a1, a1, 16);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.lh(v0, actor_rec::turn_rate, s0);
    JAL(res_turn_actor_toward, r.sw(v0, 16, sp));
  BLOCK(0x8013F708, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, emerge_frames));
  BLOCK(0x8013F714, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
