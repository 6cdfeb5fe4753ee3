// Text records in the overlay's text bank for whole-screen runs, and the card-screen page
// texts laid out so that every page 2..49 draws one line of its own.
#pragma once

#include <cstdint>
#include <string>

#include "guest/frontend/text_lines.h"
#include "host/testing/guest_data.h"
#include "host/core/host.h"

namespace fetest {

// Record k of the text bank: its position and a text of up to 32 bytes.
inline void write_text_line(psxhost::Host& h, uint32_t k, int x, int y, const std::string& text) {
    psxhost::GuestData(h, fe_text_line(k)).s16(x).s16(y).str_field(text, 32);
}

// Page p (2..49) draws record 45 + p - 2, "P<p>" centred at y 60; pages 0 and 1 draw none.
constexpr uint32_t page_text_record(uint32_t page) { return 45 + (page - 2); }

inline void lay_out_page_texts(psxhost::Host& h) {
    for (uint32_t page = 2; page < 50; ++page) {
        write_text_line(h, page_text_record(page), -1, 60, "P" + std::to_string(page));
        h.write32(fe_card_page_jump + 4 * (page - 2), fe_page_texts_draw);
    }
    for (uint32_t page = 0; page < 50; ++page) {
        const bool drawn = page >= 2;
        psxhost::GuestData(h, fe_card_page_lines + page_lines_rec::size * page)
            .s16(drawn ? static_cast<int>(page_text_record(page)) : 0)
            .s16(drawn ? 1 : 0);
    }
}

}  // namespace fetest
