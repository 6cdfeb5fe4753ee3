// The set-piece mode's set-up (guest 0x8013D1AC), which the resident program enters once
// through a routine pointer when the mode starts, the five initialisers it calls and the
// wake routine (0x8013FC74) the mode's scene task calls to end the idle state.
//
// The set-up clears gv_mode_done, binds pack entry i to entity i for i = 0..7
// (func_8013D10C), places every entity at (0, -0x3600, 0x12B8) with angles (0, 0, -4096)
// and work word +0x74 cleared; an entity whose pack entry has the u16 0xD4 at +0 enters
// collision list 5 with itself as owner and only then gets class words 0 / 0xC000, radius
// 560 and height 900. The mode block starts idle with six hits to go and its counters and
// timers cleared; the other fields keep what they hold. Then the panel, projectile, chain,
// particle and ring-effect tables are emptied.
//
// Frame: 56 bytes, s0..s7 at sp+16..sp+44, fp at sp+48, ra at sp+52. Across the calls s2 is
// the entity index, s1 the entity, s0 entity + 0x46, s3 the pack entry; s4 = 900,
// s5 = 560, s6 = -0x4000 (its low half the class word 0xC000), s7 = 0xD4, fp = -4096.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece4/records.h"
#include "shared/table_clear.h"

using namespace psx;

namespace {
// Routines of the module the set-up calls.
constexpr uint32_t bind_pack_entry = 0x8013D10C;   // a0 = entry, a1 = record, a2 = its word to fill
constexpr uint32_t empty_panel = 0x8013F4F0;
constexpr uint32_t stop_projectiles = 0x8013E8C0;
constexpr uint32_t empty_chains = 0x8013DE14;
constexpr uint32_t empty_particles = 0x8013E4D8;
constexpr uint32_t stop_effect = 0x8013D804;

constexpr uint32_t body_list = 5;
constexpr uint32_t body_kind = 0xD4;              // pack-entry kind that gives an entity a body
constexpr int32_t entity_y = -0x3600, entity_z = 0x12B8, entity_angle_z = -4096;
constexpr uint32_t entity_radius = 560, entity_height = 900;
constexpr int32_t class_b_word = -0x4000;         // stored as the halfword 0xC000
constexpr uint32_t start_hits = 6;
constexpr uint32_t main_hi_base = gv_main + 0x8000;   // 0x800F4350: main_rec's upper fields from here
constexpr int16_t res_pack_off = static_cast<int16_t>(main_rec::res_pack - 0x8000);

// Entity body fields from s0 = entity + 0x46.
constexpr int16_t from_height(uint32_t field) { return static_cast<int16_t>(field - sp4_entity_rec::height); }

constexpr uint32_t wake_launch_wait = 30;
}  // namespace

