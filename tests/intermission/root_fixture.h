// Shared by the intermission tests: the module's routine addresses, resident words, the
// addresses of inter_rec's fields and of the model slots, and the overlay data the tests
// lay out as the image would hold it.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/intermission/records.h"
#include "guest/records.h"
#include "host/core/host.h"

namespace imtest {

constexpr uint32_t root = 0x80136208;
constexpr uint32_t update = 0x80136954;
constexpr uint32_t cue_setup = 0x801383B8;
constexpr uint32_t script_step = 0x801374D0;
constexpr uint32_t camera = 0x80136000;
constexpr uint32_t model_pass = 0x80137DF0;
constexpr uint32_t scan_overlay = 0x80138490;
constexpr uint32_t flag_prim = 0x80137CD4;

// The seven variant blocks of the root, by the entry they go on with.
constexpr uint32_t block_92 = 0x80136338, block_93 = 0x80136374, block_94 = 0x801363C8,
                   block_95 = 0x8013648C, block_96 = 0x80136404, block_97 = 0x80136440,
                   block_98 = 0x80136304;

constexpr uint32_t scene_id = gv_main + main_rec::scene_id;
constexpr uint32_t game_mode = gv_main + main_rec::game_mode;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t buf0 = gv_main + main_rec::buf;
constexpr uint32_t draw_env(uint32_t b) { return buf0 + frame_buf_rec::size * b; }
constexpr uint32_t disp_env(uint32_t b) { return draw_env(b) + frame_buf_rec::disp_env; }
constexpr uint32_t ot_last(uint32_t b) { return draw_env(b) + frame_buf_rec::ot_last; }
constexpr uint32_t extra_ot(uint32_t b) { return draw_env(b) + frame_buf_rec::extra_ot; }
constexpr uint32_t clear_flag(uint32_t b) { return draw_env(b) + frame_buf_rec::clear_flag; }

constexpr uint32_t R(uint32_t field) { return inter_rec_addr + field; }
constexpr uint32_t slot(uint32_t k) { return inter_models + inter_model_rec::size * k; }

// Overlay words as the image starts them: load flag 1, wait 0.
inline void image_words(psxhost::Host& h) {
    h.write16(gv_inter_load_pending, 1);
    h.write16(gv_inter_wait, 0);
    h.write16(gv_inter_phase, 0x7777);
}

}  // namespace imtest
