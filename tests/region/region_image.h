// A synthetic image of the region program's data for tests of region_main, region_extra
// and region_other: the words that hold hardware register addresses, the service table,
// the character-class table, the formatter's digit strings and jump table, the format texts
// the services print, the controller library's initial words, the controller poll's and the vibration's data, the GTE library's tables and
// kernel patch blocks. Each area has its own write routine; install_region_image writes them
// all. The values are the ones the routines need to work against the reference host's
// devices; a test overrides what it studies.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "guest/region/cdrom.h"
#include "guest/region/console.h"
#include "guest/region/gpu.h"
#include "guest/region/gte.h"
#include "guest/region/pads.h"
#include "guest/region/ports.h"
#include "guest/region/render.h"
#include "guest/region/sound.h"
#include "guest/region/system.h"
#include "guest/region/time.h"
#include "host/core/host.h"

namespace region_image {

// ---- hardware registers the pointer words designate ----
constexpr uint32_t io_intr_status = 0x1F801070;   // interrupt status (I_STAT); mask at +4
constexpr uint32_t io_intr_mask = 0x1F801074;
constexpr uint32_t io_dma_base = 0x1F801080;      // DMA channel groups, 16 bytes per channel
constexpr uint32_t io_dma_ctrl = 0x1F8010F0;      // DMA control register
constexpr uint32_t io_dma_intr = 0x1F8010F4;      // DMA interrupt register
constexpr uint32_t io_vblank_reg = 0x1F8010FC;    // the register the vertical-blank start sets to 0x100
constexpr uint32_t io_rcnt_base = 0x1F801100;     // root counters, 16 bytes per counter
constexpr uint32_t io_frame_timer = 0x1F801110;   // counter 1 count: the frame wait's timer
constexpr uint32_t io_sio0 = 0x1F801040;          // serial port 0
constexpr uint32_t io_display_status = 0x1F801814;
constexpr uint32_t io_gp0 = 0x1F801810;           // GPU data port (GPUREAD); GP1 / GPUSTAT at +4
constexpr uint32_t io_gp1 = 0x1F801814;
constexpr uint32_t io_dma2 = 0x1F8010A0;          // DMA channel 2: MADR, BCR at +4, CHCR at +8
constexpr uint32_t io_dma6 = 0x1F8010E0;          // DMA channel 6

// ---- the interrupt-callback service and its sub-services ----
constexpr uint32_t intr_service_table = 0x80134BC4;   // intr_service_rec (7 words, up to gv_intr_service)

inline void write_system(psxhost::Host& h) {
    using namespace region;
    h.write32(gv_intr_service, intr_service_table);
    h.write32(intr_service_table + 0, 0);
    h.write32(intr_service_table + intr_service_rec::set_dma_callback, 0);
    h.write32(intr_service_table + intr_service_rec::set_callback, rg_set_callback);
    h.write32(intr_service_table + intr_service_rec::start, rg_intr_start);
    h.write32(intr_service_table + intr_service_rec::stop, rg_intr_stop);
    h.write32(intr_service_table + intr_service_rec::set_vsync_callback, 0);
    h.write32(intr_service_table + intr_service_rec::restart, rg_intr_restart);
    h.write32(gv_intr_status_reg, io_intr_status);
    h.write32(gv_intr_mask_reg, io_intr_mask);
    h.write32(gv_dma_ctrl_reg, io_dma_ctrl);
    h.write32(gv_intr_unserved, 0);
    h.write32(gv_vblank_reg_ptr, io_vblank_reg);
    h.write32(gv_dma_intr_reg_ptr, io_dma_intr);
    h.write32(gv_dma_regs_ptr, io_dma_base);
    h.write_string(txt_intr_not_started, "intr: not started %04x\n");
    h.write_string(txt_intr_unserved, "intr: unserved %04x %04x\n");
    h.write_string(txt_dma_error, "dma: error %08x\n");
    h.write_string(txt_dma_channel, "dma %d: %08x\n");
}

// ---- frame wait, video mode, root counters (words named in guest/region/time.h) ----
inline void write_time(psxhost::Host& h) {
    using namespace region;
    h.write32(gv_display_status_reg, io_display_status);
    h.write32(gv_frame_timer_reg, io_frame_timer);
    h.write32(gv_frame_wait_mark, 0);
    h.write32(gv_frame_wait_vsync, 0);
    h.write_string(txt_frame_timeout, "frame wait: time out\n");
    h.write32(gv_intr_regs_ptr, io_intr_status);
    h.write32(gv_rcnt_regs_ptr, io_rcnt_base);
    const uint32_t bits[4] = {0x10, 0x20, 0x40, 0x01};   // counters 0-2, then the vertical blank
    for (uint32_t n = 0; n < 4; ++n) h.write32(gv_rcnt_irq_bits + 4 * n, bits[n]);
}

// ---- character classes, formatter data (words named in guest/region/console.h) ----
inline uint8_t char_class(int c) {
    using namespace region;
    if (c >= 'A' && c <= 'Z') return class_upper | (c <= 'F' ? class_hex : 0);
    if (c >= 'a' && c <= 'z') return class_lower | (c <= 'f' ? class_hex : 0);
    if (c >= '0' && c <= '9') return class_digit | class_hex;
    if (c == ' ') return class_space | class_blank;
    if (c >= '\t' && c <= '\r') return class_space | class_control;
    if (c < 0x20 || c == 0x7F) return class_control;
    if (c < 0x7F) return class_punct;
    return 0;
}

// The formatter's path for a character after '%' (the echo path for every other one).
inline uint32_t fmt_path(int c) {
    switch (c) {
    case ' ': return 0x80118880;
    case '#': return 0x80118890;
    case '*': return 0x80118898;
    case '+': return 0x801188BC;
    case '.': return 0x801188C4;
    case '0': return 0x8011894C;
    case 'L': return 0x801189B0;
    case 'h': return 0x801189B8;
    case 'l': return 0x801189C0;
    case 'c': return 0x801189C8;
    case 'd': case 'i': return 0x801189E4;
    case 'n': return 0x80118A2C;
    case 'o': return 0x80118A68;
    case 'X': return 0x80118AA0;
    case 's': return 0x80118AB0;
    case 'u': return 0x80118B10;
    case 'x': case 'p': return 0x80118B48;
    default: return (c >= '1' && c <= '9') ? 0x80118954 : 0x80118E18;
    }
}

// The class bytes of characters 0xE7 and above lie in the GPU library's state block
// (gv_gpu_lib, 0x8012F3C8), which write_gpu writes after this table.
inline void write_format(psxhost::Host& h) {
    using namespace region;
    for (int c = -1; c < 256; ++c) h.write8(gv_char_class + 1 + static_cast<uint32_t>(c), char_class(c));
    h.write_string(gv_fmt_digits, "0123456789ABCDEF");
    h.write_string(gv_fmt_null_text, "(null)");
    h.write_string(gv_fmt_digits_alt, "0123456789abcdef");
    for (uint32_t c = 0; c < fmt_table_size; ++c) h.write32(gv_fmt_table + 4 * c, fmt_path(static_cast<int>(c)));
}

// ---- controller library (words named in guest/region/ports.h) ----
inline void write_ports(psxhost::Host& h) {
    using namespace region;
    h.write32(gv_port_first, 0);
    h.write32(gv_port_last, 1);
    h.write32(gv_port_decode_due, 0xFFFFFFFF);
    h.write32(gv_port_decode_due + 4, 0xFFFFFFFF);
    h.write32(gv_port_intc_regs, io_intr_status);
    h.write32(gv_port_sio_regs, io_sio0);
    h.write32(gv_port_sio_regs2, io_sio0);
    h.write32(gv_port_sio_regs3, io_sio0);
    const uint32_t steps[5] = {rg_port_step0, rg_port_step1, rg_port_step2, rg_port_step3, rg_port_step4};
    for (uint32_t k = 0; k < 5; ++k) h.write32(gv_port_step_table + 4 * k, steps[k]);
    h.write32(gv_port_frame_hooks_on, 0);
    h.write32(gv_port_hook_vblank, 0);
    h.write32(gv_port_hook_frame2, 0);
    h.write32(gv_port_hook_frame1, 0);
}

// ---- GTE library data (words named in guest/region/gte.h) ----
// The kernel patch blocks: six words the kernel must hold and six written in their place.
constexpr uint32_t kernel_patch_old[6] = {0x24080001, 0x24090002, 0x240A0003, 0x240B0004, 0x240C0005, 0x240D0006};
constexpr uint32_t kernel_patch_new[6] = {0x24080011, 0x24090012, 0x240A0013, 0x240B0014, 0x240C0015, 0x240D0016};

// gv_rsqrt_table entry i: 4096 / sqrt((64 + i) / 64), rounded.
inline int16_t rsqrt_entry(uint32_t i) {
    return static_cast<int16_t>(std::lround(32768.0 / std::sqrt(64.0 + static_cast<double>(i))));
}

// gv_sincos_table word i: the sine of angle i (4096 a turn) in the low half, the cosine in
// the high half, 4.12 rounded.
inline uint32_t sincos_word(uint32_t i) {
    const double a = 2.0 * 3.14159265358979323846 * static_cast<double>(i) / 4096.0;
    const auto s = static_cast<uint16_t>(static_cast<int16_t>(std::lround(4096.0 * std::sin(a))));
    const auto c = static_cast<uint16_t>(static_cast<int16_t>(std::lround(4096.0 * std::cos(a))));
    return static_cast<uint32_t>(s) | static_cast<uint32_t>(c) << 16;
}

inline void write_gte(psxhost::Host& h) {
    using namespace region;
    for (uint32_t k = 0; k < kernel_patch_words; ++k) {
        h.write32(gv_kernel_patch_old + 4 * k, kernel_patch_old[k]);
        h.write32(gv_kernel_patch_new + 4 * k, kernel_patch_new[k]);
    }
    for (uint32_t i = 0; i < rsqrt_entries; ++i) h.write16(gv_rsqrt_table + 2 * i, static_cast<uint16_t>(rsqrt_entry(i)));
    for (uint32_t i = 0; i < sincos_entries; ++i) h.write32(gv_sincos_table + 4 * i, sincos_word(i));
}

// ---- the GPU library (words named in guest/region/gpu.h) ----
constexpr uint32_t gpu_dev_table = 0x80100580;    // gpu_dev_ops_rec (read-only data)
constexpr uint16_t gpu_vram_w[3] = {1024, 1024, 1024};   // per GPU kind
constexpr uint16_t gpu_vram_h[3] = {512, 512, 1024};
constexpr uint32_t gpu_copy_tag = 0x04FFFFFF, gpu_copy_command = 0x80000000;
constexpr uint32_t gpu_tail_tag = 0x00FFFFFF;     // the tail packet ends every table's list
constexpr uint16_t gpu_disp_range[2][2] = {{0x260, 0xC60}, {0x274, 0xC74}};   // NTSC, PAL (all five widths)
constexpr uint8_t gpu_disp_scale[5] = {10, 8, 5, 4, 7};

inline void write_gpu(psxhost::Host& h) {
    using namespace region;
    namespace L = gpu_lib_rec;
    namespace D = gpu_dev_ops_rec;
    for (uint32_t o = 0; o < L::size; o += 4) h.write32(gv_gpu_lib + o, 0);
    h.write32(gpu_lib(L::dev_ops), gpu_dev_table);
    h.write32(gpu_lib(L::print_hook), rg_print);
    for (uint32_t t = 0; t < 3; ++t) {
        h.write16(gpu_lib(L::vram_w_table) + 4 * t, gpu_vram_w[t]);
        h.write16(gpu_lib(L::vram_h_table) + 4 * t, gpu_vram_h[t]);
    }
    h.write32(gpu_lib(L::copy_packet), gpu_copy_tag);
    h.write32(gpu_lib(L::copy_packet) + 4, gpu_copy_command);
    h.write32(gpu_ot_tail_packet, gpu_tail_tag);
    h.write32(gpu_ot_end_packet, gpu_end_packet_tag);
    for (uint32_t m = 0; m < 2; ++m) {
        for (uint32_t i = 0; i < 5; ++i) {
            h.write16(gpu_lib(L::disp_range_table) + 4 * (5 * m + i), gpu_disp_range[m][0]);
            h.write16(gpu_lib(L::disp_range_table) + 4 * (5 * m + i) + 2, gpu_disp_range[m][1]);
        }
    }
    for (uint32_t i = 0; i < 5; ++i) h.write8(gpu_lib(L::disp_scale_table) + i, gpu_disp_scale[i]);
    h.write32(gpu_lib(L::gp0_port), io_gp0);
    h.write32(gpu_lib(L::gp1_port), io_gp1);
    for (uint32_t k = 0; k < 3; ++k) {
        h.write32(gpu_lib(L::dma2_madr) + 4 * k, io_dma2 + 4 * k);
        h.write32(gpu_lib(L::dma6_madr) + 4 * k, io_dma6 + 4 * k);
    }
    h.write32(gpu_lib(L::dpcr), io_dma_ctrl);
    for (uint32_t o = 0; o < D::size; o += 4) h.write32(gpu_dev_table + o, 0);
    const std::pair<uint32_t, uint32_t> slots[] = {
        {D::enqueue, rg_gpu_enqueue},           {D::fill, rg_gpu_dev_fill},
        {D::gp1_write, rg_gpu_dev_gp1},         {D::gp0_words, rg_gpu_dev_gp0_words},
        {D::draw_chain, rg_gpu_dev_draw_chain}, {D::download, rg_gpu_dev_download},
        {D::upload, rg_gpu_dev_upload},         {D::ot_clear, rg_gpu_dev_ot_clear},
        {D::reset, rg_gpu_dev_reset},           {D::status, rg_gpu_dev_status},
        {D::sync, rg_gpu_dev_sync},
    };
    for (auto [slot, routine] : slots) h.write32(gpu_dev_table + slot, routine);
    h.write_string(txt_gpu_reset, "gpu reset: %08x %08x\n");
    h.write_string(txt_gpu_reset_partial, "gpu reset(%d)\n");
    h.write_string(txt_gpu_debug, "gpu debug %d: kind %d, flag %d\n");
    h.write_string(txt_gpu_queue_mode, "gpu queue(%d)\n");
    h.write_string(txt_gpu_draw_done, "gpu done(%08x)\n");
    h.write_string(txt_gpu_blank, "gpu blank(%d)\n");
    h.write_string(txt_gpu_sync, "gpu sync(%d)\n");
    h.write_string(0x801003B4, "bad %s\n");
    h.write_string(0x801003C0, "(%d,%d)-(%d,%d)\n");
    h.write_string(0x801003D4, "%s");
    h.write_string(0x801003D8, "fill rect");
    h.write_string(0x801003E4, "fill area");
    h.write_string(0x801003F0, "upload");
    h.write_string(0x801003FC, "download");
    h.write_string(0x80100408, "copy");
    h.write_string(txt_ot_clear, "ot clear(%08x,%d)\n");
    h.write_string(txt_ot_clear_back, "ot clear6(%08x,%d)\n");
    h.write_string(txt_gpu_draw_list, "gpu draw(%08x)\n");
    h.write_string(0x80100458, "draw env(%08x)\n");
    h.write_string(0x80100470, "draw env(%d,%08x)\n");
    h.write_string(0x8010048C, "disp env(%08x)\n");
    h.write_string(txt_gpu_timeout, "gpu time out: %d %08x %08x %08x\n");
    h.write_string(0x801004D8, "load\n");
}

// ---- the renderer: the primitive-list renderer's handler table ----
inline void write_render(psxhost::Host& h) {
    using namespace region;
    for (unsigned i = 0; i < 8; ++i) h.write32(rg_prim_types + 4 * i, rg_prim_handlers[i]);
}

// ---- the sound driver and the game's sound data: the start's 16-byte upload block, the
// reverb presets, the tick-busy word and the fade step (initialised data), the game's
// sound table and the sine table (written by RegionHost::set_up_sound, so that the tests
// of other areas keep their zeros there) ----
// The block's bytes: 0x10 + i, so an upload shows where each byte went.
constexpr uint8_t sound_block_byte(uint32_t i) { return static_cast<uint8_t>(0x10 + i); }
// The game's sound table (24 u16 at 0x8012E7B8, high byte program, low byte tone): sound n
// plays program n, tone n & 3; sound 23 plays nothing (bit 15).
constexpr uint32_t game_sound_table = 0x8012E7B8;   // gv_sound_table
constexpr uint16_t sound_table_entry(uint32_t n) {
    return n == 23 ? uint16_t{0x8000} : static_cast<uint16_t>(n << 8 | (n & 3));
}
// The region program's sine table (1024 s16 at gv_sine_table, 1.0 = 1024).
inline int16_t sine_entry(uint32_t i) {
    return static_cast<int16_t>(std::lround(1024.0 * std::sin(6.283185307179586 * i / 1024.0)));
}
// Reverb preset row r, halfword k: a pattern the reverb control's tests can tell apart.
constexpr uint16_t reverb_preset(uint32_t row, uint32_t k) { return static_cast<uint16_t>(0x100 * (row + 1) + k); }

inline void write_sound(psxhost::Host& h) {
    using namespace region;
    for (uint32_t i = 0; i < snd_upload_block_size; ++i) h.write8(snd_upload_block + i, sound_block_byte(i));
    for (uint32_t row = 0; row < snd_reverb_preset_rows; ++row)
        for (uint32_t k = 0; k < snd_reverb_preset_halfs; ++k)
            h.write16(gv_snd_reverb_presets + 2 * (snd_reverb_preset_halfs * row + k), reverb_preset(row, k));
    h.write32(gv_snd_tick_mode, 0);
    h.write8(gv_snd_fade_step, 0);
    for (uint32_t n = 0; n < 24; ++n) h.write16(game_sound_table + 2 * n, sound_table_entry(n));
    for (uint32_t i = 0; i < 1024; ++i) h.write16(gv_sine_table + 2 * i, static_cast<uint16_t>(sine_entry(i)));
}

// ---- the CD-ROM library's directory lookup (words named in guest/region/cdrom.h) ----
// The path-table stamp starts unlike any lid count the drive reaches in a test, so the first
// lookup reads the volume descriptor and the path table; no directory is cached.
inline void write_cd_lookup(psxhost::Host& h) {
    using namespace region;
    h.write32(gv_cd_path_table_stamp, 0xFFFFFFFF);
    h.write32(gv_cd_cached_dir, 0);
    h.write_bytes(gv_cd_volume_ident, "CD001", 5);
    h.write_string(gv_cd_name_self, ".");
    h.write_string(gv_cd_name_parent, "..");
    h.write_string(txt_cd_path_too_deep, "%s: too deep %d\n");
    h.write_string(txt_cd_dir_not_found, "%s: no dir\n");
    h.write_string(txt_cd_dir_unread, "dir failed\n");
    h.write_string(txt_cd_file_search, "search %s\n");
    h.write_string(txt_cd_file_found, "found %s\n");
    h.write_string(txt_cd_file_not_found, "%s: no file\n");
    h.write_string(txt_cd_volume_unread, "volume not read\n");
    h.write_string(txt_cd_volume_foreign, "not a volume\n");
    h.write_string(txt_cd_path_table_unread, "path table %d not read\n");
    h.write_string(txt_cd_path_table_read, "path table\n");
    h.write_string(txt_cd_path_table_entry, "%d %d %d %s\n");
    h.write_string(txt_cd_path_table_count, "%d dirs\n");
    h.write_string(txt_cd_dir_sector_unread, "dir not read\n");
    h.write_string(txt_cd_dir_read, "dir\n");
    h.write_string(txt_cd_dir_entry, "%x:%x:%x %d %s\n");
    h.write_string(txt_cd_dir_count, "%d files\n");
}

// ---- the controller poll's actuator table and the vibration levels' data (words named in
// guest/region/pads.h) ----
// The actuator table an extended pad gets: actuator 0 from byte 0, actuator 1 from byte 1.
constexpr uint8_t pad_act_params[6] = {0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF};
// Player n's vibration is on while option bit 0x100 << n is set.
constexpr uint32_t vib_option_mask(uint32_t n) { return 0x100u << n; }
// Pattern byte j of strength class c: 0x10 c + j + 1, so each byte tells its row and column.
constexpr uint8_t vib_pattern(uint32_t c, uint32_t j) { return static_cast<uint8_t>(0x10 * c + j + 1); }

inline void write_pads(psxhost::Host& h) {
    using namespace region;
    h.write_bytes(gv_act_params, pad_act_params, sizeof pad_act_params);
    for (uint32_t n = 0; n < 2; ++n) h.write32(gv_vib_option_mask + 4 * n, vib_option_mask(n));
    for (uint32_t c = 0; c < 8; ++c)
        for (uint32_t j = 0; j < 8; ++j) h.write8(gv_vib_pattern_table + 8 * c + j, vib_pattern(c, j));
}

inline void install_region_image(psxhost::Host& h) {
    write_system(h);
    write_time(h);
    write_format(h);
    write_ports(h);
    write_gte(h);
    write_gpu(h);
    write_render(h);
    write_cd_lookup(h);
    write_pads(h);
}

}  // namespace region_image
