// Slot panel (guest 0x801391B0): for one frame, the panel of the selected save slot that a
// card-menu question is about: the single-slot panel of its summary (0x80138DC0), the
// banner bar (0x80139570) and the slot's picture as a 64 x 32 textured quad at (248, 80).
// It also keeps fe_shoulder_held current, like the card-menu input step but without the
// fade gate and with sound 4 for a new shoulder press.
//
// The quad is a 40-byte raw-textured four-point polygon (GP0 0x2D) built at
// main_rec.packet_ptr with the packet pointer and the selected slot read afresh for every
// field; the slot's picture descriptor is entry 11 + slot of the table at fe_bar_tex. It is
// linked at the head of entry 0 of the current buffer's ordering table.
// Frame 24 bytes: s0 at sp+16, ra at sp+20.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t pad_held = gv_input + input_rec::held;
constexpr uint32_t pad_edge = gv_input + input_rec::edge;
constexpr uint32_t card_slot = gv_card_status + card_status_rec::slot;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t ot_entry0 = gv_main + main_rec::buf + frame_buf_rec::ot;  // of buffer 0
static_assert(frame_buf_rec::size == 16504);

constexpr uint32_t slot_row_panel = 0x80138DC0;  // (1, slot): the single-slot panel
constexpr uint32_t banner_bar = 0x80139570;      // (x, y): the 272 x 48 banner bar

constexpr int16_t picture_entry = 11;            // descriptor of slot k: fe_bar_tex entry 11 + k
constexpr int16_t tex_clut = lo(fe_bar_tex);
constexpr int16_t tex_u = lo(fe_bar_tex) + 2;
constexpr int16_t tex_v = lo(fe_bar_tex) + 3;
}  // namespace

// One packet field from the packet pointer: value v into byte (sb) or halfword (sh) at +off.
#define PANEL_FIELD(store, v, off)             \
    r.lui(v0, hi(packet_ptr));                 \
    r.lw(v0, lo(packet_ptr), v0);              \
    r.li(v1, v);                               \
    r.store(v1, off, v0);

// A texel byte from the selected slot's descriptor (byte field at lo offset `field`), plus
// `add` when non-zero, into byte +off of the packet.
#define PANEL_TEXEL(field, add, off)           \
    r.lui(v1, hi(packet_ptr));                 \
    r.lw(v1, lo(packet_ptr), v1);              \
    r.lui(v0, hi(card_slot));                  \
    r.lh(v0, lo(card_slot), v0);               \
    r.nop();                                   \
    r.addiu(v0, v0, picture_entry);            \
    r.sll(v0, v0, 2);                          \
    r.lui(at, hi(fe_bar_tex));                 \
    r.addu(at, at, v0);                        \
    r.lbu(v0, field, at);                      \
    r.nop();                                   \
    if (add) r.addiu(v0, v0, add);             \
    r.sb(v0, off, v1);

// The address of entry 0 of the current buffer's ordering table into `dst`:
// 0x800EC3D0 + 16504 * main_rec.buf_index, with a2 holding the base.
#define PANEL_OT_ENTRY(dst)                    \
    r.lui(v0, hi(buf_index));                  \
    r.lw(v0, lo(buf_index), v0);               \
    r.lui(a2, hi(ot_entry0));                  \
    r.sll(dst, v0, 4);                         \
    r.subu(dst, dst, v0);                      \
    r.sll(v0, v0, 11);                         \
    r.addu(dst, dst, v0);                      \
    r.sll(dst, dst, 3);                        \
    r.addiu(a2, a2, lo(ot_entry0));            \
    r.addu(dst, dst, a2);

