// The sequencer tick (0x801215B4), run once per vertical blank by the program's callback; no
// arguments, no result. Frame 40: s0..s4 at sp+16.., ra at sp+36. Across its blocks s0 is the
// track record, s1 the address of its snd_track_rec.delta (the wait in ticks), s2 the constant
// 1, s3 the controller case table gv_seq_ctrl_table, s4 the state block gv_snd_state.
//
// It sets the tick-busy word (0x80126E40(1)) and frees what has finished (0x80125F68). Then for
// tracks 0..23 (snd_state_rec.cur_track, a0 of every handler): a track that plays music
// (playing 1) or an effect (one_shot 1) gets its bank context (0x801232F8); while its wait is
// 0 it reads one event: header (0x80125E98), filter (0x801233A0: 0 skips a note event, read_pos
// + 3, keys_flag 0), keys_flag 1 and the handler by the status's high nibble (0x80 note-off,
// 0x90 note-on, 0xA0 extended note, 0xB0 controller through the 99-word case table by
// controller number - 1, 0xC0 program change, 0xE0 pitch bend, 0xFF with data1 0x2F end of
// track, 0x51 tempo; every other status none), then the delta time (0x80125C90) at the
// continuation 0x8012190C. The end of track reads no delta time; the loop marker's case reads
// it and ends the track's events for the tick. With keys_flag set the track's key-on and
// key-off masks are ORed into the tick's (snd_state_rec.key_on / key_off) and cleared. The
// wait counts down by one (a music track with tempo 0 does not), and a pending loop jump
// (repeat_on) moves read_pos to loop_pos with status and running status from loop_status:
// from the repeat event (repeat_mark) the track plays as an effect (one_shot 1) with its wait
// kept, otherwise as music (playing 1) with wait 0. Every track gets the driver's per-track step
// (0x80126644). After the tracks: the noise and reverb masks to the chip; the key-off bits when
// any, then the busy-wait 0x801232CC(2); the key-on bits when any; both pairs cleared; the
// voice pass (0x80122970), the master fade step (0x80126964) and 0x80126E40(0).
//
// The controller cases: the table's words 0x80121788 ... 0x801218B0 and 0x8012190C are the
// tick's own blocks, entered natively; any other word leaves to the host. The mono path of the
// pan case stores the value byte in the channel record's pan (work_chan + 4) and takes 3 bytes
// in music, 6 in an effect. The alias body behind 0x8012190C (the event loop's continuation,
// also the note-on's return address) holds the routine from 0x80121600 without the case
// blocks and leaves at the table jump.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "seq_track.h"

using namespace psx;
using namespace region;
using region_seq::read_pos_plus;

namespace {
namespace T = snd_track_rec;
namespace S = snd_state_rec;
namespace C = snd_seq_chan_rec;
constexpr uint32_t state = gv_snd_state;
constexpr uint32_t loop_head = 0x80121600;      // the next track
constexpr uint32_t event_loop = 0x8012163C;     // the track's next event
constexpr uint32_t continuation = rg_seq_tick_continue;
constexpr uint32_t merge = 0x80121928;          // after the track's events: its key masks
constexpr uint32_t countdown = 0x8012199C;
constexpr uint32_t loop_jump = 0x801219D4;
constexpr uint32_t track_step = 0x80121A1C;     // the driver's per-track step
constexpr int16_t music_pan_length = 3, fx_pan_length = 6, skipped_length = 3;
constexpr uint32_t meta_end = 0x2F, meta_tempo = 0x51;
constexpr int16_t frame = 40;
static_assert(hi(gv_spu_regs) == hi(gv_snd_cur_seq));
}  // namespace

// A handler call with a0 = the track, then the continuation: 3 instructions at B, 2 at B + 12.
#define TICK_HANDLER(B, handler, next)                          \
  BLOCK((B), 3)                                                 \
    r.lbu(a0, S::cur_track, s4);                                \
    JAL(handler, r.nop());                                      \
  BLOCK((B) + 12, 2)                                            \
    J(next, r.nop());

// tick mask pair: state halfwords `st_off` and +2 (gv_spu_regs' page in v0 loaded) to the
// register pair at `reg`.
#define TICK_MASK_PAIR(st_off, reg)                             \
    r.lhu(v1, st_off, s4);                                      \
    r.lhu(a0, (st_off) + 2, s4);                                \
    r.sh(v1, reg, v0);                                          \
    r.sh(a0, (reg) + 2, v0);

