// The stream scene root (guest 0x80137248), which the resident program enters by register
// jump with a0 = the index of a stream descriptor, its two display helpers (0x80137878,
// 0x80137A64) and the model work block of the scene set-up (0x80137D20).
//
// The root plays one stream. Start: res_init_scene_screen, the projection distance kept in
// gv_ss_saved_proj_dist, a message and res_set_system_flag(1) when main_rec.scene_data is 0,
// the stream file looked up into the descriptor's file record, the drawing environments
// (0x80137878), the stream ring of 40 sectors (func_80136000), the scene data
// (func_8013990C). Indices 1, 3 and 8 take main_rec.scene_captions_alt as the caption block;
// index 12 allocates one byte per scene model and keeps there bits 16-19 of each model's word
// before it sets them. The caption block is set up (func_8013A8A0) when there is one; index
// 6 sends opcode 3 to the scaled camera handler from now on. A stream with audio (flags bit
// 1) reads with the mode word 0x168 instead of 0x120 and selects audio channel 1. Then
// res_control_audio(-1), command 12 until done, the descriptor's position moved 5 sectors
// on and the stream started there (func_80136454). A first frame that never comes ends the
// run at once; otherwise the render words +0x24/+0x28 are kept (gv_ss_stream_cfg_24/_28)
// and set with +0x2C to 0xF000, 0x1000, 0x4400, VRAM is cleared (0x80137A64),
// gv_ss_vsync_wait = 2 and main_rec.frame_count = 1.
//
// One pass per presented frame: res_service_frame; the frame's stream_cmd_rec list walked,
// each record handed to the handler gv_ss_handler_table names for its opcode (a0 = the
// record, a1 = its payload; a record whose opcode lies past the table's 38 entries is
// skipped); the resident passes (res_step_scene left out while main_rec.scene_id is 70); the
// end mark 0xFFFF of the terminator takes the end path; the frame limit (descriptor 0's, for
// every stream) reached takes the early exit; else the frame is released,
// main_rec.frame_count raised, the next frame fetched (until one comes), up to lag / 2
// frames dropped unwalked when the lag reached 3 in the last pass (each only while the ring
// holds more than 3), the frame presented and the lag measured; a change of the pad word
// (input_rec.held low half | input_rec.held2 << 16) with a button of 0x0860 held takes the
// early exit. Every end goes through func_801378F0 (a1 = the nibble block or 0; a0 = 1 once
// the render words were taken, 0 when the first frame never came, so that the exit puts
// back only what was saved); the end path presents the last frame and flips
// main_rec.buf_index first and returns 0, the others return 1. An index past the 14 descriptors plays nothing: the root returns 1 at once.
//
// Frame: 72 bytes: the frame word at sp+16, the header word at sp+20, the ring-status pair
// at sp+24, s0..s7 at sp+32..60, fp at sp+64, ra at sp+68. s1 = the index (then the
// catch-up count and the previous mark), s2 = the descriptor (then the mark), s3 = main_rec's
// upper base 0x800F0000, s4 = lag, s5 = skip flag, s6 = the mode word (then the pad word),
// s7 = the nibble block, s0 = the record (and the model index of index 12's walk), fp = the
// handler table.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/disc.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
// Routines of the module the root and its helpers call.
constexpr uint32_t set_stream_ring = 0x80136000;  // a0 = 0, a1 = ring sectors (0 = 40)
constexpr uint32_t start_stream = 0x80136454;     // a0 = cd_pos_rec, a1 = mode word
constexpr uint32_t fetch_frame = 0x80136E00;      // a0, a1 = frame and header words; v0 != 0: none came
constexpr uint32_t select_channel = 0x80136E68;   // a0 = channel
constexpr uint32_t set_draw_areas = 0x80137878;
constexpr uint32_t root_exit = 0x801378F0;        // a1 = nibble block or 0
constexpr uint32_t clear_screen = 0x80137A64;
constexpr uint32_t load_scene_data = 0x8013990C;  // a0 = scene data block
constexpr uint32_t scene_data_maxima = 0x801398B0;  // a0, a1 = words for the element and colour maxima
constexpr uint32_t set_up_captions = 0x8013A8A0;  // a0 = caption block

