// The sound driver's sound-RAM transfer engine: one DMA channel 4 transfer at a time in
// 64-byte blocks, and a first-in, first-out queue of 16 snd_xfer_rec requests
// (gv_snd_xfer_queue, count in gv_snd_state.xfer_count) that the channel's completion
// handler starts one after the other from the DMA interrupt.
//
// A request's test of gv_snd_state.xfer_busy and its start or queue entry run inside a
// critical section (0x8011D3E4 / 0x8011D3F4), so the completion handler never runs between
// the test and the entry: an entry queued behind a running transfer is always seen by that
// transfer's completion, and the count is never raised and lowered at once. A request
// keeps its arguments in its caller's argument slots (sp+24..sp+32) and its result at
// sp+20 across those calls. A transfer that would run past the end of sound RAM
// (address + count > 0x80000) is refused.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "guest/region/system.h"
#include "region/main/sound/xfer_queue.h"

using namespace psx;
using namespace region;

namespace {
using namespace snd_xfer_queue;
constexpr int16_t busy = snd_state_rec::xfer_busy;
constexpr int16_t cb_on = snd_state_rec::xfer_cb_on;
constexpr uint32_t ram_limit = snd_ram_size + 1;   // first refused address or count
static_assert(snd_xfer_rec::bytes == 12);
}  // namespace

// Moves queue entries 1..count-1 down one place (entry i - 1 takes entry i, three words
// each, i ascending, the count re-read from s0 = gv_snd_state at each test) and lowers the
// count by one. Blocks at M, M+0xC (the copy), M+0x68 (the test) and M+0x7C; runs on at
// M+0x90.
#define SND_QUEUE_MOVE_DOWN(M)                            \
  BLOCK(M, 3)                                             \
    r.addiu(a2, zero, 1);                                 \
    J(M + 0x68, r.nop());                                 \
  BLOCK(M + 0xC, 23)                                      \
    r.sll(v1, a2, 1);                                     \
    r.addu(v1, v1, a2);                                   \
    r.sll(v1, v1, 2);                                     \
    r.lui(a3, hi(q));                                     \
    r.addiu(a3, a3, lo(q));                               \
    r.addu(v1, v1, a3);                 /* entry i */     \
    r.addiu(v0, a2, -1);                                  \
    r.sll(a1, v0, 1);                                     \
    r.addu(a1, a1, v0);                                   \
    r.sll(a1, a1, 2);                                     \
    r.addu(a1, a1, a3);                 /* entry i - 1 */ \
    r.lw(v0, snd_xfer_rec::ram_addr, v1);                 \
    r.nop();                                              \
    r.sw(v0, snd_xfer_rec::ram_addr, a1);                 \
    r.lw(v0, snd_xfer_rec::size, v1);                     \
    r.nop();                                              \
    r.sw(v0, snd_xfer_rec::size, a1);                     \
    r.lw(v0, snd_xfer_rec::spu_addr, v1);                 \
    r.nop();                                              \
    r.sw(v0, snd_xfer_rec::spu_addr, a1);                 \
    r.addiu(a2, a2, 1);                                   \
    r.sll(a2, a2, 16);                                    \
    r.sra(a2, a2, 16);                                    \
  BLOCK(M + 0x68, 5)                                     \
    r.lbu(v0, count, s0);                                 \
    r.nop();                                              \
    r.slt(v0, a2, v0);                                    \
    BNE(v0, zero, M + 0xC, r.nop());                      \
  BLOCK(M + 0x7C, 5)                                      \
    r.lbu(v0, count, s0);               /* one fewer */   \
    r.nop();                                              \
    r.addiu(v0, v0, -1);                                  \
    r.andi(v0, v0, 0xFF);                                 \
    r.sb(v0, count, s0)