// A track mask ORed into the tick's.
#define TICK_MERGE(trk_off, st_off)                             \
    r.lhu(v0, trk_off, s0);                                     \
    r.lhu(v1, st_off, s4);                                      \
    r.nop();                                                    \
    r.or_(v1, v1, v0);                                          \
    r.sh(v1, st_off, s4);

// 0x80121600 .. 0x80121787: a track's bank context and its events' header, filter and
// dispatch. TABLE_JUMP() leaves or goes on at the controller case in v0 (passed as a macro's
// name and expanded in the dispatch block, so that its jump is recorded there).
#define TICK_EVENTS(TABLE_JUMP)                                 \
  BLOCK(loop_head, 4)                                           \
    r.lbu(v0, T::playing, s0);                                  \
    r.nop();                                                    \
    BEQ(v0, s2, 0x80121620, r.nop());                           \
  BLOCK(0x80121610, 4)                                          \
    r.lbu(v0, T::one_shot, s0);                                 \
    r.nop();                                                    \
    BNE(v0, s2, track_step, r.nop());                           \
  BLOCK(0x80121620, 3)                                          \
    r.lbu(a0, S::cur_track, s4);                                \
    JAL(rg_seq_track_setup, r.nop());                           \
  BLOCK(0x8012162C, 4)                                          \
    r.lw(v0, 0, s1);                                            \
    r.nop();                                                    \
    BNE(v0, zero, merge, r.nop());                              \
  BLOCK(event_loop, 3)                                          \
    r.lbu(a0, S::cur_track, s4);                                \
    JAL(rg_seq_header_fetch, r.nop());                          \
  BLOCK(0x80121648, 3)                                          \
    r.lbu(a0, S::cur_track, s4);                                \
    JAL(rg_seq_event_filter, r.nop());                          \
  BLOCK(0x80121654, 3)                                          \
    r.andi(v0, v0, 0xFF);                                       \
    BNE(v0, zero, 0x80121678, r.nop());                         \
  BLOCK(0x80121660, 6)                                          \
    read_pos_plus(r, s0, skipped_length);                     \
    r.sw(v0, T::read_pos, s0);                                  \
    J(continuation, r.sb(zero, S::keys_flag, s4));              \
  BLOCK(0x80121678, 7)                                          \
    r.sb(s2, S::keys_flag, s4);                                 \
    r.lbu(v0, T::status, s0);                                   \
    r.nop();                                                    \
    r.andi(v0, v0, 0xF0);                                       \
    r.li(v1, 0xB0);                                             \
    BEQ(v0, v1, 0x80121744, r.slti(v1, v0, 0xB1));              \
  BLOCK(0x80121694, 2)                                          \
    BEQ(v1, zero, 0x801216D0, r.li(v1, 0x90));                  \
  BLOCK(0x8012169C, 2)                                          \
    BEQ(v0, v1, 0x80121900, r.slti(v1, v0, 0x91));              \
  BLOCK(0x801216A4, 2)                                          \
    BEQ(v1, zero, 0x801216BC, r.li(v1, 0x80));                  \
  BLOCK(0x801216AC, 2)                                          \
    BEQ(v0, v1, 0x80121774, r.nop());                           \
  BLOCK(0x801216B4, 2)                                          \
    J(continuation, r.nop());                                   \
  BLOCK(0x801216BC, 3)                                          \
    r.li(v1, 0xA0);                                             \
    BNE(v0, v1, continuation, r.nop());                         \
  BLOCK(0x801216C8, 2)                                          \
    J(0x801218EC, r.nop());                                     \
  BLOCK(0x801216D0, 3)                                          \
    r.li(v1, 0xE0);                                             \
    BEQ(v0, v1, 0x801218C4, r.slti(v1, v0, 0xE1));              \
  BLOCK(0x801216DC, 2)                                          \
    BEQ(v1, zero, 0x801216F4, r.li(v1, 0xC0));                  \
  BLOCK(0x801216E4, 2)                                          \
    BEQ(v0, v1, 0x801218D8, r.nop());                           \
  BLOCK(0x801216EC, 2)                                          \
    J(continuation, r.nop());                                   \
  BLOCK(0x801216F4, 3)                                          \
    r.li(v1, 0xF0);                                             \
    BNE(v0, v1, continuation, r.nop());                         \
  BLOCK(0x80121700, 5)                                          \
    r.lbu(v0, T::data1, s0);                                    \
    r.nop();                                                    \
    r.li(v1, meta_end);                                         \
    BEQ(v0, v1, 0x80121730, r.li(v1, meta_tempo));              \
  BLOCK(0x80121714, 2)                                          \
    BNE(v0, v1, continuation, r.nop());                         \
  TICK_HANDLER(0x8012171C, rg_seq_tempo_event, continuation)    \
  TICK_HANDLER(0x80121730, rg_seq_data_end, merge)              \
  BLOCK(0x80121744, 6)                                          \
    r.lbu(v0, T::data1, s0);                                    \
    r.nop();                                                    \
    r.addiu(v1, v0, -1);                                        \
    r.sltiu(v0, v1, gv_seq_ctrl_cases);                         \
    BEQ(v0, zero, continuation, r.nop());                       \
  BLOCK(0x8012175C, 6)                                          \
    r.sll(v0, v1, 2);                                           \
    r.addu(v0, v0, s3);                                         \
    r.lw(v0, 0, v0);                                            \
    r.nop();                                                    \
    TABLE_JUMP();                                               \
  TICK_HANDLER(0x80121774, rg_seq_note_off, continuation)

