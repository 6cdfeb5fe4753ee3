// What the textmenu tests share: the textmenu module in the reference host with the
// resident program stood in by the host library (frames and presentation, vertical blanks,
// text output, sound routines, the loader), the overlay's guest data laid out with
// synthetic contents (fixed texts and formats, item labels, the 43-entry file list, the
// file name, the two sound value records) and the resident words the screen starts from.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "guest/textmenu/records.h"
#include "host/resident/audio_services.h"
#include "host/resident/file_load.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/text_services.h"

namespace tmtest {

using namespace psxhost;

// ---- the module's routines ----
constexpr uint32_t kRoot = 0x80136000;
constexpr uint32_t kDispatcher = 0x801361BC;
constexpr uint32_t kMainPage = 0x80136244;
constexpr uint32_t kSoundPage1 = 0x80136698;
constexpr uint32_t kSoundPage2 = 0x8013684C;

// ---- resident words ----
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;
constexpr uint32_t kPacketPtr = gv_main + main_rec::packet_ptr;
constexpr uint32_t kBufIndex = gv_main + main_rec::buf_index;
constexpr uint32_t kGameMode = gv_main + main_rec::game_mode;
constexpr uint32_t kScreenFlags = gv_main + main_rec::screen_flags;
constexpr uint32_t kHeld = gv_input + input_rec::held;
constexpr uint32_t kEdge = gv_input + input_rec::edge;
constexpr uint32_t kRepeat = gv_input + input_rec::repeat;
constexpr uint32_t buffer(uint32_t b) { return gv_main + main_rec::buf + frame_buf_rec::size * b; }
constexpr uint32_t ot_entry(uint32_t b, uint32_t k) { return buffer(b) + frame_buf_rec::ot + 4 * k; }
constexpr uint32_t kStartFrameCount = 500;
constexpr uint16_t kOldGameMode = 0x77;
constexpr uint16_t kOldScreenFlags = 0x8101;        // bit 1 clear, other bits set

// ---- the synthetic guest data ----
constexpr int16_t kClearRect[4] = {8, 16, 320, 224};
constexpr uint32_t kLabels = 0x80137000;            // the three label strings, 16 bytes apart
inline std::string label_text(uint32_t r) { return "ITEM" + std::to_string(r); }
inline std::string entry_title(uint32_t e) { return "TITLE" + std::to_string(e); }
inline std::string entry_label(uint32_t e) { return "L" + std::to_string(e); }
// The two code bytes of entry e: 'A' + e % 26, then 'a' + e % 26.
inline char code_first(uint32_t e) { return static_cast<char>('A' + e % 26); }
inline char code_second(uint32_t e) { return static_cast<char>('a' + e % 26); }
constexpr const char* kFileName = "ZZSOUND.BIN";
constexpr uint32_t kPlayImage1 = 0x5A5A0001, kPlayImage2 = 0x5A5A0002;   // play_result in the image
constexpr uint32_t entry_addr(uint32_t e) { return gv_file_entries + file_entry_rec::size * e; }

// The texts of the fixed lines and formats.
constexpr const char* kTitleMain = "SOUND MENU";
constexpr const char* kStatusFormat = "%d %x %x %d";

class TextMenuTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/textmenu.so");
        fresh();
    }

    // The stand-ins, the guest data and the resident words anew (also between the cases of
    // a table).
    void fresh() {
        h.clear_records();
        install_vsync_services(h);
        frames = install_frame_services(h);
        text = install_text_services(h);
        audio = install_audio_services(h);
        loader = install_load_services(h);
        loader->polls_while_loading = 3;
        lay_out_overlay();
        lay_out_resident();
    }

    void lay_out_overlay() {
        for (uint32_t f = 0; f < 4; ++f) h.write16(gv_clear_rect + 2 * f, static_cast<uint16_t>(kClearRect[f]));
        h.write_string(tm_title_main, kTitleMain);
        h.write_string(tm_fmt_string, "%s");
        h.write_string(tm_title_sound1, "SOUND TEST 1");
        h.write_string(tm_line_196, "UP DOWN: ID");
        h.write_string(tm_line_210, "START: MENU");
        h.write_string(tm_fmt_status, kStatusFormat);
        h.write_string(tm_title_sound2, "SOUND TEST 2");
        h.write_string(tm_line_180, "R1: REVERB");
        for (uint32_t r = 0; r < 3; ++r) {
            h.write_string(kLabels + 16 * r, label_text(r));
            h.write32(gv_item_labels + 4 * r, kLabels + 16 * r);
        }
        for (uint32_t e = 0; e < tm_file_count; ++e) {
            h.fill(entry_addr(e), file_entry_rec::size, 0);
            h.write_string(entry_addr(e) + file_entry_rec::title, entry_title(e));
            h.write_string(entry_addr(e) + file_entry_rec::label, entry_label(e));
            h.write8(entry_addr(e) + file_entry_rec::code, static_cast<uint8_t>(code_first(e)));
            h.write8(entry_addr(e) + file_entry_rec::code + 1, static_cast<uint8_t>(code_second(e)));
        }
        h.fill(gv_file_name, 16, 0);
        h.write_string(gv_file_name, kFileName);
        for (uint32_t rec : {gv_sound_info1, gv_sound_info2}) {
            h.write32(rec + sound_info_rec::value_a, 0xEEEE0000);
            h.write32(rec + sound_info_rec::value_b, 0xEEEE0001);
        }
        h.write32(gv_sound_info1 + sound_info_rec::play_result, kPlayImage1);
        h.write32(gv_sound_info2 + sound_info_rec::play_result, kPlayImage2);
        // Words the root sets, holding something else before.
        h.write32(gv_file_index, 7);
        h.write32(gv_menu_page, 9);
        h.write32(gv_menu_item, 9);
        h.write32(gv_sound_id, 0x1234);
        h.write32(gv_sound_flag, 1);
    }

    void lay_out_resident() {
        h.write32(kFrameCount, kStartFrameCount);
        h.write32(kBufIndex, 1);
        h.write16(kGameMode, kOldGameMode);
        h.write16(kScreenFlags, kOldScreenFlags);
        h.write32(kHeld, 0);
        h.write32(kEdge, 0);
        h.write32(kRepeat, 0);
        for (uint32_t b : {0u, 1u}) h.write8(buffer(b) + frame_buf_rec::clear_flag, 0);
    }

    // Pad words as the resident program leaves them for a frame.
    void pad(uint32_t held, uint32_t edge, uint32_t repeat) {
        h.write32(kHeld, held);
        h.write32(kEdge, edge);
        h.write32(kRepeat, repeat);
    }

    // The texts printed, as "x,y text" in order, through one output.
    psxhost::Recorded<std::string> printed(TextService::Output output) const {
        psxhost::Recorded<std::string> out{"the lines printed"};
        for (const TextService::Line& l : text->printed(output))
            out.push_back(std::to_string(l.x) + "," + std::to_string(l.y) + " " + l.text);
        return out;
    }

    std::shared_ptr<FrameService> frames;
    std::shared_ptr<TextService> text;
    std::shared_ptr<AudioService> audio;
    std::shared_ptr<LoadService> loader;
    // The name of every file load started (res_start_file_load), in order.
    psxhost::Recorded<std::string> file_loads() const { return loader->file_names(); }
};

// The bar's colours (red in the low byte) and its corners for item s.
constexpr uint32_t kBarColors[4] = {0xC8DCF5, 0x2846E6, 0x3C46C4, 0x080A5F};
inline void expect_bar(const GpuPrim& b, uint32_t item) {
    EXPECT_EQ(b.code, 0x3A) << "shaded four-vertex polygon, semi-transparent";
    ASSERT_EQ(b.kind, GpuPrim::Kind::ShadedQuad);
    const int16_t top = static_cast<int16_t>(102 + 20 * item), bottom = static_cast<int16_t>(109 + 20 * item);
    const int16_t xs[4] = {144, 264, 144, 264}, ys[4] = {top, top, bottom, bottom};
    for (unsigned i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.v[i].color, kBarColors[i]);
        EXPECT_EQ(b.v[i].x, xs[i]);
        EXPECT_EQ(b.v[i].y, ys[i]);
    }
}

}  // namespace tmtest