// Completion handler of DMA channel 4, run by the DMA interrupt's service routine: transfer
// mode back to stop (bit 6 stays), the engine idle, then the oldest queued request with a
// non-zero length started (entries of length 0 dropped on the way), or with the queue
// empty the routine of gv_snd_xfer_cb when gv_snd_state.xfer_cb_on is set. 24-byte frame:
// s0 at sp+16 (gv_snd_state), ra at sp+20.
PSX_ROUTINE(801261DC)
  BLOCK(0x801261DC, 13)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(st));
    r.addiu(s0, s0, lo(st));
    r.sw(ra, 20, sp);
    r.lui(v1, hi(gv_spu_regs));
    r.lw(v1, lo(gv_spu_regs), v1);
    r.nop();
    r.lhu(v0, spu_reg::control, v1);
    r.nop();
    r.andi(v0, v0, spu_control_mode_mask);
    r.sh(v0, spu_reg::control, v1);
    r.sh(zero, busy, s0);
  BLOCK(0x80126210, 4)                                   // anything queued?
    r.lbu(v0, count, s0);
    r.nop();
    BEQ(v0, zero, 0x801263A8, r.nop());
  BLOCK(0x80126220, 7)                                   // entry 0's length
    r.lui(v1, hi(q));
    r.lw(v0, lo(q + snd_xfer_rec::size), v1);
    r.lui(a0, 0x7FFF);
    r.ori(a0, a0, 0xFFFF);
    r.and_(v0, v0, a0);
    BNE(v0, zero, 0x801262D4, r.nop());
  SND_QUEUE_MOVE_DOWN(0x8012623C);                       // length 0: dropped
  BLOCK(0x801262CC, 2)
    J(0x80126210, r.nop());
  BLOCK(0x801262D4, 7)                                   // start entry 0
    r.lui(v1, hi(q));
    r.lw(v0, lo(q + snd_xfer_rec::size), v1);
    r.move(a0, zero);
    r.lui(a2, 0x7FFF);
    r.ori(a2, a2, 0xFFFF);
    BGEZ(v0, 0x801262F4, r.and_(a2, v0, a2));
  BLOCK(0x801262F0, 1)
    r.addiu(a0, zero, 1);                                // bit 31: a download
  BLOCK(0x801262F4, 5)
    r.lui(v1, hi(q));
    r.lw(a1, lo(q + snd_xfer_rec::ram_addr), v1);
    r.lw(a3, lo(q + snd_xfer_rec::spu_addr), v1);
    JAL(rg_snd_xfer_step, r.nop());
  SND_QUEUE_MOVE_DOWN(0x80126308);                       // the started entry leaves
  BLOCK(0x80126398, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
  BLOCK(0x801263A8, 4)                                   // queue empty
    r.lbu(v0, cb_on, s0);
    r.nop();
    BEQ(v0, zero, 0x801263CC, r.nop());
  BLOCK(0x801263B8, 5)
    r.lui(v0, hi(gv_snd_xfer_cb));
    r.lw(v0, lo(gv_snd_xfer_cb), v0);
    r.nop();
    JALR(ra, v0, r.nop());
  BLOCK(0x801263CC, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Transfer step: a0 = direction (low byte: 0 upload, else download), a1 = main-RAM address,
// a2 = byte count, a3 = sound-RAM byte address; v0 = blocks of 64 bytes (a partial last block
// counts whole), sign-extended. Sets gv_snd_state.xfer_busy, then programs the chip's
// transfer address and mode, the memory delay and channel 4, one unit of 0x801232CC
// between the steps; the channel-control store starts the DMA. 48-byte frame: s0..s5 at
// sp+16..sp+36 (address, count, the register block, new control value, timing bits,
// channel control), ra at sp+40.
PSX_ROUTINE(80126D14)
  BLOCK(0x80126D14, 17)
    r.addiu(sp, sp, -48);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(s2, 24, sp);
    r.sw(s3, 28, sp);
    r.sw(s4, 32, sp);
    r.sw(s5, 36, sp);
    r.sw(ra, 40, sp);
    r.move(s0, a1);
    r.move(s1, a2);
    r.move(s2, a3);
    r.andi(a0, a0, 0xFF);
    r.addiu(s3, zero, spu_mode_dma_write | spu_control_irq);
    r.lui(s4, mem_delay_upload >> 16);
    r.lui(s5, dma4_chcr_upload >> 16);
    BEQ(a0, zero, 0x80126D64, r.ori(s5, s5, dma4_chcr_upload & 0xFFFF));
  BLOCK(0x80126D58, 3)                                   // download
    r.addiu(s3, zero, spu_mode_dma_read | spu_control_irq);
    r.lui(s4, mem_delay_download >> 16);
    r.addiu(s5, s5, -1);
  BLOCK(0x80126D64, 13)
    r.srl(a1, s2, 3);
    r.lui(s2, hi(gv_spu_regs));
    r.lw(s2, lo(gv_spu_regs), s2);
    r.nop();
    r.lhu(v1, spu_reg::control, s2);
    r.sh(a1, spu_reg::xfer_addr, s2);                    // sound-RAM address in 8-byte units
    r.andi(v1, v1, spu_control_mode_mask);
    r.or_(s3, s3, v1);
    r.lui(v0, hi(st));
    r.addiu(v1, zero, 1);
    r.sh(v1, lo(st + busy), v0);
    JAL(rg_seq_delay, r.addiu(a0, zero, 1));
  BLOCK(0x80126D98, 4)
    r.sh(s3, spu_reg::control, s2);                      // transfer mode
    r.addiu(a0, zero, 1);
    JAL(rg_seq_delay, r.nop());
  BLOCK(0x80126DA8, 10)
    r.lui(v1, hi(gv_snd_mem_delay));
    r.lw(v1, lo(gv_snd_mem_delay), v1);
    r.lui(a0, mem_delay_keep >> 16);
    r.lw(v0, 0, v1);
    r.ori(a0, a0, mem_delay_keep & 0xFFFF);
    r.and_(v0, v0, a0);
    r.or_(v0, v0, s4);
    r.sw(v0, 0, v1);
    JAL(rg_seq_delay, r.addiu(a0, zero, 1));
  BLOCK(0x80126DD0, 3)
    r.andi(v0, s1, 0x3F);
    BEQ(v0, zero, 0x80126DE0, r.srl(v1, s1, 6));
  BLOCK(0x80126DDC, 1)
    r.addiu(v1, v1, 1);                                  // a partial last block
  BLOCK(0x80126DE0, 22)
    r.lui(v0, hi(gv_snd_dma_madr));
    r.lw(v0, lo(gv_snd_dma_madr), v0);
    r.sll(a0, v1, 16);
    r.sw(s0, 0, v0);
    r.lui(v0, hi(gv_snd_dma_bcr));
    r.lw(v0, lo(gv_snd_dma_bcr), v0);
    r.ori(a0, a0, dma4_block_words);
    r.sw(a0, 0, v0);
    r.lui(v0, hi(gv_snd_dma_chcr));
    r.lw(v0, lo(gv_snd_dma_chcr), v0);
    r.sll(v1, v1, 16);
    r.sw(s5, 0, v0);                                     // starts the DMA
    r.sra(v0, v1, 16);
    r.lw(ra, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// A refused request's end (-1), at R, and the end after the start (1) with the critical
// section left, from S: blocks S, S+8 (the exit call) and S+0x10 (the return).
#define SND_REQUEST_REFUSE(R, RET)                        \
  BLOCK(R, 3)                                             \
    r.addiu(v0, zero, -1);                                \
    J(RET, r.sw(v0, 20, sp))
#define SND_REQUEST_END(S)                                \
  BLOCK(S, 2)                                             \
    r.addiu(v0, zero, 1);                                 \
    r.sw(v0, 20, sp);                                     \
  BLOCK(S + 8, 2)                                         \
    JAL(rg_exit_critical, r.nop());                       \
  BLOCK(S + 0x10, 4)                                      \
    r.lw(ra, 16, sp);                                     \
    r.lh(v0, 20, sp);                                     \
    JR(ra, r.addiu(sp, sp, 24))

// A request's limits from A: the sound-RAM address (register SPU), the count and their
// sum each above 0x80000 go to REFUSE; blocks A, A+0x18 and A+0x24, whose delay slot
// (DELAY) is the caller's.
#define SND_REQUEST_LIMITS(A, SPU, REFUSE, DELAY)         \
  BLOCK(A, 6)                                             \
    r.addiu(sp, sp, -24);                                 \
    r.lui(v0, ram_limit >> 16);                           \
    r.ori(v0, v0, ram_limit & 0xFFFF);                    \
    r.sltu(v1, SPU, v0);                                  \
    BEQ(v1, zero, REFUSE, r.sw(ra, 16, sp));              \
  BLOCK(A + 0x18, 3)                                      \
    r.sltu(v1, a2, v0);                                   \
    BEQ(v1, zero, REFUSE, r.addu(v1, SPU, a2));           \
  BLOCK(A + 0x24, 3)                                      \
    r.sltu(v1, v1, v0);                 /* within sound RAM */ \
    BEQ(v1, zero, REFUSE, DELAY)

// The arguments kept, the critical section entered and the busy test, from H (the block of
// the enter call, then H+0xC; DELAY the branch's delay slot), idle on to START; busy on to
// the queue step at H+0x20 (SND_QUEUE_RAISE, its full path at H+0x3C).
#define SND_REQUEST_HOLD(H, START, DELAY, FILL, EXIT)     \
  BLOCK(H, 3)                                             \
    r.sw(a1, 28, sp);                                     \
    JAL(rg_enter_critical, r.sw(a2, 32, sp));             \
  BLOCK(H + 0xC, 5)                                       \
    r.lui(v0, hi(st));                                    \
    r.lhu(v0, lo(st + busy), v0);                         \
    r.lui(a0, hi(st));                                    \
    BEQ(v0, zero, START, DELAY);                          \
  BLOCK(H + 0x20, 7)                    /* busy: into the queue */ \
    SND_QUEUE_RAISE(H + 0x3C, FILL, EXIT)

// Upload request: a0 = main-RAM source (word-aligned), a1 = sound-RAM byte address, a2 =
// byte count; v0 = 1 started, 0 queued, -1 refused (address or count above 0x80000, their
// sum above 0x80000, a source not word-aligned, or a full queue). 24-byte frame, ra at
// sp+16, the result at sp+20.
PSX_ROUTINE(80127320)
  SND_REQUEST_LIMITS(0x80127320, a1, 0x801273DC, r.andi(v1, a0, 3));
  BLOCK(0x80127350, 2)
    BNE(v1, zero, 0x801273DC, r.sw(a0, 24, sp));         // source not word-aligned
  SND_REQUEST_HOLD(0x80127358, 0x801273E8, r.nop(), 0x801273A4, 0x80127404);
  BLOCK(0x801273A4, 14)
    SND_QUEUE_ENTRY();
    r.lw(a1, 24, sp);
    r.lw(a2, 32, sp);
    r.lw(a3, 28, sp);
    r.sw(a1, snd_xfer_rec::ram_addr, v0);
    r.sw(a2, snd_xfer_rec::size, v0);
    r.sw(a3, snd_xfer_rec::spu_addr, v0);
    J(0x80127404, r.sw(zero, 20, sp));
  SND_REQUEST_REFUSE(0x801273DC, 0x8012740C);
  BLOCK(0x801273E8, 5)                                   // idle: start it
    r.lw(a1, 24, sp);
    r.lw(a2, 32, sp);
    r.lw(a3, 28, sp);
    JAL(rg_snd_xfer_step, r.move(a0, zero));
  SND_REQUEST_END(0x801273FC);
PSX_END

// Download request: a0 = sound-RAM byte address, a1 = main-RAM destination, a2 = byte
// count; v0 = 1 started, 0 queued (size with bit 31), -1 refused (address or count above
// 0x80000, their sum above 0x80000, or a full queue). Frame as the upload's.
PSX_ROUTINE(8012741C)
  SND_REQUEST_LIMITS(0x8012741C, a0, 0x801274D4, r.sw(a0, 24, sp));
  SND_REQUEST_HOLD(0x8012744C, 0x801274E0, r.lui(a3, snd_xfer_rec::download >> 16), 0x80127498, 0x801274FC);
  BLOCK(0x80127498, 15)
    SND_QUEUE_ENTRY();
    r.lw(a1, 28, sp);
    r.lw(a2, 32, sp);
    r.or_(a2, a2, a3);                                   // bit 31: a download
    r.lw(a3, 24, sp);
    r.sw(a1, snd_xfer_rec::ram_addr, v0);
    r.sw(a2, snd_xfer_rec::size, v0);
    r.sw(a3, snd_xfer_rec::spu_addr, v0);
    J(0x801274FC, r.sw(zero, 20, sp));
  SND_REQUEST_REFUSE(0x801274D4, 0x80127504);
  BLOCK(0x801274E0, 5)                                   // idle: start it
    r.lw(a1, 28, sp);
    r.lw(a2, 32, sp);
    r.lw(a3, 24, sp);
    JAL(rg_snd_xfer_step, r.addiu(a0, zero, 1));
  SND_REQUEST_END(0x801274F4);
PSX_END

// Busy query: v0 = gv_snd_state.xfer_busy as a signed halfword. Leaf.
PSX_ROUTINE(80127514)
  BLOCK(0x80127514, 3)
    r.lui(v0, hi(st));
    JR(ra, r.lh(v0, lo(st + busy), v0));
PSX_END

// Installs the completion handler of DMA channel 4: a0 = handler; v0 = the one before, as
// the service's channel setter 0x80120A94 answers. 24-byte frame, ra at sp+16.
PSX_ROUTINE(801261B8)
  BLOCK(0x801261B8, 5)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.move(a1, a0);
    JAL(rg_set_dma_front, r.addiu(a0, zero, dma_channel_sound));
  BLOCK(0x801261CC, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
