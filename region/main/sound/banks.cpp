// The sound driver's bank registry (gv_snd_banks, slots 0..126): the registration
// (0x8012754C), the transfer-busy query (0x801276F4), the release (0x80127718) with its two
// failure exits (0x801277EC, 0x801277F4), and the setter of the routine the transfer engine
// runs when its queue runs empty (0x80127524, continuing at 0x80127538).
//
// Registration, a0 = sample data (main RAM), a1 = the bank's snd_bank_hdr, a2 = sound-RAM
// byte address: refused (-1, nothing written) for misaligned data or header, an address
// above 0x80000 or not a multiple of 16, a wrong magic word, samples that would run past
// the end of sound RAM (address + snd_bank_hdr.sample_size > 0x80000), or no free slot.
// Then, inside one critical section, so that the DMA channel 4 completion can come neither
// between the busy test and the queue entry nor while the entry is half written: with a
// transfer running the upload is queued (a full queue: the count put back, -1, no slot
// taken); with the engine idle it starts at once through the transfer step 0x80126D14, or,
// with no sample data, the engine stays idle (xfer_busy := 0). Last the free slot found
// first gets in_use = 1, the header and the address >> 3; v0 = its id. 32-byte frame: s0 at
// sp+16 (the slot id, -1 after a refused queue entry), s1 at sp+20 (the sample size), ra at
// sp+24; a0..a2 kept in the caller's argument slots sp+32..sp+40.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "guest/region/sound_files.h"
#include "guest/region/system.h"
#include "region/main/sound/xfer_queue.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t st = gv_snd_state;
constexpr uint32_t q = gv_snd_xfer_queue;
constexpr int16_t busy = snd_state_rec::xfer_busy;
constexpr int16_t count = snd_state_rec::xfer_count;
constexpr int16_t arg_samples = 32, arg_hdr = 36, arg_spu = 40;   // the caller's argument slots
constexpr uint32_t reg_refuse = 0x801276BC, reg_return = 0x801276C0;
constexpr uint32_t reg_leave = 0x80127668;   // the critical section left
constexpr uint32_t reg_idle = 0x801276AC, reg_start = 0x80127654;
static_assert(hi(st) == hi(st + count) && hi(gv_snd_banks) == hi(gv_snd_banks + snd_bank_slot_rec::spu_addr8));
static_assert(hi(q) == hi(q + snd_xfer_rec::spu_addr));
}  // namespace