// 0x80121788 .. 0x801218C3: the controller cases.
#define TICK_CASES                                              \
  TICK_HANDLER(0x80121788, rg_seq_vib_depth, continuation)      \
  TICK_HANDLER(0x8012179C, rg_seq_vib_rate, continuation)       \
  TICK_HANDLER(0x801217B0, rg_seq_controller, continuation)     \
  TICK_HANDLER(0x801217C4, rg_seq_volume, continuation)         \
  BLOCK(0x801217D8, 4)                                          \
    r.lhu(v0, S::mono, s4);                                     \
    r.nop();                                                    \
    BNE(v0, zero, 0x801217FC, r.nop());                         \
  TICK_HANDLER(0x801217E8, rg_seq_pan, continuation)            \
  BLOCK(0x801217FC, 4)                                          \
    r.lbu(v0, T::playing, s0);                                  \
    r.lui(a0, hi(gv_snd_cur_seq));                              \
    BEQ(v0, zero, 0x80121840, r.nop());                         \
  BLOCK(0x8012180C, 13)                                         \
    r.lw(v0, lo(gv_snd_cur_seq), a0);                           \
    r.lw(v1, T::read_pos, s0);                                  \
    r.nop();                                                    \
    r.addu(v0, v0, v1);                                         \
    r.lbu(v1, 2, v0);                                           \
    r.lw(v0, S::work_chan, s4);                                 \
    r.nop();                                                    \
    r.sb(v1, C::pan, v0);                                       \
    read_pos_plus(r, s0, music_pan_length);                   \
    J(continuation, r.sw(v0, T::read_pos, s0));                 \
  BLOCK(0x80121840, 5)                                          \
    read_pos_plus(r, s0, fx_pan_length);                      \
    J(continuation, r.sw(v0, T::read_pos, s0));                 \
  TICK_HANDLER(0x80121854, rg_seq_hold, continuation)           \
  TICK_HANDLER(0x80121868, rg_seq_slide, continuation)          \
  BLOCK(0x8012187C, 3)                                          \
    r.lbu(a0, S::cur_track, s4);                                \
    JAL(rg_seq_loop_marker, r.nop());                           \
  TICK_HANDLER(0x80121888, rg_seq_delta, merge)                 \
  TICK_HANDLER(0x8012189C, rg_seq_param_number, continuation)   \
  TICK_HANDLER(0x801218B0, rg_seq_param_select, continuation)