// main_rec words from its upper base (s3 = 0x800F0000).
constexpr uint32_t main_base = 0x800F0000;
constexpr int16_t from_base(uint32_t addr) { return static_cast<int16_t>(addr - main_base); }
constexpr int16_t frame_count = from_base(gv_main + main_rec::frame_count);
constexpr int16_t buf_index = from_base(gv_main + main_rec::buf_index);
constexpr int16_t scene_data = from_base(gv_main + main_rec::scene_data);
constexpr int16_t scene_captions = from_base(gv_main + main_rec::scene_captions);
constexpr int16_t scene_captions_alt = from_base(gv_main + main_rec::scene_captions_alt);
constexpr int16_t instance_count = from_base(gv_main + main_rec::instance_count);
constexpr int16_t scene_id = from_base(gv_main + main_rec::scene_id);
constexpr uint32_t buf0 = gv_main + main_rec::buf;
constexpr int16_t draw_env0 = from_base(buf0 + frame_buf_rec::draw_env);
constexpr int16_t disp_env0 = from_base(buf0 + frame_buf_rec::disp_env);
constexpr int16_t ot_last0 = from_base(buf0 + frame_buf_rec::ot + 4 * (frame_buf_rec::ot_entries - 1));
constexpr uint32_t buf1 = buf0 + frame_buf_rec::size;
constexpr uint32_t pad_held = gv_input + input_rec::held;
constexpr uint32_t handler_entry3 = gv_ss_handler_table + 4 * 3;
constexpr uint16_t ss_hi = hi(gv_ss_handler_table);
static_assert(hi(gv_main + main_rec::instance_count) == hi(main_base) && hi(gv_render_cfg) == hi(main_base));
static_assert(hi(gv_ss_stream_descs) == ss_hi && hi(gv_ss_stream_frame_limit) == ss_hi &&
              hi(gv_ss_vsync_wait) == ss_hi && hi(gv_ss_saved_proj_dist) == ss_hi &&
              hi(gv_ss_stream_cfg_24) == ss_hi && hi(gv_ss_stream_cfg_28) == ss_hi &&
              hi(handler_entry3) == ss_hi && hi(ss_msg_no_scene_data) == ss_hi &&
              hi(ss_scaled_camera_handler) == ss_hi && hi(gv_ss_work_colors) == ss_hi &&
              hi(gv_ss_work_elems) == ss_hi);
static_assert(ot_last0 > 0 && disp_env0 < 0 && draw_env0 < 0);
static_assert(stream_desc_rec::size == 40);
constexpr uint32_t frame_word = 16, header_word = 20, ring_status = 24;
}  // namespace

// A block of 10 instructions at B: FN(a0 = the word at s3 + WORD of buffer
// main_rec.buf_index), which installs an environment or draws an ordering table.
#define BUFFER_CALL(B, WORD, FN)                   \
  BLOCK((B), 10)                                   \
    r.lw(v1, buf_index, s3);                       \
    r.addiu(a0, s3, WORD);                         \
    FB_TIMES_BUF(v0, v1);                          \
    r.addu(a0, v0, a0);                            \
    JAL(FN, r.nop());

// v0 = gv_ss_stream_descs + 40 x index (s1). Six instructions.
#define DESCRIPTOR(dst)                            \
    r.sll(v0, s1, 2);                              \
    r.addu(v0, v0, s1);                            \
    r.sll(v0, v0, 3);                              \
    r.lui(v1, ss_hi);                              \
    r.addiu(v1, v1, lo(gv_ss_stream_descs));       \
    r.addu(dst, v0, v1)

