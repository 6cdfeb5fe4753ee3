// Binary interface between a module and the host runtime (ABI version 22).
//
// psx_cpu_ctx is the guest CPU context the host owns and hands to every translated
// routine; psx_host_callbacks is the host's table of 44 slots that overlay_init copies.
// Both layouts are fixed byte for byte; every offset is checked below.
#pragma once

#include <cstddef>
#include <cstdint>

enum : uint32_t { PSX_ABI_VERSION = 22 };

extern "C" {

struct psx_cpu_ctx {
    uint32_t gpr[32];       // r0..r31; r0 is never written by modules
    uint32_t pc;            // entry/resume pc on entry, next guest pc on exit
    uint32_t hi;
    uint32_t lo;
    uint32_t cop0[32];      // only register 12 (status) is used
    uint32_t gte_data[32];
    uint32_t gte_ctrl[32];
    uint8_t reserved0[4];
    uint32_t (*read32)(uint32_t addr);
    void (*write32)(uint32_t addr, uint32_t value);
    uint32_t (*read16)(uint32_t addr);
    void (*write16)(uint32_t addr, uint32_t value);
    uint32_t (*read8)(uint32_t addr);
    void (*write8)(uint32_t addr, uint32_t value);
    uint8_t reserved1[16];
    // The load-overlap state. The module's timing steps (psx_bridge.h) read and update it,
    // and its mfc0 sets a zero credit pending for its register as a load does. Of the
    // host's functions only the load slots 17-19 change these five fields: they carry out
    // the load's own step and leave this load's credit pending (pend_load_reg,
    // pend_load_slack, and slack_reg as they intend it). Every other slot and every memory
    // function leaves them as they are: the module keeps the steps between two host calls
    // in its locals, writes their effect on the fields before each call and takes the
    // fields after it as it left them. Its inline steps read the credit a load slot leaves
    // once, right after the slot: the step after the credit's commit, which commits "nothing
    // pending" with the same word again, writes it from what the module holds.
    // Slots 1 and 2 may deliver an interrupt inside the call: the guest code run there
    // changes the fields with its own loads and steps, and the slot returns with all five
    // as the interrupted code had them (the host keeps them while the interrupt's routines
    // run and puts them back). Between module calls the fields persist: a routine's entry
    // takes them as the code run before it (in any module, or by the host) left them.
    uint8_t load_slack[33];   // load-overlap credit per register; entry 32 = no register
    uint8_t slack_reg;        // credit index every timing step consults
    uint8_t last_load_reg;    // register whose credit the last step committed
    uint8_t pend_load_reg;    // register whose credit the next step commits; 32 = none
    uint32_t pend_load_slack; // credit to commit (low byte used)
};

enum : uint32_t { PSX_NO_LOAD_REG = 32, PSX_COP0_STATUS = 12 };

// Slot signatures. ctx is the context of the running call.
typedef void (*psx_cb_dispatch_call)(psx_cpu_ctx*, uint32_t target, uint32_t ra);
typedef void (*psx_cb_ctx)(psx_cpu_ctx*);
typedef void (*psx_cb_ctx_u32)(psx_cpu_ctx*, uint32_t);
typedef void (*psx_cb_ctx_u32_u32)(psx_cpu_ctx*, uint32_t, uint32_t);
typedef void (*psx_cb_u32)(uint32_t);
typedef void (*psx_cb_void)(void);
typedef uint32_t (*psx_cb_load)(psx_cpu_ctx*, uint32_t addr, uint32_t rt, uint32_t base_mask);
typedef uint32_t (*psx_cb_lwc2_read)(psx_cpu_ctx*, uint32_t addr);
typedef uint32_t (*psx_cb_mult_latency_s)(int64_t rs, int64_t unused);
typedef uint32_t (*psx_cb_mult_latency_u)(uint64_t rs, uint64_t unused);
typedef int (*psx_cb_slice_block)(psx_cpu_ctx*, uint32_t block_pc, uint32_t count, uint32_t flag);
typedef uint32_t (*psx_cb_gte_read)(psx_cpu_ctx*, uint8_t reg);
typedef void (*psx_cb_gte_write)(psx_cpu_ctx*, uint8_t reg, uint32_t value);
typedef void (*psx_cb_precision_store)(uint32_t addr, uint8_t reg);
typedef int (*psx_cb_native_ok)(uint32_t pc);
typedef int32_t (*psx_cb_ws_value)(int32_t value);
typedef int32_t (*psx_cb_ws_margin)(void);
typedef void (*psx_cb_ws_sprite_tag)(uint32_t packet);
typedef int32_t (*psx_cb_ws_pair)(int32_t a, int32_t value);

struct psx_host_callbacks {
    psx_cb_dispatch_call dispatch_call;       // 0
    psx_cb_ctx check_interrupts;              // 1
    psx_cb_ctx_u32 check_interrupts_at;       // 2
    psx_cb_u32 add_cycles;                    // 3
    psx_cb_ctx_u32 gte_execute;               // 4
    psx_cb_ctx_u32 syscall;                   // 5
    psx_cb_ctx_u32_u32 unknown_dispatch;      // 6
    psx_cb_u32 trace_call_entry;              // 7
    psx_cb_void restore_state_escape;         // 8
    uint32_t* call_bail_p;                    // 9  (data)
    uint64_t* bail_first_p;                   // 10 (data)
    uint64_t* bail_resolved_p;                // 11 (data)
    psx_cb_ws_value ws_backdrop_x;            // 12
    psx_cb_ws_margin ws_x_margin;             // 13
    psx_cb_ws_sprite_tag ws_sprite_tag;       // 14
    psx_cb_ws_value ws_backdrop_value;        // 15
    psx_cb_ctx_u32_u32 native_bad_entry;      // 16 (ctx, expected pc, received pc)
    psx_cb_load load32;                       // 17
    psx_cb_load load16;                       // 18
    psx_cb_load load8;                        // 19
    psx_cb_lwc2_read lwc2_read;               // 20
    psx_cb_ctx_u32 icache_fetch;              // 21
    psx_cb_ctx_u32 muldiv_set;                // 22
    psx_cb_ctx muldiv_stall;                  // 23
    psx_cb_mult_latency_s mult_latency_s;     // 24
    psx_cb_mult_latency_u mult_latency_u;     // 25
    psx_cb_ctx gte_stall;                     // 26
    psx_cb_ctx_u32 gte_read;                  // 27
    psx_cb_slice_block slice_block;           // 28
    psx_cb_gte_read gte_read_data;            // 29
    psx_cb_gte_read gte_read_ctrl;            // 30
    psx_cb_gte_write gte_write_data;          // 31
    psx_cb_gte_write gte_write_ctrl;          // 32
    psx_cb_void rfe_mark_escape;              // 33
    psx_cb_ws_value ws_player_x_bound;        // 34
    psx_cb_precision_store gte_precision_store_word; // 35
    psx_cb_ws_value ws_depth_bound;           // 36
    psx_cb_ws_value ws_plane_nx;              // 37
    psx_cb_ws_value ws_xclip_bound;           // 38
    psx_cb_ws_value ws_cull_keep_result;      // 39
    psx_cb_ws_pair ws_aspect_cone_result;     // 40
    psx_cb_ws_value ws_angle_widen;           // 41
    psx_cb_native_ok game_text_native_ok;     // 42
    void* reserved43;                         // 43
};

}  // extern "C"