// 0x801218C4 to the end: the other status cases, the continuation, the track's key masks,
// countdown, loop jump and driver step, then the chip's registers and the closing calls.
#define TICK_REST                                               \
  TICK_HANDLER(0x801218C4, rg_seq_pitch_bend, continuation)     \
  TICK_HANDLER(0x801218D8, rg_seq_program_change, continuation) \
  TICK_HANDLER(0x801218EC, rg_seq_note_on_bank, continuation)   \
  BLOCK(0x80121900, 3)                                          \
    r.lbu(a0, S::cur_track, s4);                                \
    JAL(rg_seq_note_on, r.nop());                               \
  BLOCK(continuation, 3)                                        \
    r.lbu(a0, S::cur_track, s4);                                \
    JAL(rg_seq_delta, r.nop());                                 \
  BLOCK(0x80121918, 4)                                          \
    r.lw(v0, 0, s1);                                            \
    r.nop();                                                    \
    BEQ(v0, zero, event_loop, r.nop());                         \
  BLOCK(merge, 4)                                               \
    r.lbu(v0, S::keys_flag, s4);                                \
    r.nop();                                                    \
    BEQ(v0, zero, countdown, r.nop());                          \
  BLOCK(0x80121938, 25)                                         \
    TICK_MERGE(T::key_on_lo, S::key_on)                         \
    TICK_MERGE(T::key_on_hi, S::key_on + 2)                     \
    TICK_MERGE(T::key_off_lo, S::key_off)                       \
    TICK_MERGE(T::key_off_hi, S::key_off + 2)                   \
    r.sh(zero, T::key_on_hi, s0);                               \
    r.sh(zero, T::key_on_lo, s0);                               \
    r.sh(zero, T::key_off_hi, s0);                              \
    r.sh(zero, T::key_off_lo, s0);                              \
    r.sb(zero, S::keys_flag, s4);                               \
  BLOCK(countdown, 4)                                           \
    r.lhu(v0, T::tempo, s0);                                    \
    r.nop();                                                    \
    BNE(v0, zero, 0x801219BC, r.nop());                         \
  BLOCK(0x801219AC, 4)                                          \
    r.lbu(v0, T::one_shot, s0);                                 \
    r.nop();                                                    \
    BNE(v0, s2, loop_jump, r.nop());                            \
  BLOCK(0x801219BC, 4)                                          \
    r.lw(v0, 0, s1);                                            \
    r.nop();                                                    \
    BEQ(v0, zero, loop_jump, r.nop());                          \
  BLOCK(0x801219CC, 2)                                          \
    r.addiu(v0, v0, -1);                                        \
    r.sw(v0, 0, s1);                                            \
  BLOCK(loop_jump, 4)                                           \
    r.lbu(v0, T::repeat_on, s0);                                \
    r.nop();                                                    \
    BEQ(v0, zero, track_step, r.nop());                         \
  BLOCK(0x801219E4, 9)                                          \
    r.lbu(v0, T::loop_status, s0);                              \
    r.lw(v1, T::loop_pos, s0);                                  \
    r.sb(v0, T::status, s0);                                    \
    r.sb(v0, T::run_status, s0);                                \
    r.sw(v1, T::read_pos, s0);                                  \
    r.lbu(v0, T::repeat_mark, s0);                              \
    r.sb(zero, T::repeat_on, s0);                               \
    BEQ(v0, zero, 0x80121A14, r.nop());                         \
  BLOCK(0x80121A08, 3)                                          \
    r.sb(s2, T::one_shot, s0);                                  \
    J(track_step, r.sb(zero, T::repeat_mark, s0));              \
  BLOCK(0x80121A14, 2)                                          \
    r.sb(s2, T::playing, s0);                                   \
    r.sw(zero, 0, s1);                                          \
  BLOCK(track_step, 3)                                          \
    r.lbu(a0, S::cur_track, s4);                                \
    JAL(rg_snd_track_ramps, r.nop());                           \
  BLOCK(0x80121A28, 8)                                          \
    r.lbu(v0, S::cur_track, s4);                                \
    r.addiu(s0, s0, T::size);                                   \
    r.addiu(v0, v0, 1);                                         \
    r.sb(v0, S::cur_track, s4);                                 \
    r.andi(v0, v0, 0xFF);                                       \
    r.sltiu(v0, v0, snd_track_count);                           \
    BNE(v0, zero, loop_head, r.addiu(s1, s1, T::size));         \
  BLOCK(0x80121A48, 10)                                         \
    r.lui(v0, hi(gv_spu_regs));                                 \
    r.lw(v0, lo(gv_spu_regs), v0);                              \
    TICK_MASK_PAIR(S::noise_mask, spu_reg::noise_lo)            \
    TICK_MASK_PAIR(S::reverb_mask, spu_reg::reverb_on_lo)       \
  BLOCK(0x80121A70, 6)                                          \
    r.lhu(v0, S::key_off, s4);                                  \
    r.lhu(v1, S::key_off + 2, s4);                              \
    r.nop();                                                    \
    r.or_(v0, v0, v1);                                          \
    BEQ(v0, zero, 0x80121AA8, r.nop());                         \
  BLOCK(0x80121A88, 8)                                          \
    r.lui(v0, hi(gv_spu_regs));                                 \
    r.lw(v0, lo(gv_spu_regs), v0);                              \
    r.lhu(v1, S::key_off, s4);                                  \
    r.lhu(a1, S::key_off + 2, s4);                              \
    r.sh(v1, spu_reg::key_off_lo, v0);                          \
    r.sh(a1, spu_reg::key_off_hi, v0);                          \
    JAL(rg_seq_delay, r.li(a0, 2));                             \
  BLOCK(0x80121AA8, 6)                                          \
    r.lhu(v0, S::key_on, s4);                                   \
    r.lhu(v1, S::key_on + 2, s4);                               \
    r.nop();                                                    \
    r.or_(v0, v0, v1);                                          \
    BEQ(v0, zero, 0x80121AD8, r.nop());                         \
  BLOCK(0x80121AC0, 6)                                          \
    r.lui(v0, hi(gv_spu_regs));                                 \
    r.lw(v0, lo(gv_spu_regs), v0);                              \
    TICK_MASK_PAIR(S::key_on, spu_reg::key_on_lo)               \
  BLOCK(0x80121AD8, 6)                                          \
    r.sh(zero, S::key_on + 2, s4);                              \
    r.sh(zero, S::key_on, s4);                                  \
    r.sh(zero, S::key_off + 2, s4);                             \
    r.sh(zero, S::key_off, s4);                                 \
    JAL(rg_seq_voice_pass, r.nop());                            \
  BLOCK(0x80121AF0, 2)                                          \
    JAL(rg_snd_master_fade_step, r.nop());                      \
  BLOCK(0x80121AF8, 2)                                          \
    JAL(rg_snd_tick_mode, r.move(a0, zero));                    \
  BLOCK(0x80121B00, 8)                                          \
    r.lw(ra, 36, sp);                                           \
    r.lw(s4, 32, sp);                                           \
    r.lw(s3, 28, sp);                                           \
    r.lw(s2, 24, sp);                                           \
    r.lw(s1, 20, sp);                                           \
    r.lw(s0, 16, sp);                                           \
    JR(ra, r.addiu(sp, sp, frame));