PSX_ROUTINE(8013D1AC, 8013D230, 8013D270, 8013D2D4, 8013D2DC, 8013D2E4, 8013D2EC, 8013D2F4)
  BLOCK(0x8013D1AC, 29)
    r.addiu(sp, sp, -56);
    r.lui(v0, hi(gv_mode_done));
    r.sh(zero, lo(gv_mode_done), v0);
    r.sw(s2, 24, sp);
    r.move(s2, zero);
    r.lui(v0, static_cast<uint16_t>(main_hi_base >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(main_hi_base));
    r.lw(v0, res_pack_off, v0);                       // the pack
    r.sw(s3, 28, sp);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(sp4_entities));
    r.addiu(s1, s1, lo(sp4_entities));
    r.sw(s0, 16, sp);
    r.addiu(s0, s1, sp4_entity_rec::height);
    r.sw(s7, 44, sp);
    r.li(s7, body_kind);
    r.sw(s6, 40, sp);
    r.li(s6, static_cast<uint32_t>(class_b_word));
    r.sw(s5, 36, sp);
    r.li(s5, entity_radius);
    r.sw(s4, 32, sp);
    r.li(s4, entity_height);
    r.sw(fp, 48, sp);
    r.li(fp, static_cast<uint32_t>(entity_angle_z));
    r.sw(ra, 52, sp);
    r.lw(v1, res_pack_table_off, v0);
    r.nop();
    r.addu(s3, v0, v1);                               // s3 = pack entry 0
    r.nop();
  BLOCK(0x8013D220, 4)                                // loop head: bind pack entry i
    r.move(a0, s2);
    r.move(a1, s1);
    JAL(bind_pack_entry, r.addiu(a2, s1, sp4_entity_rec::pack_data));
  BLOCK(0x8013D230, 13)
    r.li(v0, static_cast<uint32_t>(entity_y));
    r.sw(v0, sp4_entity_rec::pos_y, s1);
    r.sw(zero, sp4_entity_rec::work_74, s1);
    r.sw(zero, sp4_entity_rec::pos_x, s1);
    r.li(v0, entity_z);
    r.sw(v0, sp4_entity_rec::pos_z, s1);
    r.sh(zero, sp4_entity_rec::angles + 0, s1);
    r.sh(zero, sp4_entity_rec::angles + 2, s1);
    r.sh(fp, sp4_entity_rec::angles + 4, s1);
    r.lhu(v0, stage_pack_entry::kind, s3);
    r.nop();
    BNE(v0, s7, 0x8013D280, r.li(a0, body_list));     // no body for any other kind
  BLOCK(0x8013D264, 3)
    r.addiu(a1, s1, sp4_entity_rec::body);
    JAL(res_link_body, r.move(a2, s1));
  BLOCK(0x8013D270, 4)                                // the body's class and size, after the link
    r.sh(zero, from_height(sp4_entity_rec::hit_class), s0);
    r.sh(s6, from_height(sp4_entity_rec::hit_class_b), s0);
    r.sh(s5, from_height(sp4_entity_rec::radius), s0);
    r.sh(s4, 0, s0);
  BLOCK(0x8013D280, 6)
    r.addiu(s2, s2, 1);
    r.addiu(s3, s3, stage_pack_entry::size);
    r.addiu(s0, s0, sp4_entity_rec::size);
    r.slti(v0, s2, sp4_entity_count);
    BNE(v0, zero, 0x8013D220, r.addiu(s1, s1, sp4_entity_rec::size));
  BLOCK(0x8013D298, 15)                               // the mode block's start state
    r.lui(v1, hi(sp4_mode));
    r.addiu(v1, v1, lo(sp4_mode));
    r.li(v0, 1);
    r.sb(v0, sp4_mode_rec::idle, v1);
    r.li(v0, start_hits);
    r.sb(v0, sp4_mode_rec::hits_left, v1);
    r.sw(zero, sp4_mode_rec::frame_count, v1);
    r.sw(zero, sp4_mode_rec::launch_wait, v1);
    r.sw(zero, sp4_mode_rec::hit_timer, v1);
    r.sw(zero, sp4_mode_rec::shake_offset, v1);
    r.sh(zero, sp4_mode_rec::impact, v1);
    r.sh(zero, sp4_mode_rec::push_timer, v1);
    r.sb(zero, sp4_mode_rec::impact_count, v1);
    JAL(empty_panel, r.nop());
  BLOCK(0x8013D2D4, 2)
    JAL(stop_projectiles, r.nop());
  BLOCK(0x8013D2DC, 2)
    JAL(empty_chains, r.nop());
  BLOCK(0x8013D2E4, 2)
    JAL(empty_particles, r.nop());
  BLOCK(0x8013D2EC, 2)
    JAL(stop_effect, r.nop());
  BLOCK(0x8013D2F4, 12)
    r.lw(ra, 52, sp);
    r.lw(fp, 48, sp);
    r.lw(s7, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

// The ring effect stops: its state byte cleared.
PSX_ROUTINE(8013D804)
  BLOCK(0x8013D804, 3)
    r.lui(v0, hi(sp4_effect));
    JR(ra, r.sb(zero, lo(sp4_effect + sp4_effect_rec::state), v0));
PSX_END

// The chains, arc particles (then the ring's next slot) and projectiles emptied: the shared
// table clear over each table.
namespace {
using shared::table_clear;
struct ChainTable {
    static constexpr uint32_t code = 0x8013DE14;
    static constexpr uint32_t table = sp4_chains, count = sp4_chain_count, stride = sp4_chain_rec::size;
    static constexpr int16_t busy = sp4_chain_rec::active;
    static constexpr bool downward = false;
    static constexpr uint32_t also_cleared = 0;
};
struct ParticleTable {
    static constexpr uint32_t code = 0x8013E4D8;
    static constexpr uint32_t table = sp4_particles, count = sp4_particle_count, stride = sp4_particle_rec::size;
    static constexpr int16_t busy = sp4_particle_rec::live;
    static constexpr bool downward = false;
    static constexpr uint32_t also_cleared = sp4_particle_next;
};
struct ProjectileTable {
    static constexpr uint32_t code = 0x8013E8C0;
    static constexpr uint32_t table = sp4_projectiles, count = sp4_projectile_count, stride = sp4_projectile_rec::size;
    static constexpr int16_t busy = sp4_projectile_rec::active;
    static constexpr bool downward = false;
    static constexpr uint32_t also_cleared = 0;
};
}  // namespace

PSX_ROUTINE_USING(8013DE14, table_clear<ChainTable>)
PSX_ROUTINE_USING(8013E4D8, table_clear<ParticleTable>)
PSX_ROUTINE_USING(8013E8C0, table_clear<ProjectileTable>)

// The typing panel emptied: its 18 row lengths, and on every pass its row and pause words.
PSX_ROUTINE(8013F4F0)
  BLOCK(0x8013F4F0, 3)
    r.lui(a0, hi(sp4_panel));
    r.addiu(a0, a0, lo(sp4_panel));
    r.move(v1, zero);
  BLOCK(0x8013F4FC, 7)
    r.addu(v0, v1, a0);
    r.sb(zero, sp4_panel_rec::row_len, v0);
    r.sw(zero, sp4_panel_rec::row, a0);
    r.addiu(v1, v1, 1);
    r.slti(v0, v1, sp4_panel_rec::rows);
    BNE(v0, zero, 0x8013F4FC, r.sw(zero, sp4_panel_rec::pause, a0));
  BLOCK(0x8013F518, 2)
    JR(ra, r.nop());
PSX_END

// The wake: the mode leaves its idle state with a 30-frame launch hold.
PSX_ROUTINE(8013FC74)
  BLOCK(0x8013FC74, 6)
    r.lui(v1, hi(sp4_mode));
    r.addiu(v1, v1, lo(sp4_mode));
    r.li(v0, wake_launch_wait);
    r.sb(zero, sp4_mode_rec::idle, v1);
    JR(ra, r.sw(v0, sp4_mode_rec::launch_wait, v1));
PSX_END