enum : uint32_t { PSX_HOST_SLOTS = 44 };

// Exported entry points of every module.
typedef uint32_t (*psx_overlay_abi_fn)(void);
typedef void (*psx_overlay_init_fn)(const psx_host_callbacks*);
typedef void (*psx_overlay_flush_cycles_fn)(void);
typedef uint64_t (*psx_overlay_pair_id_fn)(void);
typedef void (*psx_func_fn)(psx_cpu_ctx*);

static_assert(sizeof(void*) == 8, "the module ABI is defined for 8-byte pointers");
static_assert(offsetof(psx_cpu_ctx, gpr) == 0);
static_assert(offsetof(psx_cpu_ctx, pc) == 128);
static_assert(offsetof(psx_cpu_ctx, hi) == 132);
static_assert(offsetof(psx_cpu_ctx, lo) == 136);
static_assert(offsetof(psx_cpu_ctx, cop0) == 140);
static_assert(offsetof(psx_cpu_ctx, cop0) + 4 * PSX_COP0_STATUS == 188);
static_assert(offsetof(psx_cpu_ctx, gte_data) == 268);
static_assert(offsetof(psx_cpu_ctx, gte_ctrl) == 396);
static_assert(offsetof(psx_cpu_ctx, reserved0) == 524);
static_assert(offsetof(psx_cpu_ctx, read32) == 528);
static_assert(offsetof(psx_cpu_ctx, write32) == 536);
static_assert(offsetof(psx_cpu_ctx, read16) == 544);
static_assert(offsetof(psx_cpu_ctx, write16) == 552);
static_assert(offsetof(psx_cpu_ctx, read8) == 560);
static_assert(offsetof(psx_cpu_ctx, write8) == 568);
static_assert(offsetof(psx_cpu_ctx, reserved1) == 576);
static_assert(offsetof(psx_cpu_ctx, load_slack) == 592);
static_assert(offsetof(psx_cpu_ctx, slack_reg) == 625);
static_assert(offsetof(psx_cpu_ctx, last_load_reg) == 626);
static_assert(offsetof(psx_cpu_ctx, pend_load_reg) == 627);
static_assert(offsetof(psx_cpu_ctx, pend_load_slack) == 628);
static_assert(sizeof(psx_cpu_ctx) == 632);

