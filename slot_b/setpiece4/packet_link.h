// Linking a GPU packet at the head of an ordering-table entry, as the mode's packet builders
// do it: the low 24 bits of the packet's tag and of the entry word are exchanged and both
// high bytes kept, so that within the entry the packet linked last is drawn first.
#pragma once

#include "psx_routine.h"

// Packet p, entry word at off(e); the masks held in t9 (0x00FFFFFF) and t2 (0xFF000000);
// a and b temporaries: 10 instructions.
#define LINK_AT_HEAD(p, e, off, a, b) \
    r.lw(v0, off, e);                 \
    r.lw(v1, 0, p);                   \
    r.and_(a, v0, t9);                \
    r.and_(v1, v1, t2);               \
    r.or_(v1, v1, a);                 \
    r.sw(v1, 0, p);                   \
    r.and_(v0, v0, t2);               \
    r.and_(b, p, t9);                 \
    r.or_(v0, v0, b);                 \
    r.sw(v0, off, e)

// The same for packet p and entry word at 0(e) with the masks built in place in v1 and a0 the
// temporary: 17 instructions.
#define LINK_AT_HEAD_MASKS(p, e)      \
    r.lw(v0, 0, p);                   \
    r.lui(v1, 0xFF00);                \
    r.and_(v0, v0, v1);               \
    r.lw(a0, 0, e);                   \
    r.lui(v1, 0x00FF);                \
    r.ori(v1, v1, 0xFFFF);            \
    r.and_(a0, a0, v1);               \
    r.or_(v0, v0, a0);                \
    r.sw(v0, 0, p);                   \
    r.lw(v0, 0, e);                   \
    r.lui(v1, 0xFF00);                \
    r.and_(v0, v0, v1);               \
    r.lui(v1, 0x00FF);                \
    r.ori(v1, v1, 0xFFFF);            \
    r.and_(a0, p, v1);                \
    r.or_(v0, v0, a0);                \
    r.sw(v0, 0, e)