PSX_ROUTINE(801391B0, 80139220, 80139234, 80139240)
  BLOCK(0x801391B0, 11)                    // shoulder indicator
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.lui(at, hi(fe_shoulder_held));
    r.sh(zero, lo(fe_shoulder_held), at);
    r.lui(v0, hi(pad_held));
    r.lw(a0, lo(pad_held), v0);
    r.nop();
    r.andi(a1, a0, 0x4);
    BEQ(a1, zero, 0x801391EC, r.li(v1, 1));
  BLOCK(0x801391DC, 4)                     // 0x4 held: 1
    r.lui(at, hi(fe_shoulder_held));
    r.sh(v1, lo(fe_shoulder_held), at);
    J(0x80139204, r.lui(v0, hi(pad_edge)));
  BLOCK(0x801391EC, 3)
    r.andi(a1, a0, 0x8);
    BEQ(a1, zero, 0x80139220, r.li(v1, 2));
  BLOCK(0x801391F8, 3)                     // 0x8 held: 2
    r.lui(at, hi(fe_shoulder_held));
    r.sh(v1, lo(fe_shoulder_held), at);
    r.lui(v0, hi(pad_edge));
  BLOCK(0x80139204, 3)
    r.lw(v0, lo(pad_edge), v0);
    r.nop();
    r.and_(v0, v0, a1);
  BLOCK(0x80139210, 2)                     // newly pressed: sound 4
    BEQ(v0, zero, 0x80139220, r.nop());
  BLOCK(0x80139218, 2)
    JAL(res_play_sound, r.li(a0, 4));
  BLOCK(0x80139220, 5)
    r.lui(v0, hi(card_slot));
    r.lh(a1, lo(card_slot), v0);
    r.li(a0, 1);
    JAL(slot_row_panel, r.nop());
  BLOCK(0x80139234, 3)
    r.li(a0, 56);
    JAL(banner_bar, r.li(a1, 72));
  BLOCK(0x80139240, 204)                   // the picture quad
    PANEL_FIELD(sb, 9, 3)                  // length
    PANEL_FIELD(sb, 0x2D, 7)               // command
    r.lui(v1, hi(packet_ptr));             // colour-table word
    r.lw(v1, lo(packet_ptr), v1);
    r.lui(v0, hi(card_slot));
    r.lh(v0, lo(card_slot), v0);
    r.nop();
    r.addiu(v0, v0, picture_entry);
    r.sll(v0, v0, 2);
    r.lui(at, hi(fe_bar_tex));
    r.addu(at, at, v0);
    r.lhu(v0, tex_clut, at);
    r.nop();
    r.sh(v0, 14, v1);
    PANEL_FIELD(sh, 0x87, 22)              // texture page
    PANEL_FIELD(sh, 248, 8)                // vertex 0
    PANEL_FIELD(sh, 80, 10)
    PANEL_FIELD(sh, 312, 16)               // vertex 1
    PANEL_FIELD(sh, 80, 18)
    PANEL_FIELD(sh, 248, 24)               // vertex 2
    PANEL_FIELD(sh, 112, 26)
    PANEL_FIELD(sh, 312, 32)               // vertex 3
    PANEL_FIELD(sh, 112, 34)
    PANEL_TEXEL(tex_u, 0, 12)              // texels (u, v), (u + 63, v), (u, v + 31), (u + 63, v + 31)
    PANEL_TEXEL(tex_v, 0, 13)
    PANEL_TEXEL(tex_u, 63, 20)
    PANEL_TEXEL(tex_v, 0, 21)
    PANEL_TEXEL(tex_u, 0, 28)
    PANEL_TEXEL(tex_v, 31, 29)
    PANEL_TEXEL(tex_u, 63, 36)
    PANEL_TEXEL(tex_v, 31, 37)
    r.lui(t0, 0xFF00);                     // link at the head of entry 0
    r.lui(t1, 0x00FF);
    r.ori(t1, t1, 0xFFFF);
    r.lui(a0, hi(packet_ptr));             // tag := length byte | the entry's old link
    r.lw(a0, lo(packet_ptr), a0);
    PANEL_OT_ENTRY(a1)
    r.lw(v0, 0, a0);
    r.lw(v1, 0, a1);
    r.and_(v0, v0, t0);
    r.and_(v1, v1, t1);
    r.or_(v0, v0, v1);
    r.sw(v0, 0, a0);
    PANEL_OT_ENTRY(s0)                     // entry := its high byte | the packet's address
    r.lui(a0, hi(packet_ptr));
    r.lw(a0, lo(packet_ptr), a0);
    r.lw(v0, 0, s0);
    r.and_(v0, v0, t0);
    r.and_(a0, a0, t1);
    r.or_(v0, v0, a0);
    r.sw(v0, 0, s0);
    r.lui(v1, hi(packet_ptr));             // packet_ptr += 40
    r.lw(v0, lo(packet_ptr), v1);
    r.nop();
    r.addiu(v0, v0, 40);
    r.sw(v0, lo(packet_ptr), v1);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