PSX_ROUTINE(80137248, 8013728C, 80137294, 801372B8, 801372C0, 801372E4, 801372EC, 801372F8, 80137304,
            80137374, 801373FC, 80137454, 8013745C, 8013746C, 80137494, 801374A0, 801374AC, 801374B8,
            801374FC, 80137510, 80137530, 8013756C, 80137594, 8013759C, 801375BC, 801375C4, 801375CC,
            801375D4, 80137614, 80137630, 80137658, 80137678, 80137684, 801376A0, 801376B0, 801376D8,
            80137700, 80137708, 8013774C, 80137754, 80137788, 80137798, 801377A8, 801377D4, 801377FC,
            80137824, 8013783C, 80137844)
  BLOCK(0x80137248, 15)
    r.addiu(sp, sp, -72);
    r.sw(s1, 36, sp);
    r.move(s1, a0);                                   // the stream index
    r.sw(ra, 68, sp);
    r.sw(fp, 64, sp);
    r.sw(s7, 60, sp);
    r.sw(s6, 56, sp);
    r.sw(s5, 52, sp);
    r.sw(s4, 48, sp);
    r.sw(s3, 44, sp);
    r.sw(s2, 40, sp);
    r.sw(s0, 32, sp);
    r.sltiu(v0, a0, gv_ss_stream_desc_count);
    BEQ(v0, zero, 0x80137788, r.nop());               // past the descriptors: play nothing
  BLOCK(0x80137284, 2)
    JAL(res_init_scene_screen, r.nop());
  BLOCK(0x8013728C, 2)
    JAL(res_get_projection_distance, r.nop());
  BLOCK(0x80137294, 7)
    r.lui(at, ss_hi);
    r.sw(v0, lo(gv_ss_saved_proj_dist), at);
    r.lui(s3, hi(main_base));
    r.lw(v0, scene_data, s3);
    r.nop();
    BNE(v0, zero, 0x801372C0, r.lui(a0, ss_hi));
  BLOCK(0x801372B0, 2)                                // no scene data: say so
    JAL(res_printf, r.addiu(a0, a0, lo(ss_msg_no_scene_data)));
  BLOCK(0x801372B8, 2)
    JAL(res_set_system_flag, r.li(a0, 1));
  BLOCK(0x801372C0, 9)
    DESCRIPTOR(v0);
    r.lw(a1, stream_desc_rec::file_ref, v0);
    JAL(res_lookup_stream_file, r.addiu(a0, v0, stream_desc_rec::file));
  BLOCK(0x801372E4, 2)
    JAL(set_draw_areas, r.li(s6, ss_mode_base));
  BLOCK(0x801372EC, 3)
    r.move(a0, zero);
    JAL(set_stream_ring, r.move(a1, zero));
  BLOCK(0x801372F8, 3)
    r.lw(a0, scene_data, s3);
    JAL(load_scene_data, r.nop());
  // ---- by index ----
  BLOCK(0x80137304, 4)
    r.move(s7, zero);                                 // no nibble block but for index 12
    r.li(v0, 1);
    BEQ(s1, v0, 0x80137340, r.nop());
  BLOCK(0x80137314, 3)
    r.li(v0, 3);
    BEQ(s1, v0, 0x80137340, r.nop());
  BLOCK(0x80137320, 3)
    r.li(v0, 8);
    BEQ(s1, v0, 0x80137340, r.nop());
  BLOCK(0x8013732C, 3)
    r.li(v0, ss_stream_nibbles);
    BEQ(s1, v0, 0x80137358, r.nop());
  BLOCK(0x80137338, 2)
    J(0x801373D8, r.nop());
  BLOCK(0x80137340, 6)                                // 1, 3 and 8: the second caption block
    r.lui(v0, hi(main_base));
    r.lw(v1, scene_captions_alt, v0);
    r.nop();
    r.sw(v1, scene_captions, v0);
    J(0x801373D8, r.nop());
  BLOCK(0x80137358, 7)                                // 12: one byte per scene model
    r.lui(v0, hi(main_base));
    r.lw(s5, instance_count, v0);
    r.nop();
    r.addiu(s0, s5, -1);
    r.lui(s4, static_cast<uint16_t>(ss_model_nibble_bits >> 16));
    JAL(res_alloc, r.move(a0, s5));
  BLOCK(0x80137374, 3)
    r.move(s7, v0);
    BLEZ(s5, 0x801373D8, r.nop());
  BLOCK(0x80137380, 22)                               // model i: keep bits 16-19, then set them
    r.lui(v0, hi(gv_scene_models));
    r.lw(v0, lo(gv_scene_models), v0);
    r.sll(v1, s0, 5);
    r.addu(v0, v0, v1);
    r.lw(v0, 0, v0);                                  // the model word's address
    r.addu(a0, s7, s0);
    r.lw(v0, 0, v0);
    r.nop();
    r.srl(v0, v0, 16);
    r.andi(v0, v0, 0xF);
    r.sb(v0, 0, a0);
    r.lui(v0, hi(gv_scene_models));                   // the table and the address afresh
    r.lw(v0, lo(gv_scene_models), v0);
    r.nop();
    r.addu(v0, v0, v1);
    r.lw(v1, 0, v0);
    r.nop();
    r.lw(v0, 0, v1);
    r.addiu(s0, s0, -1);
    r.or_(v0, v0, s4);
    BGEZ(s0, 0x80137380, r.sw(v0, 0, v1));
  BLOCK(0x801373D8, 5)                                // the caption block, when there is one
    r.lui(v0, hi(main_base));
    r.lw(v0, scene_captions, v0);
    r.nop();
    BEQ(v0, zero, 0x801373FC, r.nop());
  BLOCK(0x801373EC, 4)
    r.lui(a0, hi(main_base));
    r.lw(a0, scene_captions, a0);
    JAL(set_up_captions, r.nop());
  BLOCK(0x801373FC, 3)
    r.li(v0, ss_stream_scaled_camera);
    BNE(s1, v0, 0x80137414, r.lui(v0, hi(ss_scaled_camera_handler)));
  BLOCK(0x80137408, 3)                                // opcode 3: the scaled camera from now on
    r.addiu(v0, v0, lo(ss_scaled_camera_handler));
    r.lui(at, ss_hi);
    r.sw(v0, lo(handler_entry3), at);
  BLOCK(0x80137414, 13)
    r.lui(fp, ss_hi);
    r.addiu(fp, fp, lo(gv_ss_handler_table));
    DESCRIPTOR(v0);
    r.lw(v0, stream_desc_rec::flags, v0);
    r.nop();
    r.andi(v0, v0, stream_desc_audio);
    BEQ(v0, zero, 0x80137454, r.li(a0, 1));
  BLOCK(0x80137448, 3)                                // a stream with audio
    r.ori(s6, s6, ss_mode_audio);
    JAL(select_channel, r.nop());
  BLOCK(0x80137454, 2)
    JAL(res_control_audio, r.li(a0, static_cast<uint32_t>(-1)));
  BLOCK(0x8013745C, 4)                                // demute, until done
    r.li(a0, cd_cmd_demute);
    r.move(a1, zero);
    JAL(res_cd_command_wait, r.move(a2, zero));
  BLOCK(0x8013746C, 2)
    BEQ(v0, zero, 0x8013745C, r.nop());
  BLOCK(0x80137474, 8)                                // the stream starts 5 sectors on
    DESCRIPTOR(s2);
    JAL(res_cd_pos_to_int, r.addiu(a0, s2, stream_desc_rec::file + cd_file_rec::pos));
  BLOCK(0x80137494, 3)
    r.addiu(a0, v0, ss_stream_start_skip);
    JAL(res_cd_int_to_pos, r.addiu(a1, s2, stream_desc_rec::file + cd_file_rec::pos));
  BLOCK(0x801374A0, 3)
    r.move(a0, v0);
    JAL(start_stream, r.move(a1, s6));
  BLOCK(0x801374AC, 3)
    r.addiu(a0, sp, frame_word);
    JAL(fetch_frame, r.addiu(a1, sp, header_word));
  BLOCK(0x801374B8, 2)
    BNE(v0, zero, 0x80137780, r.li(a0, ss_exit_render_untouched));   // no first frame: leave
  BLOCK(0x801374C0, 15)                               // keep the render words, set the stream's
    r.addiu(v1, s3, from_base(gv_render_cfg));
    r.lw(v0, render_cfg_rec::word_24, v1);
    r.lui(at, ss_hi);
    r.sw(v0, lo(gv_ss_stream_cfg_24), at);
    r.lw(v0, render_cfg_rec::word_28, v1);
    r.lui(at, ss_hi);
    r.sw(v0, lo(gv_ss_stream_cfg_28), at);
    r.li(v0, ss_stream_cfg_24);
    r.sw(v0, render_cfg_rec::word_24, v1);
    r.li(v0, ss_stream_cfg_28);
    r.sw(v0, render_cfg_rec::word_28, v1);
    r.li(v0, ss_stream_cfg_2c);
    r.sw(v0, render_cfg_rec::word_2c, v1);
    JAL(clear_screen, r.nop());
  BLOCK(0x801374FC, 5)
    r.li(v0, ss_root_vsync_wait);
    r.lui(at, ss_hi);
    r.sw(v0, lo(gv_ss_vsync_wait), at);
    JAL(res_wait_vsync, r.li(a0, static_cast<uint32_t>(-1)));
  BLOCK(0x80137510, 6)
    r.move(s2, v0);                                   // mark
    r.li(v0, 1);
    r.sw(v0, frame_count, s3);
    r.move(s4, zero);                                 // lag
    r.move(s5, zero);                                 // skip flag
    r.move(s6, zero);                                 // pad word
  // ---- one pass per frame ----
  BLOCK(0x80137528, 2)
    JAL(res_service_frame, r.nop());
  BLOCK(0x80137530, 6)                                // walk the frame's records
    r.lw(s0, frame_word, sp);
    r.nop();
    r.lhu(v0, stream_cmd_rec::size, s0);
    r.nop();
    BEQ(v0, zero, 0x8013758C, r.lbu(v1, stream_cmd_rec::opcode, s0));
  BLOCK(0x80137548, 4)
    r.move(a0, s0);
    r.sltiu(v0, v1, ss_handler_room);
    BEQ(v0, zero, 0x8013756C, r.sll(v1, v1, 2));      // past the table: skip the record
  BLOCK(0x80137558, 5)
    r.addu(v1, v1, fp);
    r.lw(v0, 0, v1);
    r.addiu(a1, s0, stream_cmd_rec::payload);
    JALR(ra, v0, r.nop());
  BLOCK(0x8013756C, 8)                                // the size again: the next record
    r.lhu(v0, stream_cmd_rec::size, s0);
    r.nop();
    r.sll(v0, v0, 1);
    r.addu(s0, s0, v0);
    r.lhu(v0, stream_cmd_rec::size, s0);
    r.nop();
    BNE(v0, zero, 0x80137548, r.lbu(v1, stream_cmd_rec::opcode, s0));
  BLOCK(0x8013758C, 2)                                // s0 = the terminator
    JAL(res_run_model_pass, r.nop());
  BLOCK(0x80137594, 2)
    JAL(res_service_frame_b, r.nop());
  BLOCK(0x8013759C, 6)
    r.lui(v0, hi(main_base));
    r.lhu(v0, scene_id, v0);
    r.nop();
    r.addiu(v0, v0, static_cast<int16_t>(-static_cast<int32_t>(ss_scene_id_no_step)));
    BEQ(v0, zero, 0x801375BC, r.nop());
  BLOCK(0x801375B4, 2)
    JAL(res_step_scene, r.nop());
  BLOCK(0x801375BC, 2)
    JAL(res_draw_world, r.nop());
  BLOCK(0x801375C4, 2)
    JAL(res_draw_world_b, r.nop());
  BLOCK(0x801375CC, 2)
    JAL(res_run_effect_pass, r.nop());
  BLOCK(0x801375D4, 4)
    r.lhu(v1, stream_cmd_rec::end_mark, s0);
    r.li(v0, ss_last_frame_mark);
    BEQ(v1, v0, 0x80137790, r.lui(v0, ss_hi));        // the stream's last frame
  BLOCK(0x801375E4, 4)
    r.lw(v1, lo(gv_ss_stream_frame_limit), v0);       // descriptor 0's limit, for every stream
    r.nop();
    BEQ(v1, zero, 0x80137608, r.nop());
  BLOCK(0x801375F4, 5)
    r.lw(v0, frame_count, s3);
    r.nop();
    r.sltu(v0, v0, v1);
    BEQ(v0, zero, 0x80137780, r.li(a0, ss_exit_render_saved));   // the limit is reached
  BLOCK(0x80137608, 3)
    r.lw(a0, frame_word, sp);
    JAL(res_cd_free_stream_frame, r.nop());
  BLOCK(0x80137614, 4)
    r.lw(v0, frame_count, s3);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, frame_count, s3);
  BLOCK(0x80137624, 3)                                // the next frame, however long it takes
    r.addiu(a0, sp, frame_word);
    JAL(fetch_frame, r.addiu(a1, sp, header_word));
  BLOCK(0x80137630, 2)
    BNE(v0, zero, 0x80137624, r.nop());
  BLOCK(0x80137638, 2)                                // catch up: lag / 2 tries
    BEQ(s5, zero, 0x80137698, r.srl(s1, s4, 1));
  BLOCK(0x80137640, 3)
    r.move(s5, zero);
    r.sll(v0, s1, 1);
    r.subu(s4, s4, v0);                               // only the lowest bit stays
  BLOCK(0x8013764C, 3)
    r.addiu(a0, sp, ring_status);
    JAL(res_cd_stream_ring_status, r.addiu(a1, sp, ring_status + 2));
  BLOCK(0x80137658, 5)
    r.lh(v0, ring_status + 2, sp);
    r.nop();
    r.slti(v0, v0, ss_ring_low_water + 1);
    BNE(v0, zero, 0x8013768C, r.nop());               // too few queued: drop nothing
  BLOCK(0x8013766C, 3)                                // drop the frame unwalked
    r.lw(a0, frame_word, sp);
    JAL(res_cd_free_stream_frame, r.nop());
  BLOCK(0x80137678, 3)
    r.addiu(a0, sp, frame_word);
    JAL(fetch_frame, r.addiu(a1, sp, header_word));
  BLOCK(0x80137684, 2)
    BNE(v0, zero, 0x80137678, r.nop());
  BLOCK(0x8013768C, 3)
    r.addiu(s1, s1, -1);
    BNE(s1, zero, 0x8013764C, r.nop());
  // ---- present ----
  BLOCK(0x80137698, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x801376A0, 4)
    r.lui(v0, ss_hi);
    r.lw(a0, lo(gv_ss_vsync_wait), v0);
    JAL(res_wait_vsync, r.move(s1, s2));              // the mark before the wait
  BUFFER_CALL(0x801376B0, disp_env0, res_put_disp_env)
  BUFFER_CALL(0x801376D8, draw_env0, res_put_draw_env)
  BLOCK(0x80137700, 2)
    JAL(res_wait_vsync, r.li(a0, static_cast<uint32_t>(-1)));
  BLOCK(0x80137708, 6)                                // the lag since the last presentation
    r.move(s2, v0);
    r.subu(v0, v0, s1);
    r.addu(s4, s4, v0);
    r.sltiu(v0, s4, ss_lag_catch_up);
    BNE(v0, zero, 0x80137724, r.nop());
  BLOCK(0x80137720, 1)
    r.li(s5, 1);                                      // catch up in the next pass
  BUFFER_CALL(0x80137724, ot_last0, res_draw_ot)
  BLOCK(0x8013774C, 2)
    JAL(res_begin_frame, r.move(a0, zero));
  BLOCK(0x80137754, 9)                                // a new pad word with a stop button?
    r.move(v1, s6);
    r.lui(v0, hi(pad_held));
    r.lhu(s6, lo(pad_held), v0);
    r.lw(v0, lo(pad_held) + 4, v0);
    r.nop();
    r.sll(v0, v0, 16);
    r.or_(s6, s6, v0);
    BEQ(s6, v1, 0x80137528, r.andi(v0, s6, ss_stop_buttons));
  BLOCK(0x80137778, 2)
    BEQ(v0, zero, 0x80137528, r.li(a0, ss_exit_render_saved));
  // ---- early exit ----
  BLOCK(0x80137780, 2)
    JAL(root_exit, r.move(a1, s7));
  BLOCK(0x80137788, 2)
    J(0x80137848, r.li(v0, 1));
  // ---- end path: present the last frame ----
  BLOCK(0x80137790, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80137798, 4)
    r.lui(v0, ss_hi);
    r.lw(a0, lo(gv_ss_vsync_wait), v0);
    JAL(res_wait_vsync, r.nop());
  BLOCK(0x801377A8, 11)
    r.lw(v1, buf_index, s3);
    r.lui(a0, hi(main_base));
    FB_TIMES_BUF(v0, v1);
    r.addiu(a0, a0, disp_env0);
    r.addu(a0, v0, a0);
    JAL(res_put_disp_env, r.nop());
  BUFFER_CALL(0x801377D4, draw_env0, res_put_draw_env)
  BUFFER_CALL(0x801377FC, ot_last0, res_draw_ot)
  BLOCK(0x80137824, 6)
    r.lw(v0, buf_index, s3);
    r.li(a0, ss_exit_render_saved);
    r.xori(v0, v0, 1);
    r.sw(v0, buf_index, s3);
    JAL(root_exit, r.move(a1, s7));
  BLOCK(0x8013783C, 2)
    JAL(res_service_frame, r.nop());
  BLOCK(0x80137844, 1)
    r.move(v0, zero);
  BLOCK(0x80137848, 12)
    r.lw(ra, 68, sp);
    r.lw(fp, 64, sp);
    r.lw(s7, 60, sp);
    r.lw(s6, 56, sp);
    r.lw(s5, 52, sp);
    r.lw(s4, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END

#undef DESCRIPTOR
#undef BUFFER_CALL

// ---- the drawing environments: 384 x 180 at y 30 and y 286, offsets (0, 0) and (0, 256) ----
// Frame: 32 bytes, the fifth argument at sp+16, s0 (buffer 0's drawing environment) at
// sp+20, s1 (the height 180) at sp+24, ra at sp+28.
PSX_ROUTINE(80137878, 801378AC, 801378C4)
  BLOCK(0x80137878, 13)
    r.addiu(sp, sp, -32);
    r.sw(s0, 20, sp);
    r.lui(s0, hi(buf0));
    r.addiu(s0, s0, lo(buf0));
    r.sw(s1, 24, sp);
    r.li(s1, ss_draw_h);
    r.move(a0, s0);
    r.move(a1, zero);
    r.li(a2, ss_draw_y0);
    r.li(a3, ss_draw_w);
    r.sw(ra, 28, sp);
    JAL(res_set_draw_env, r.sw(s1, 16, sp));
  BLOCK(0x801378AC, 6)
    r.addiu(a0, s0, static_cast<int16_t>(frame_buf_rec::size));
    r.move(a1, zero);
    r.li(a2, ss_draw_y1);
    r.li(a3, ss_draw_w);
    JAL(res_set_draw_env, r.sw(s1, 16, sp));
  BLOCK(0x801378C4, 11)
    r.lui(v0, hi(buf0));
    r.sh(zero, lo(buf0 + draw_env_rec::ofs_y), v0);
    r.sh(zero, lo(buf0 + draw_env_rec::ofs_x), v0);
    r.sh(zero, lo(buf1 + draw_env_rec::ofs_x), v0);
    r.li(v1, ss_draw_ofs_y1);
    r.sh(v1, lo(buf1 + draw_env_rec::ofs_y), v0);
    r.lw(ra, 28, sp);
    r.lw(s1, 24, sp);
    r.lw(s0, 20, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- VRAM cleared over 384 x 512, then a GPU and a vertical-blank wait ----
// Frame: 32 bytes, the rectangle (s16 x, y, w, h) at sp+16, ra at sp+24.
PSX_ROUTINE(80137A64, 80137A98, 80137AA0, 80137AA8)
  BLOCK(0x80137A64, 13)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.addiu(a0, sp, 16);
    r.sh(zero, 0, a0);
    r.sh(zero, 2, a0);
    r.li(v0, ss_clear_w);
    r.sh(v0, 4, a0);
    r.li(v0, ss_clear_h);
    r.sh(v0, 6, a0);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_clear_vram_rect, r.move(a3, zero));
  BLOCK(0x80137A98, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80137AA0, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  BLOCK(0x80137AA8, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the model work block: B colour words, then A 8-byte elements, in one allocation ----
// A and B are the scene data's element and colour maxima (func_801398B0). Frame: 32 bytes,
// A at sp+16, B at sp+20, ra at sp+24.
PSX_ROUTINE(80137D20, 80137D34, 80137D4C)
  BLOCK(0x80137D20, 5)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.addiu(a0, sp, 16);
    JAL(scene_data_maxima, r.addiu(a1, sp, 20));
  BLOCK(0x80137D34, 6)
    r.lw(v0, 20, sp);
    r.lw(v1, 16, sp);
    r.sll(v0, v0, 2);
    r.sll(v1, v1, 3);
    JAL(res_alloc, r.addu(a0, v0, v1));
  BLOCK(0x80137D4C, 10)
    r.lw(a0, 20, sp);
    r.lui(v1, hi(gv_ss_work_colors));
    r.sw(v0, lo(gv_ss_work_colors), v1);
    r.sll(a0, a0, 2);
    r.addu(v0, v0, a0);
    r.sw(v0, lo(gv_ss_work_elems), v1);
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
