// The signed argument words of the resident routines, checked at every call of a stand-in
// at one of them, whoever registered it: the shared stand-ins or a test's own.
#include "host/resident/signed_args.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "guest/resident.h"
#include "host/core/host.h"

namespace psxhost {

namespace {

// Bit i for argument i (a0-a3, then the stack words from sp+16).
constexpr uint16_t arg_bits(std::initializer_list<unsigned> args) {
    uint16_t bits = 0;
    for (unsigned i : args) bits = static_cast<uint16_t>(bits | (1u << i));
    return bits;
}

// A resident routine and the argument words it takes as signed halfwords (s16) or signed
// bytes (s8). The caller hands each one sign-extended from bit 15 (bit 7), as the guest's
// lh / lb or its sll-sra pair leaves it.
struct SignedRoutine {
    uint32_t routine;
    const char* name;
    uint16_t s16;
    uint16_t s8;
};

constexpr SignedRoutine s16(uint32_t routine, const char* name, std::initializer_list<unsigned> args) {
    return {routine, name, arg_bits(args), 0};
}
constexpr SignedRoutine s8(uint32_t routine, const char* name, std::initializer_list<unsigned> args) {
    return {routine, name, 0, arg_bits(args)};
}

const SignedRoutine kSignedRoutines[] = {
    s16(res_actor_add_sphere, "res_actor_add_sphere", {1, 2, 3, 4, 5, 6}),          // radius, x, y, z, class words
    s16(res_actor_add_sphere_alt, "res_actor_add_sphere_alt", {1, 2, 3, 4, 5, 6}),
    s16(res_actor_begin_frame, "res_actor_begin_frame", {1}),
    s16(res_patrol_actor_home, "res_patrol_actor_home", {1, 2, 3, 4}),             // home x, z, radius, speed
    s16(res_start_script, "res_start_script", {0}),
    s16(res_turn_actor_toward, "res_turn_actor_toward", {1, 2, 4}),
    s16(res_move_actor_toward, "res_move_actor_toward", {1, 2, 3, 4}),             // point x, y, z, speed
    s16(res_steer_actor_to_point, "res_steer_actor_to_point", {1, 2}),
    s16(res_get_actor_floor, "res_get_actor_floor", {1, 2, 3}),
    s16(res_get_floor_height, "res_get_floor_height", {0, 1, 2}),                  // point x, y, z
    s16(res_get_model_point, "res_get_model_point", {1, 2}),
    s16(res_spawn_actor_burst, "res_spawn_actor_burst", {1, 2, 3}),
    s16(res_spawn_actor_burst_b, "res_spawn_actor_burst_b", {1, 2, 3}),
    s16(res_spawn_actor_effect, "res_spawn_actor_effect", {2, 4}),                 // the two push halves
    s16(res_mark_point, "res_mark_point", {0, 1, 2}),
    s16(res_spawn_effect_xyz, "res_spawn_effect_xyz", {0, 1, 2}),
    s16(res_set_actor_speed, "res_set_actor_speed", {1}),
    s16(res_apply_actor_speed, "res_apply_actor_speed", {1}),
    s16(res_start_actor_speed, "res_start_actor_speed", {1}),
    s16(res_init_actor_range, "res_init_actor_range", {1}),
    s16(res_note_player_shift, "res_note_player_shift", {1}),
    s16(res_task_update_entry, "res_task_update_entry", {1}),
    s16(res_model_at_point, "res_model_at_point", {1}),
    s16(res_set_instance_state, "res_set_instance_state", {1}),
    s16(res_draw_shadow, "res_draw_shadow", {1, 2}),
    s16(res_offset_view, "res_offset_view", {2}),
    s16(res_task_calc_vector, "res_task_calc_vector", {2}),
    s16(res_task_test_point, "res_task_test_point", {0}),
    s16(res_task_test_player_on, "res_task_test_player_on", {0}),
    s16(res_test_player_near, "res_test_player_near", {0, 1}),                     // ground point x, z
    s16(res_test_player_near_point, "res_test_player_near_point", {1, 3}),         // x, z
    s16(res_adjust_sound, "res_adjust_sound", {1}),
    s16(res_set_sound_params, "res_set_sound_params", {0}),
    s16(res_text_at, "res_text_at", {0, 1}),
    s8(res_stop_loop_sound, "res_stop_loop_sound", {0}),
    s8(res_spawn_object, "res_spawn_object", {2}),
    s8(res_link_actor_point, "res_link_actor_point", {2}),
};

// Calls that hand an argument word whole on purpose: at this return address of this module,
// the routine's argument is not checked.
struct SignedArgExemption {
    uint32_t routine;
    uint16_t args;        // bit i: argument i
    const char* module;   // the module's file name without ".so"
    uint32_t ra;          // the call's return address, in a routine of the module
};

const SignedArgExemption kSignedArgExemptions[] = {
    // area08's copy of the shadow routine hands the floor height as the whole word
    // res_get_floor_height returned, where the other areas' copies take its low half signed.
    {res_draw_shadow, arg_bits({1}), "area08", 0x8013F2D4},
    // The pop-up turret's hit test hands the player test its position x and z words whole
    // (area02's turret, and area12's copy of it).
    {res_test_player_near, arg_bits({0, 1}), "area02", 0x801401C0},
    {res_test_player_near, arg_bits({0, 1}), "area12", 0x8013E898},
    // area02's pursuer senses the player about its position words x and z, whole.
    {res_test_player_near, arg_bits({0, 1}), "area02", 0x801417CC},
    // area03's drop-in actor, suspended and hit, tests the player about its position words.
    {res_test_player_near, arg_bits({0, 1}), "area03", 0x8013F908},
    {res_test_player_near, arg_bits({0, 1}), "area03", 0x8013F9A8},
    // area04's falling weight waits for the player about its position words.
    {res_test_player_near, arg_bits({0, 1}), "area04", 0x8014005C},
    // area04's gate keeps the player about its body's s32 position words.
    {res_test_player_near, arg_bits({0, 1}), "area04", 0x8013D9F4},
    // area05's spinning object tests the player about its position words.
    {res_test_player_near, arg_bits({0, 1}), "area05", 0x8013D5D8},
    // The proximity sound cue tests the player about the actor's position words (area05's, and
    // the copies in area09, area17 and area20).
    {res_test_player_near, arg_bits({0, 1}), "area05", 0x801413D4},
    {res_test_player_near, arg_bits({0, 1}), "area09", 0x8013FC6C},
    {res_test_player_near, arg_bits({0, 1}), "area17", 0x8013EA14},
    {res_test_player_near, arg_bits({0, 1}), "area20", 0x8013DAC8},
    // The splitting actor's sound cue tests the player about its position words (area11's,
    // and area13's copy).
    {res_test_player_near, arg_bits({0, 1}), "area11", 0x8013FE40},
    {res_test_player_near, arg_bits({0, 1}), "area13", 0x8013D438},
    // area06's zone guard, in its flash step, listens for the player about its position words.
    {res_test_player_near, arg_bits({0, 1}), "area06", 0x8013F848},
    // area14's chaser and its leaping stomper (a level player farther away makes it leap)
    // test the player about their position words.
    {res_test_player_near, arg_bits({0, 1}), "area14", 0x8013D794},
    {res_test_player_near, arg_bits({0, 1}), "area14", 0x8013F88C},
    // area16's main actor senses the player about its position words, waiting and at the
    // start of every leg.
    {res_test_player_near, arg_bits({0, 1}), "area16", 0x8013EE5C},
    {res_test_player_near, arg_bits({0, 1}), "area16", 0x8013E8C0},
    // The point tests below hand the actor's three s32 position words whole.
    {res_test_player_near_point, arg_bits({1, 3}), "area01", 0x8013E850},   // area01's main actor, its moving step
    {res_test_player_near_point, arg_bits({1, 3}), "area04", 0x8013D440},   // area04's moving platform
    {res_test_player_near_point, arg_bits({1, 3}), "area10", 0x8013FCB4},   // area10's stationary shooter
    {res_test_player_near_point, arg_bits({1, 3}), "area11", 0x8013E9C8},   // area11's large actor, both tests
    {res_test_player_near_point, arg_bits({1, 3}), "area11", 0x8013E9F8},
    {res_test_player_near_point, arg_bits({1, 3}), "area11", 0x8013EC38},   // area11's large actor, the heavy blow
    {res_test_player_near_point, arg_bits({1, 3}), "area13", 0x8013E9C0},   // area13's column base, watching
    {res_test_player_near_point, arg_bits({1, 3}), "area07", 0x8013FE40},   // area07's guardian, in view: the charge
    {res_test_player_near_point, arg_bits({1, 3}), "area14", 0x8013D808},   // area14's chaser, the chase start
    {res_test_player_near_point, arg_bits({1, 3}), "area17", 0x8013DC20},   // area17's ambush actor, the attack test
    // The floor tests below hand res_get_floor_height a point of three s32 words whole: the
    // motion model's draw the model record's position (area02 and its copies in area05 and
    // area06), the orbiting sphere its shadow point (area03, area08), the large actors' shadow
    // routine its body slot's point (area04), area14's satellite its position.
    {res_get_floor_height, arg_bits({0, 1, 2}), "area02", 0x80143F68},
    {res_get_floor_height, arg_bits({0, 1, 2}), "area05", 0x801423DC},
    {res_get_floor_height, arg_bits({0, 1, 2}), "area06", 0x8014166C},
    {res_get_floor_height, arg_bits({0, 1, 2}), "area03", 0x8013E640},
    {res_get_floor_height, arg_bits({0, 1, 2}), "area08", 0x8013F2BC},
    {res_get_floor_height, arg_bits({0, 1, 2}), "area04", 0x8013ECC8},
    {res_get_floor_height, arg_bits({0, 1, 2}), "area14", 0x8013DB04},
    // area09's roam hands gv_roam_radius whole, in the roaming step and in both patrols of the
    // five-state kind's update.
    {res_patrol_actor_home, arg_bits({3}), "area09", 0x8013E2C8},
    {res_patrol_actor_home, arg_bits({3}), "area09", 0x8013E5B8},
    {res_patrol_actor_home, arg_bits({3}), "area09", 0x8013E658},
    // The drip points' set-up asks for the floor from the entry's y + 512, and from y + 4096
    // when the floor lies above the point, as whole words (area06's, and the copies in
    // area10, area11 and area18).
    {res_get_floor_height, arg_bits({1}), "area06", 0x801400A8},
    {res_get_floor_height, arg_bits({1}), "area06", 0x801400D4},
    {res_get_floor_height, arg_bits({1}), "area10", 0x8013D0E0},
    {res_get_floor_height, arg_bits({1}), "area10", 0x8013D10C},
    {res_get_floor_height, arg_bits({1}), "area11", 0x8013D0E0},
    {res_get_floor_height, arg_bits({1}), "area11", 0x8013D10C},
    {res_get_floor_height, arg_bits({1}), "area18", 0x8013E2C0},
    {res_get_floor_height, arg_bits({1}), "area18", 0x8013E2EC},
};

const SignedRoutine* routine_at(uint32_t pc) {
    const auto it = std::find_if(std::begin(kSignedRoutines), std::end(kSignedRoutines),
                                 [pc](const SignedRoutine& r) { return r.routine == pc; });
    return it == std::end(kSignedRoutines) ? nullptr : it;
}

std::string module_stem(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind(".so");
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool exempt(const Host& h, uint32_t routine, unsigned arg, uint32_t ra) {
    for (const SignedArgExemption& e : kSignedArgExemptions) {
        if (e.routine != routine || ((e.args >> arg) & 1u) == 0 || e.ra != ra) continue;
        const Module* m = h.module_owning(ra);
        if (m != nullptr && module_stem(m->path) == e.module) return true;
    }
    return false;
}

std::string arg_name(unsigned i) { return i < 4 ? "a" + std::to_string(i) : "sp+" + std::to_string(16 + 4 * (i - 4)); }

}  // namespace

void check_signed_args(Host& h, uint32_t pc) {
    const SignedRoutine* r = routine_at(pc);
    if (r == nullptr) return;
    for (unsigned i = 0; i < 16; ++i) {
        const bool half = (r->s16 >> i) & 1u, byte = (r->s8 >> i) & 1u;
        if (!half && !byte) continue;
        const uint32_t word = h.arg(i);
        const uint32_t extended = half ? static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(word)))
                                       : static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(word)));
        if (word == extended) continue;
        const uint32_t ra = h.reg(reg::ra);
        if (exempt(h, r->routine, i, ra)) continue;
        h.fault(std::string(r->name) + ": " + arg_name(i) + " = " + hex8(word) + " is not an " +
                (half ? "s16" : "s8") + " sign-extended to a word (return address " + hex8(ra) + ")");
    }
}

}  // namespace psxhost
