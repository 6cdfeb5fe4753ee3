// Guest addresses of the resident words the front end's tests read and write most: fields
// of the main record, the input record and the card status record.
#pragma once

#include <cstdint>

#include "guest/records.h"

namespace fetest {

constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t game_mode = gv_main + main_rec::game_mode;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t pad_held = gv_input + input_rec::held;
constexpr uint32_t pad_edge = gv_input + input_rec::edge;
constexpr uint32_t pad_repeat = gv_input + input_rec::repeat;
constexpr uint32_t card_result = gv_card_status + card_status_rec::result;
constexpr uint32_t card_slot = gv_card_status + card_status_rec::slot;
constexpr uint32_t card_info = gv_card_status + card_status_rec::info;

}  // namespace fetest
