// The region program's fighter records: two region_player_rec of 2088 bytes in uninitialised
// data (gv_region_players), set up by the player set-up and read by the renderer, the head-up
// display, the cameras and the game flow.
#pragma once

#include <cstdint>

namespace region {

constexpr uint32_t gv_region_players = 0x80145FD8;   // player 0; player i at + 2088 i
constexpr uint32_t region_player_size = 2088;

namespace region_player_rec {
constexpr int32_t flags              =    0;   // u16: flag bits: 0x80 set by the set-up (the renderer's head)
constexpr int32_t place              =    2;   // s16 x, y, z: world position of the body's root
constexpr int32_t heading            =    8;   // s16: facing angle
constexpr int32_t ctl                =   10;   // s16 x1, y1, x2, y2: the two conditioned control vectors of this frame
constexpr int32_t point_a            =   20;   // s32 x, y: control point A, which glove 0 follows
constexpr int32_t point_b            =   28;   // s32 x, y: control point B, which glove 1 follows
constexpr int32_t point_a_vel        =   36;   // s32 x, y: velocity of point A in quarter units per frame
constexpr int32_t point_b_vel        =   44;   // s32 x, y: velocity of point B in quarter units per frame
constexpr int32_t sway               =   52;   // s16 x, y, z: angular offset of the upper body, pulled back by a damped spring
constexpr int32_t sway_vel           =   58;   // s16 x, y, z: velocity of the sway per frame
constexpr int32_t clash_cooldown     =   64;   // s16 [2]: per glove: frames left after a clash of gloves
constexpr int32_t hit_lock           =   68;   // s16 [2]: per glove: non-zero blocks a hit by that glove
constexpr int32_t hud_vals           =   76;   // s32 [2]: health: 0x4000 full
constexpr int32_t xform              =   84;   // matrix_rec [14]: limb matrices of the body, xform[k] at +84 + 32·k (the renderer's part_matrices)
constexpr int32_t pose               =  532;   // 17 entries of 8 bytes: pose of the body, entry k at +532 + 8·k
constexpr int32_t matrix             =  668;   // matrix_rec [2]: root matrices: matrix[0] at +668 the root rotation of the body, ...
constexpr int32_t hit_point          =  732;   // s16 x, y, z, pad: the body point that the opponent's gloves hit, this frame (the renderer's floor_ref)
constexpr int32_t glove              =  748;   // 2 entries of 16 bytes: glove k at +748 + 16·k: s16 x, y, z, pad of this frame, then s16 ...
constexpr int32_t shake_time         =  804;   // s16: frames of shake build-up left
constexpr int32_t shake_level        =  806;   // s16: 0 to 120
constexpr int32_t frame              =  808;   // s16: down counter: 0 while standing
constexpr int32_t down_depth         =  810;   // s16: get-up meter: raised by hits and by a knock-down, lowered while ...
constexpr int32_t down_depth_at_fall =  812;   // s16: down_depth right after the knock-down
constexpr int32_t down_clock         =  820;   // s32: time measure of the down state: 0 at the knock-down, advanced by ...
constexpr int32_t fall_vel           =  826;   // 5 entries of 8 bytes: velocities of the falling body, entry k at +826 + 8·k: s16 x, y, ...
constexpr int32_t fall_heading       =  866;   // s16: direction of the fall
constexpr int32_t fall_speed         =  868;   // s16: common fall speed of several pose entries
constexpr int32_t fall_twist         =  872;   // s16: twist of the falling body
constexpr int32_t exertion           =  874;   // s16: exertion meter 0 to 0x6000
constexpr int32_t fatigue            =  876;   // s16: fatigue level 0 to 144, derived from exertion
constexpr int32_t cycle_phase        =  878;   // s16: phase accumulator, copied into pose[16].z (the renderer's angle)
constexpr int32_t cycle_rate         =  880;   // s16: per-frame step of cycle_phase
constexpr int32_t spin               =  882;   // s16 [2]: spin meters of the two control vectors
constexpr int32_t stick_angle        =  886;   // s16 [2]: last direction of each raw control vector
constexpr int32_t turn_rate          =  890;   // s16 [2]: smoothed turn rate of each raw control vector
constexpr int32_t hist_y1            =  894;   // s16 [8]: ring of the last 8 raw y1 values
constexpr int32_t hist_y2            =  910;   // s16 [8]: ring of the last 8 raw y2 values
constexpr int32_t hist_index         =  926;   // s16: slot 0 to 7 of the two rings
constexpr int32_t index              =  928;   // s16: 0 or 1
constexpr int32_t mode               =  930;   // s16: the player's figure code, set by the game flow before the set-up (the head-up display's character: its label number)
constexpr int32_t data               =  932;   // u32 [3]: guest addresses into the character data: data[0], data[1], data[2]
constexpr int32_t anim               =  944;   // u32: guest address of the animation that plays
constexpr int32_t anim_pos           =  948;   // 16 bits: playback position in 1/128 frame
constexpr int32_t anim_cursor        =  952;   // u32: guest address of the current position in the animation script
constexpr int32_t anim_mark          =  956;   // s16: number of the last mark entry of the script (the renderer's anim)
constexpr int32_t quads_a            =  960;   // 2 × 8 textured quads: GPU primitives, one set per display buffer (the renderer's floor_packets)
constexpr int32_t modes_a            = 1600;   // 2 × 4 draw-mode primitives: as above (the renderer's floor_modes)
constexpr int32_t quads_b            = 1696;   // 2 × 2 textured quads: as above (the renderer's pulse_packets)
constexpr int32_t modes_b            = 1856;   // 2 × 2 draw-mode primitives: as above (the renderer's pulse_modes)
constexpr int32_t control            = 1904;   // s16 x1, y1, x2, y2: raw control vectors of this frame, from the controller or the ...
constexpr int32_t cpu                = 1912;   // 14 bytes: computer-opponent state: +1912 u32 guest address of the ...
constexpr int32_t cpu_profile        = 1912;   // u32: guest address of the opponent profile in use (cpu + 0)
constexpr int32_t cpu_part_timer     = 1916;   // s16 [2]: action timers of parts 0 and 1 (0 idle)
constexpr int32_t cpu_phase          = 1924;   // 16 bits: count in bits 0-11, flags 0x2000/0x4000/0x8000
constexpr int32_t port               = 1926;   // s16: controller port 0 or 1 that serves the player
constexpr int32_t hud_tiles          = 1928;   // 5 × 2 flat rectangles: GPU primitives of the player's HUD bars (bar_tiles: slot n at +32 n, buffer b at +16 b)
}  // namespace region_player_rec

}  // namespace region
