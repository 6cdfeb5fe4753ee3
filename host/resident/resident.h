// Stand-ins for the resident program's thread, critical-section and vertical-blank
// services, shared by every test. They act on the host's thread model and guest time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "host/testing/gpu_packets.h"
#include "host/core/host.h"

namespace psxhost {

// Where the host lays out the BIOS thread model in kernel RAM. The kernel table directory
// itself is at guest 0x100 (word 0x108 -> process record, word 0x110 -> context array).
struct ThreadLayout {
    uint32_t process_rec = 0x8000BF00;
    uint32_t threads = 0x8000C000;   // array of 192-byte thread contexts
    uint32_t count = 4;              // contexts in the array; context 0 is the calling (main) thread
};

// Lays out the thread model (main thread current, every other context free), turns the
// host's thread contexts on and installs stand-ins for
//   res_get_gp          v0 = gp
//   res_enter_critical  interrupts held back until res_exit_critical
//   res_exit_critical
//   res_open_thread     a0 = routine, a1 = stack top, a2 = gp: the first free context is
//                       cleared and set to start at the routine with that sp and gp;
//                       v0 = 0xFF000000 | context index (a fault and v0 = 0xFFFFFFFF when
//                       none is free)
//   res_close_thread    a0 = handle: the context is free again; v0 = 1
//   res_change_thread   a0 = handle: saves the caller's registers with resume pc = ra into
//                       the current context, makes the handle's context current, loads its
//                       registers and continues at its pc (the first time: its routine)
// A handle's low 16 bits index the context array. A handle that names no open thread is a
// fault (the call then returns 0 without switching).
void install_thread_services(Host& h, const ThreadLayout& layout = {});

// Interrupt handler chains in kernel RAM: the chain heads (four 8-byte entries, chain p at
// `heads` + 8p) with their base in the kernel directory's word 0x100, handed to the host
// (Host::set_interrupt_chains), and stand-ins for
//   res_install_int_handler  a0 = priority, a1 = 16-byte handler record: linked at the head
//                            of the chain (its word +0 takes the old head); v0 = 0
//   res_remove_int_handler   a0 = priority, a1 = record: unlinked when it is in the chain,
//                            nothing happens otherwise; v0 = 0
//   res_set_counter_switch   v0 = 0 (the calls are in the call trace)
//   res_flush_cache          v0 = 0
struct InterruptLayout {
    uint32_t heads = 0x8000BE00;
};
void install_interrupt_services(Host& h, const InterruptLayout& layout = {});

// Stand-ins for
//   res_set_vsync_callback  a0 = routine run at every vertical blank (0 = none); v0 = the
//                           previous one
//   res_wait_vsync          a0 = -1: no wait; v0 = the vertical blanks so far (the running
//                           count). Any other a0: guest time jumps to the next vertical blank,
//                           which is then delivered before execution continues at ra; v0 = 0
//                           (every such call waits for exactly one vertical blank). A device
//                           event due before that vertical blank is not jumped over: time
//                           goes to it, its interrupt is delivered, and the wait goes on.
void install_vsync_services(Host& h);

// Stand-ins for the resident 3D library (matrices are matrix_rec: nine s16 in 4.12, then
// three s32 translation words; vectors of s16 or s32 as named; every result in 4.12):
//   res_sin, res_cos            a0 = angle (4096 per turn, taken modulo 4096); v0 =
//                               round(4096 sin) or round(4096 cos)
//   res_sqrt                    a0 = unsigned value; v0 = its integer square root (floor)
//   res_make_identity_matrix    a0 = m: 3x3 part identity, translation 0; v0 = a0
//   res_rotate_matrix_x/_y/_z   a0 = angle, a1 = m: m = R(angle) x m (3x3 part), with
//                               Rx = [1 0 0; 0 c -s; 0 s c], Ry = [c 0 s; 0 1 0; -s 0 c],
//                               Rz = [c -s 0; s c 0; 0 0 1], each product >> 12; v0 = a1
//   res_rotate_matrix_by_angles a0 = three s16 angles, a1 = m: 3x3 part = Rz x Ry x Rx (the
//                               translation is left); v0 = a1
//   res_scale_matrix            a0 = m, a1 = three s32 factors: column j times factor j,
//                               >> 12; v0 = a0
//   res_scale_matrix_b          a0 = m, a1 = three s32 factors: row i times factor i,
//                               >> 12; v0 = a0
//   res_mul_matrix              a0 = m0, a1 = m1, a2 = m2: 3x3 part of m2 = m0 x m1, on the
//                               GTE as the console's library does it (RT = m0, each column
//                               of m1 through MVMVA 0x486012 into IR1..IR3; RT, V0, IR, MAC
//                               and FLAG keep what that leaves); m2's translation is left;
//                               m1 and m2 may be the same matrix; v0 = a2
//   res_apply_matrix_lv         a0 = m, a1 = three s32, a2 = three s32 result: (m x v) >> 12
//                               (exact sums, arithmetic shift); v and the result may be the
//                               same; v0 = a2
//   res_normalize_vector_l      a0 = three s32, a1 = three s32 result: v x 4096 / |v|, with
//                               |v| the integer square root of the exact sum of squares and
//                               each quotient truncated toward zero (a zero vector gives 0)
void install_3d_services(Host& h);

// The arithmetic of those stand-ins, for the stand-ins of other resident routines that do
// the same:
//   isqrt64                  floor(sqrt(v))
//   unit_vector              out = v x 4096 / |v| as res_normalize_vector_l computes it;
//                            returns the exact sum of squares
//   rotate_matrix_by_angles  the stand-in res_rotate_matrix_by_angles (a0 = angles, a1 = m)
uint64_t isqrt64(uint64_t v);
uint64_t unit_vector(const int32_t v[3], int32_t out[3]);
void rotate_matrix_by_angles(Host& h);

// The next of a stand-in's scripted results, taken off the front of `script`; `otherwise`
// once the script is used up.
uint32_t next_scripted(std::deque<uint32_t>& script, uint32_t otherwise);

// Stand-ins for the resident card service as the front end's card screens use it:
//   res_card_request  a0 = request code: recorded; when results are scripted for the code,
//                     the next one is stored in gv_card_status.result (the request has
//                     finished when the call returns), else the result is left alone; the
//                     call takes `request_cycles` of guest time; v0 = 0
//   res_card_sync     v0 = 0; nothing else
struct CardService {
    std::map<uint32_t, std::deque<int16_t>> results;  // per request code, used in order
    Record<uint32_t> requests{"card requests"};       // codes in call order
    uint32_t request_cycles = 0;                      // guest cycles a request takes
};
std::shared_ptr<CardService> install_card_service(Host& h);

// Stand-ins for the resident frame and screen services that the frame loops call:
//   res_begin_frame     starts a frame (below), unless service_starts_frames; then `on_begin`
//                       runs (for example a pad script); v0 = 0
//   res_service_frame   starts a frame when service_starts_frames, else nothing; v0 = 0
//                       A frame start: the other frame buffer becomes current
//                       (main_rec.buf_index ^= 1), its ordering table is emptied (each entry
//                       linked to the one below, entry 0 ending the chain), main_rec.packet_ptr
//                       := that buffer's packet area and main_rec.ot_ptr := entry `text_entry`
//                       of its table.
//   res_draw_ot         a0 = the last entry of a buffer's ordering table: the table is walked
//                       and kept as a presented frame; a0 = a buffer's frame_buf_rec.extra_ot:
//                       that one-entry table is walked into the `extra` of the frame presented
//                       last when it is the same buffer's, with no frame start since, else
//                       into a new presented frame of its own; v0 = 0. Any other a0 is a
//                       fault, and so is a packet cursor that has left the packet area (the
//                       buffer's; with areas_from_buffers the one the last frame start gave)
//   res_clear_vram_rect a0 = rectangle (four s16): its eight bytes are kept; v0 = 0
//   res_begin_screen    counted: a new screen, whose frames are counted from 1; v0 = 0
//   res_put_disp_env    a0 = disp_env_rec: its 20 bytes as they are at the call are kept,
//                       then `on_put_disp_env` runs; v0 = 0
//   res_reset_gpu, res_wait_gpu_idle, res_put_draw_env
//                       v0 = 0; nothing else (the calls are in the host's call trace)
struct FrameService {
    // Which call starts the frames. The front end's loops call res_begin_frame(2) right
    // before res_service_frame, and res_begin_frame starts their frames (the default). The
    // scene player's loops start theirs with res_service_frame: its opening transition and
    // closing fade present a new frame after every res_service_frame and call no
    // res_begin_frame, and its stream loops call res_service_frame at the top of each pass
    // and res_begin_frame(0) after the presentation, where a second buffer switch would make
    // every pass build into the same buffer. The playfield module's frame loops too call
    // only res_service_frame (at the top of each frame) and never res_begin_frame; their
    // texts and sprites go to main_rec.ot_ptr, the entry drawn last (text_entry = 0).
    bool service_starts_frames = false;
    uint32_t packet_area[2] = {0x80110000, 0x80118000};  // packet area of buffer 0 and 1
    uint32_t packet_area_size = 0x8000;
    // Set: a buffer's packet area is the one its frame_buf_rec.packet_area names when a frame
    // start makes it current (packet_area above is not used), and the frame start also
    // empties its frame_buf_rec.extra_ot (0x00FFFFFF).
    bool areas_from_buffers = false;
    uint32_t text_entry = 1;                  // main_rec.ot_ptr names this entry of the table
    std::function<void(Host&)> on_begin;      // run at every res_begin_frame
    struct Frame {
        uint32_t begun = 0;                   // frame starts before the presentation
        uint32_t buffer = 0;
        Recorded<GpuPrim> prims{"packets drawn in the frame's ordering table"};  // in drawing order
        // frame_buf_rec.extra_ot, drawn after the table
        Recorded<GpuPrim> extra{"packets drawn in the frame's extra table"};
    };
    uint32_t begun = 0;                                               // frame starts
    uint32_t screens = 0;                                             // res_begin_screen calls
    uint32_t screen_frame = 0;                                        // frame starts since the last res_begin_screen
    Record<Frame> presented{"frames presented"};                      // one per res_draw_ot
    Record<std::vector<uint8_t>> cleared{"VRAM rectangles cleared"};  // rectangles of res_clear_vram_rect
    struct DispEnvPut {
        uint32_t env = 0;                     // a0
        std::vector<uint8_t> bytes;           // the record at the call
    };
    Record<DispEnvPut> disp_envs_put{"display environments put"};  // res_put_disp_env calls, in order
    std::function<void(Host&)> on_put_disp_env;                    // run at every res_put_disp_env, after the record
    uint32_t given_area = 0;                                       // packet area of the last frame start (0: none yet)
};
std::shared_ptr<FrameService> install_frame_services(Host& h);

// Stand-ins for the resident model and scene routines of the front end's 3D layer:
//   res_bind_instance_model a0 = 32-byte model record, a1 = model data: record +0 := a1 (the
//                           data, whose u16 +14 counts its colours), +4 := a1 + 16 (the colour
//                           words), +8 := a1 (the part the scene drawer takes); v0 = 0
//   res_set_model_view      a0 = model record, a1 = matrix, a2 = model view: recorded; v0 = 0
//   res_draw_backdrop       a0 = ordering-table entry, a1 = model view, a2 = model record:
//                           recorded; v0 = 0
//   res_draw_scene_part     a0 = ordering-table entry, a1 = part, a2 = model view: recorded;
//                           v0 = 0
//   res_approach_value      a0 = value, a1 = target, a2 = step: the value moved toward the
//                           target by at most the step (signed)
//   res_set_projection_distance, res_init_3d_screen, res_init_3d_screen_b   v0 = 0
struct ModelDraw {
    uint32_t pc = 0;          // res_draw_backdrop or res_draw_scene_part
    uint32_t ot_entry = 0;    // a0
    uint32_t model = 0;       // res_draw_backdrop: the record (a2); res_draw_scene_part: the part (a1)
    uint32_t frame = 0;       // main_rec.frame_count at the draw
};
struct ModelService {
    Record<ModelDraw> draws{"model draws"};
    Record<uint32_t> bound{"model bindings"};  // records given a model, in order
};
std::shared_ptr<ModelService> install_model_services(Host& h);

// Address of the thread context of a handle (the word at 0x110 + 192 * (handle & 0xFFFF)).
uint32_t thread_context(Host& h, uint32_t handle);

}  // namespace psxhost