static_assert(sizeof(psx_host_callbacks) == 8 * PSX_HOST_SLOTS);
#define PSX_SLOT_AT(field, n) static_assert(offsetof(psx_host_callbacks, field) == 8 * (n))
PSX_SLOT_AT(dispatch_call, 0);
PSX_SLOT_AT(check_interrupts, 1);
PSX_SLOT_AT(check_interrupts_at, 2);
PSX_SLOT_AT(add_cycles, 3);
PSX_SLOT_AT(gte_execute, 4);
PSX_SLOT_AT(syscall, 5);
PSX_SLOT_AT(unknown_dispatch, 6);
PSX_SLOT_AT(trace_call_entry, 7);
PSX_SLOT_AT(restore_state_escape, 8);
PSX_SLOT_AT(call_bail_p, 9);
PSX_SLOT_AT(bail_first_p, 10);
PSX_SLOT_AT(bail_resolved_p, 11);
PSX_SLOT_AT(ws_backdrop_x, 12);
PSX_SLOT_AT(ws_x_margin, 13);
PSX_SLOT_AT(ws_sprite_tag, 14);
PSX_SLOT_AT(ws_backdrop_value, 15);
PSX_SLOT_AT(native_bad_entry, 16);
PSX_SLOT_AT(load32, 17);
PSX_SLOT_AT(load16, 18);
PSX_SLOT_AT(load8, 19);
PSX_SLOT_AT(lwc2_read, 20);
PSX_SLOT_AT(icache_fetch, 21);
PSX_SLOT_AT(muldiv_set, 22);
PSX_SLOT_AT(muldiv_stall, 23);
PSX_SLOT_AT(mult_latency_s, 24);
PSX_SLOT_AT(mult_latency_u, 25);
PSX_SLOT_AT(gte_stall, 26);
PSX_SLOT_AT(gte_read, 27);
PSX_SLOT_AT(slice_block, 28);
PSX_SLOT_AT(gte_read_data, 29);
PSX_SLOT_AT(gte_read_ctrl, 30);
PSX_SLOT_AT(gte_write_data, 31);
PSX_SLOT_AT(gte_write_ctrl, 32);
PSX_SLOT_AT(rfe_mark_escape, 33);
PSX_SLOT_AT(ws_player_x_bound, 34);
PSX_SLOT_AT(gte_precision_store_word, 35);
PSX_SLOT_AT(ws_depth_bound, 36);
PSX_SLOT_AT(ws_plane_nx, 37);
PSX_SLOT_AT(ws_xclip_bound, 38);
PSX_SLOT_AT(ws_cull_keep_result, 39);
PSX_SLOT_AT(ws_aspect_cone_result, 40);
PSX_SLOT_AT(ws_angle_widen, 41);
PSX_SLOT_AT(game_text_native_ok, 42);
PSX_SLOT_AT(reserved43, 43);
#undef PSX_SLOT_AT
