// The scene set-up (guest 0x8013668C): prepares one streamed scene for the scene player
// (0x80136074), which calls it again for as long as it answers non-zero.
//
// In order: the VRAM areas the scene overwrites are saved (0x8013BA80 with 0), the screen
// state is recorded (0x80136604), the resident heap is reset and the service flag set;
// gv_ss_cur_desc = gv_ss_scene_descs + 28 x selector (no bound: the scene entry keeps
// selectors past the descriptors' room away); the file lookup (0x80136884) finds and reads
// the scene's files (non-zero: answer 1 at once); both vertical-blank words take the
// descriptor's vsync byte; the scene data is built from the block at 0x80148000
// (0x8013990C), the model work block allocated (0x80137D20), the stream ring set up
// (0x80136000 with the descriptor's ring size); the stream mode word is written through
// a0: 0x120, 0x1A0 for a double-speed scene, with 0x48 added (and the drive's channel
// filter set, 0x80136E68 with 1) for a scene with stream audio; then audio control -1,
// drive command 12 repeated until done, the opening transition (0x80136EA8) and the
// display set-up (0x80136BD4). Answer 0. Both flag tests read the descriptor afresh.
//
// Frame: 32 bytes, s0 at sp+16 (the stream-mode word's address), s1 at sp+20 (the
// selector), s2 at sp+24 (7 x selector), ra at sp+28.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/player.h"

using namespace psx;

namespace {
constexpr uint32_t vram_areas = 0x8013BA80;       // a0 = 0 saves, 1 restores
constexpr uint32_t screen_state_save = 0x80136604;
constexpr uint32_t file_lookup = 0x80136884;
constexpr uint32_t scene_data_loader = 0x8013990C;
constexpr uint32_t model_work_block = 0x80137D20;
constexpr uint32_t stream_ring_setup = 0x80136000;
constexpr uint32_t channel_filter = 0x80136E68;
constexpr uint32_t opening_transition = 0x80136EA8;
constexpr uint32_t display_setup = 0x80136BD4;
constexpr uint32_t cd_demute = 12;
constexpr uint16_t ss_hi = hi(gv_ss_cur_desc);
static_assert(hi(gv_ss_scene_descs) == ss_hi && hi(gv_ss_vsync_wait) == ss_hi && hi(gv_ss_vsync_next) == ss_hi);
}  // namespace

PSX_ROUTINE(8013668C, 801366B0, 801366B8, 801366C0, 801366C8, 801366EC, 80136718, 80136720, 80136734,
            80136790, 80136798, 801367A8, 801367B8, 801367C0)
  BLOCK(0x8013668C, 9)
    r.addiu(sp, sp, -32);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    JAL(vram_areas, r.move(a0, zero));
  BLOCK(0x801366B0, 2)
    JAL(screen_state_save, r.sll(s2, s1, 3));
  BLOCK(0x801366B8, 2)
    JAL(res_reset_heap, r.subu(s2, s2, s1));
  BLOCK(0x801366C0, 2)
    JAL(res_set_service_flag, r.li(a0, 1));
  BLOCK(0x801366C8, 9)                                // the scene's descriptor, then its files
    r.sll(v0, s2, 2);
    r.lui(v1, ss_hi);
    r.addiu(v1, v1, lo(gv_ss_scene_descs));
    r.addu(v0, v0, v1);
    r.lui(at, ss_hi);
    r.sw(v0, lo(gv_ss_cur_desc), at);
    r.move(a0, s1);
    JAL(file_lookup, r.nop());
  BLOCK(0x801366EC, 2)
    BNE(v0, zero, 0x801367C4, r.li(v0, 1));           // not found: answer 1
  BLOCK(0x801366F4, 9)
    r.lui(v0, ss_hi);
    r.lw(v0, lo(gv_ss_cur_desc), v0);
    r.lui(a0, hi(ss_scene_data_buf));
    r.lbu(v1, scene_desc_rec::vsync, v0);
    r.lui(at, ss_hi);
    r.sw(v1, lo(gv_ss_vsync_wait), at);
    r.sw(v1, lo(gv_ss_vsync_next), at);
    JAL(scene_data_loader, r.addiu(a0, a0, lo(ss_scene_data_buf)));
  BLOCK(0x80136718, 2)
    JAL(model_work_block, r.nop());
  BLOCK(0x80136720, 5)
    r.lui(v0, ss_hi);
    r.lw(v0, lo(gv_ss_cur_desc), v0);
    r.move(a0, zero);
    JAL(stream_ring_setup, r.lbu(a1, scene_desc_rec::ring_sectors, v0));
  BLOCK(0x80136734, 9)                                // the stream mode word
    r.lui(v1, ss_hi);
    r.lw(v1, lo(gv_ss_cur_desc), v1);
    r.li(v0, ss_mode_base);
    r.sw(v0, 0, s0);
    r.lw(v0, scene_desc_rec::flags, v1);
    r.nop();
    r.andi(v0, v0, scene_double_speed);
    BEQ(v0, zero, 0x8013675C, r.li(v0, ss_mode_double));
  BLOCK(0x80136758, 1)
    r.sw(v0, 0, s0);
  BLOCK(0x8013675C, 8)
    r.lui(v0, ss_hi);
    r.lw(v0, lo(gv_ss_cur_desc), v0);
    r.nop();
    r.lw(v0, scene_desc_rec::flags, v0);
    r.nop();
    r.andi(v0, v0, scene_audio);
    BEQ(v0, zero, 0x80136790, r.nop());
  BLOCK(0x8013677C, 5)                                // stream audio: channel filter on
    r.lw(v0, 0, s0);
    r.li(a0, 1);
    r.ori(v0, v0, ss_mode_audio);
    JAL(channel_filter, r.sw(v0, 0, s0));
  BLOCK(0x80136790, 2)
    JAL(res_control_audio, r.li(a0, -1));
  BLOCK(0x80136798, 4)                                // drive command 12 until done
    r.li(a0, cd_demute);
    r.move(a1, zero);
    JAL(res_cd_command_wait, r.move(a2, zero));
  BLOCK(0x801367A8, 2)
    BEQ(v0, zero, 0x80136798, r.nop());
  BLOCK(0x801367B0, 2)
    JAL(opening_transition, r.nop());
  BLOCK(0x801367B8, 2)
    JAL(display_setup, r.nop());
  BLOCK(0x801367C0, 1)
    r.move(v0, zero);
  BLOCK(0x801367C4, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
