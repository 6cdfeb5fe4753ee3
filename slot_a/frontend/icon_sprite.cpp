// Icon sprite (guest 0x8013946C): a0 = icon number, a1 = x, a2 = y. One 20-byte GP0 0x65
// sprite (textured rectangle of free size, opaque, raw texture) at the packet cursor, from
// the 12-byte entry a0 of fe_icon_table: colour-table position (+0 x, +2 y, in pixels),
// size (+4 w, +6 h) and top-left texel (+8 u, +10 v). The packet is linked at the head of
// entry 0 of the current frame buffer's ordering table and the cursor advances by 20. The
// sprite carries no texture page: the draw-mode packet its caller links after it does.
// One block, no calls, no frame; the colour bytes +4..+6 are left as they are.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_menu.h"
#include "guest/frontend/screens.h"
#include "guest/records.h"

using namespace psx;

PSX_ROUTINE(8013946C)
  BLOCK(0x8013946C, 65)
    r.lui(a3, hi(gv_main));
    r.addiu(a3, a3, lo(gv_main));
    r.lw(t0, main_rec::packet_ptr, a3);    // p
    r.nop();
    r.li(v0, 4);
    r.sb(v0, 3, t0);                       // four words follow the tag
    r.li(v0, gp0_sprite_raw);
    r.sb(v0, 7, t0);
    r.sh(a1, 8, t0);
    r.sh(a2, 10, t0);
    r.sll(v0, a0, 1);
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 2);
    r.lui(at, hi(fe_icon_table));
    r.addiu(at, at, lo(fe_icon_table));
    r.addu(t1, v0, at);                    // the icon's entry
    r.lhu(v0, 2, t1);
    r.nop();
    r.lhu(v1, 0, t1);
    r.nop();
    r.sll(v0, v0, 6);                      // colour table: y << 6 | (x >> 4 & 0x3F)
    r.srl(v1, v1, 4);
    r.andi(v1, v1, 0x3F);
    r.or_(v0, v0, v1);
    r.sh(v0, 14, t0);
    r.lhu(v0, 4, t1);
    r.nop();
    r.sh(v0, 16, t0);
    r.lhu(v0, 6, t1);
    r.nop();
    r.sh(v0, 18, t0);
    r.lbu(v0, 8, t1);
    r.nop();
    r.sb(v0, 12, t0);
    r.lbu(v0, 10, t1);
    r.nop();
    r.sb(v0, 13, t0);
    r.lw(v0, main_rec::buf_index, a3);           // entry 0 of the current buffer's table
    r.nop();
    r.sll(v1, v0, 4);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.sll(v0, v0, 14);
    r.addu(v1, v1, v0);                    // 16504 * buf_index
    r.lui(v0, hi(gv_ot_first0));
    r.addiu(v0, v0, lo(gv_ot_first0));
    r.addu(v1, v1, v0);
    r.lui(t2, 0x00FF);
    r.ori(t2, t2, 0xFFFF);
    r.lw(v0, 0, v1);
    r.lw(a0, 0, t0);
    r.and_(v0, v0, t2);
    r.lui(at, 0xFF00);
    r.and_(a0, a0, at);
    r.or_(a0, a0, v0);
    r.sw(a0, 0, t0);                       // the packet takes the entry's link
    r.lw(v0, 0, v1);
    r.and_(a1, t0, t2);
    r.and_(v0, v0, at);
    r.or_(v0, v0, a1);
    r.sw(v0, 0, v1);                       // the entry points at the packet
    r.addiu(t0, t0, fe_icon_packet_size);
    r.sw(t0, main_rec::packet_ptr, a3);
    JR(ra, r.move(v0, zero));
PSX_END