// ---- registration ----
PSX_ROUTINE(8012754C)
  BLOCK(0x8012754C, 10)
    r.addiu(sp, sp, -32);
    r.save(16, s0, s1, ra);
    r.sw(a0, arg_samples, sp);
    r.sw(a1, arg_hdr, sp);
    r.sw(a2, arg_spu, sp);
    r.andi(v0, a0, 3);
    BNE(v0, zero, reg_refuse, r.andi(v0, a1, 3));
  BLOCK(0x80127574, 2)
    BNE(v0, zero, reg_refuse, r.lui(v1, snd_ram_size >> 16));
  BLOCK(0x8012757C, 3)
    r.sltu(v0, v1, a2);                               // above 0x80000
    BNE(v0, zero, reg_refuse, r.andi(v0, a2, 15));
  BLOCK(0x80127588, 2)
    BNE(v0, zero, reg_refuse, r.nop());
  BLOCK(0x80127590, 6)
    r.lw(v0, snd_bank_hdr::magic, a1);
    r.lw(s1, snd_bank_hdr::sample_size, a1);
    r.lui(a0, snd_bank_magic >> 16);
    r.ori(a0, a0, snd_bank_magic & 0xFFFF);
    BNE(v0, a0, reg_refuse, r.subu(v1, v1, a2));      // v1: room left behind the address
  BLOCK(0x801275A8, 3)
    r.sltu(v0, v1, s1);                               // the samples would run past the end
    BNE(v0, zero, reg_refuse, r.move(s0, zero));
  BLOCK(0x801275B4, 2)                                // the first free slot
    r.lui(a3, hi(gv_snd_banks));
    r.addiu(a3, a3, lo(gv_snd_banks));
  BLOCK(0x801275BC, 4)
    r.lw(v0, snd_bank_slot_rec::in_use, a3);
    r.nop();
    BEQ(v0, zero, 0x801275E4, r.nop());
  BLOCK(0x801275CC, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, snd_bank_ids);
    BNE(v0, zero, 0x801275BC, r.addiu(a3, a3, snd_bank_slot_rec::size));
  BLOCK(0x801275DC, 2)                                // none: refused before any upload
    J(reg_refuse, r.nop());
  BLOCK(0x801275E4, 2)
    JAL(rg_enter_critical, r.nop());
  BLOCK(0x801275EC, 5)
    r.lui(a0, hi(st));
    r.lhu(v0, lo(st + busy), a0);
    r.nop();
    BEQ(v0, zero, reg_idle, r.nop());
  BLOCK(0x80127600, 7)                                // a transfer runs: into the queue
    SND_QUEUE_COUNT_UP(0x80127628);
  BLOCK(0x8012761C, 3)                                // full: the old count, no slot
    r.sb(v1, lo(st + count), a0);
    J(reg_leave, r.addiu(s0, zero, -1));
  BLOCK(0x80127628, 11)                               // entry count - 1
    r.sll(v0, v1, 1);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 2);
    r.lui(v1, hi(q));
    r.addu(v0, v0, v1);
    r.lw(a1, arg_samples, sp);
    r.lw(a3, arg_spu, sp);
    r.sw(a1, lo(q + snd_xfer_rec::ram_addr), v0);
    r.sw(s1, lo(q + snd_xfer_rec::size), v0);
    J(reg_leave, r.sw(a3, lo(q + snd_xfer_rec::spu_addr), v0));
  BLOCK(0x80127654, 5)                                // idle: the upload starts
    r.lw(a1, arg_samples, sp);
    r.lw(a3, arg_spu, sp);
    r.move(a2, s1);
    JAL(rg_snd_xfer_step, r.move(a0, zero));
  BLOCK(0x80127668, 2)
    JAL(rg_exit_critical, r.nop());
  BLOCK(0x80127670, 2)
    BLTZ(s0, reg_refuse, r.sll(v0, s0, 1));
  BLOCK(0x80127678, 13)                               // the slot
    r.addu(v0, v0, s0);
    r.sll(v0, v0, 2);
    r.lui(v1, hi(gv_snd_banks));
    r.addu(v0, v0, v1);
    r.addiu(v1, zero, 1);
    r.sw(v1, lo(gv_snd_banks + snd_bank_slot_rec::in_use), v0);
    r.lw(v1, arg_hdr, sp);
    r.lw(a2, arg_spu, sp);
    r.sw(v1, lo(gv_snd_banks + snd_bank_slot_rec::hdr), v0);
    r.srl(a2, a2, 3);
    r.sw(a2, lo(gv_snd_banks + snd_bank_slot_rec::spu_addr8), v0);
    J(reg_return, r.move(v0, s0));
  BLOCK(0x801276AC, 2)                                // idle
    BNE(s1, zero, reg_start, r.nop());
  BLOCK(0x801276B4, 2)                                // no sample data: nothing to move
    J(reg_leave, r.sh(zero, lo(st + busy), a0));
  BLOCK(0x801276BC, 1)
    r.addiu(v0, zero, -1);
  BLOCK(0x801276C0, 5)
    r.restore(16, s0, s1);
    r.lw(ra, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- transfer-busy query: v0 = gv_snd_state.xfer_busy sign-extended (through 0x80127514).
// 24-byte frame, ra at sp+16. ----
PSX_ROUTINE(801276F4)
  BLOCK(0x801276F4, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(rg_snd_xfer_busy, r.nop());
  BLOCK(0x80127704, 5)
    r.lw(ra, 16, sp);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- release, a0 = bank id (low 16 bits, signed): v0 = 0 with the slot's three words
// cleared; a bad id or a free slot leaves at 0x801277F4, a bank that a sounding voice
// (state 1) still uses at 0x801277EC, each answering -1 with the slot as it was. Leaf. ----
PSX_ROUTINE(80127718)
  BLOCK(0x80127718, 5)
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.andi(v0, a0, 0xFF80);                           // outside 0..127
    BNE(v0, zero, rg_snd_release_refused, r.sll(v0, a0, 1));
  BLOCK(0x8012772C, 9)
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 2);
    r.lui(a1, hi(gv_snd_banks));
    r.addiu(a1, a1, lo(gv_snd_banks));
    r.addu(a1, v0, a1);
    r.lw(v1, snd_bank_slot_rec::in_use, a1);
    r.addiu(v0, zero, 1);
    BNE(v1, v0, rg_snd_release_refused, r.move(a2, zero));
  BLOCK(0x80127750, 2)                                // a voice of the bank still sounding?
    r.lui(a3, hi(gv_snd_voices));
    r.addiu(a3, a3, lo(gv_snd_voices));
  BLOCK(0x80127758, 4)
    r.lhu(v1, snd_voice_rec::state, a3);
    r.nop();
    BNE(v1, v0, 0x80127778, r.nop());
  BLOCK(0x80127768, 4)
    r.lhu(v1, snd_voice_rec::bank, a3);
    r.nop();
    BEQ(v1, a0, rg_snd_release_in_use, r.nop());
  BLOCK(0x80127778, 4)
    r.addiu(a2, a2, 1);
    r.slti(v1, a2, snd_voice_count);
    BNE(v1, zero, 0x80127758, r.addiu(a3, a3, snd_voice_rec::size));
  BLOCK(0x80127788, 5)                                // free again
    r.sw(zero, snd_bank_slot_rec::in_use, a1);
    r.sw(zero, snd_bank_slot_rec::hdr, a1);
    r.sw(zero, snd_bank_slot_rec::spu_addr8, a1);
    JR(ra, r.move(v0, zero));
PSX_END

// The release's two failure exits, entered by its branches: v0 = -1, back to ra.
PSX_ROUTINE(801277EC)
  BLOCK(0x801277EC, 2)
    JR(ra, r.addiu(v0, zero, -1));
PSX_END

PSX_ROUTINE(801277F4)
  BLOCK(0x801277F4, 2)
    JR(ra, r.addiu(v0, zero, -1));
PSX_END

// ---- the transfer engine's queue-empty routine: a0 = routine, 0 = none. A clear writes 0
// to gv_snd_state.xfer_cb_on (v0 left 0x80170000); a routine goes on at 0x80127538 with v1 =
// gv_snd_state, which stores it in gv_snd_xfer_cb and 1 in the byte at v1 + 52 (v0 = 1). ----
PSX_ROUTINE(80127524)
  BLOCK(0x80127524, 3)
    r.lui(v0, hi(st));
    BNE(a0, zero, rg_snd_xfer_cb_store, r.addiu(v1, v0, lo(st)));
  BLOCK(0x80127530, 2)
    JR(ra, r.sb(zero, lo(st + snd_state_rec::xfer_cb_on), v0));
PSX_END

PSX_ROUTINE(80127538)
  BLOCK(0x80127538, 5)
    r.lui(at, hi(gv_snd_xfer_cb));
    r.sw(a0, lo(gv_snd_xfer_cb), at);
    r.addiu(v0, zero, 1);
    JR(ra, r.sb(v0, snd_state_rec::xfer_cb_on, v1));
PSX_END
