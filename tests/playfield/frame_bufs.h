// The resident frame buffers (main_rec.buf) as the playfield screens present them: the
// address of a field of buffer b (display and drawing environment, last ordering-table entry).
#pragma once

#include <cstdint>

#include "guest/records.h"

constexpr uint32_t frame_buf_field(uint32_t b, uint32_t field) {
    return gv_main + main_rec::buf + frame_buf_rec::size * b + field;
}