#define TICK_CASES_NATIVE()                                     \
    JR_TABLE(v0, r.nop(), 0x80121788, 0x8012179C, 0x801217B0, 0x801217C4, 0x801217D8, \
             0x80121854, 0x80121868, 0x8012187C, 0x8012189C, 0x801218B0, 0x8012190C)
#define TICK_CASES_LEAVE() JR(v0, r.nop())

namespace {
// The tick: the prologue, then the track loop with its controller cases entered natively.
void tick(PSX_RUN_PARAMS) {
  PSX_PLAIN_RUN(801215B4)
  BLOCK(0x801215B4, 13)
    r.addiu(sp, sp, -frame);
    r.sw(s4, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.sw(ra, 36, sp);
    r.lui(s4, hi(state));
    r.addiu(s4, s4, lo(state));
    r.li(s2, 1);
    r.lui(s3, hi(gv_seq_ctrl_table));
    JAL(rg_snd_tick_mode, r.li(a0, 1));               // busy
  BLOCK(0x801215E8, 2)
    JAL(rg_seq_free_fx, r.addiu(s3, s3, lo(gv_seq_ctrl_table)));
  BLOCK(0x801215F0, 4)
    r.sb(zero, S::cur_track, s4);
    r.lui(s0, hi(gv_snd_tracks));
    r.addiu(s0, s0, lo(gv_snd_tracks));
    r.addiu(s1, s0, T::delta);
  TICK_EVENTS(TICK_CASES_NATIVE)
  TICK_CASES
  TICK_REST
PSX_END

// The multi-entry body: from 0x80121600 on without the case blocks, leaving at the table jump.
void tick_body(PSX_RUN_PARAMS) {
  PSX_BODY_RUN(801215B4)
  TICK_EVENTS(TICK_CASES_LEAVE)
  TICK_REST
PSX_END
}  // namespace

PSX_ENTRIES(801215B4, tick)
PSX_ALIAS_ENTRIES(801215B4, tick_body, 8012190C)
