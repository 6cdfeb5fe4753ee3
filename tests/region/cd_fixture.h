// The region host set up for the CD-ROM library: region_main loaded with the synthetic image,
// the interrupt service started (the kernel delivering the drive's interrupt source 2 and the
// DMA interrupt as exceptions), the drive at register level over a synthetic disc (the
// DiscDrive's files are the sectors it reads; the resident drive routines' stand-ins share
// that disc), and the library's image data: the words that point at the drive's registers,
// the per-command tables written from the drive's own command description (cd_commands()),
// the name tables and the library's texts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "guest/region/cdrom.h"
#include "guest/region/sound.h"
#include "guest/region/time.h"
#include "host/hardware/bus_control.h"
#include "host/hardware/cd_dma.h"
#include "host/hardware/disc_drive.h"
#include "region_host.h"

namespace region_image {

constexpr uint32_t io_cd_bus_delay = 0x1F801020;   // the common bus delay register
constexpr uint32_t cd_names_area = 0x801D0000;     // the name strings of the synthetic image

// The name of command code c in the image's table (the drive's name, else a number of its own).
inline std::string cd_command_name(uint32_t c) {
    if (const psxhost::CdCommandInfo* info = psxhost::cd_command(static_cast<uint8_t>(c))) return info->name;
    return "Command" + std::to_string(c);
}
inline const char* cd_result_name(uint32_t r) {
    static const char* const names[8] = {"NoIntr", "DataReady", "Complete", "Acknowledge",
                                         "DataEnd", "DiskError", "Intr6", "Intr7"};
    return names[r & 7];
}

// The library's image data; the register words point at the drive at `regs`.
inline void write_cd(psxhost::Host& h, uint32_t regs = psxhost::kCdRegisters) {
    using namespace region;
    h.write32(gv_cd_reg_index, regs);
    h.write32(gv_cd_reg_cmd, regs + 1);
    h.write32(gv_cd_reg_param, regs + 2);
    h.write32(gv_cd_reg_intr, regs + 3);
    h.write32(gv_cd_reg_bus_delay, io_cd_bus_delay);
    h.write32(gv_cd_sound_regs, spu_reg_base);

    // The per-command tables from the drive's description of its commands.
    for (uint32_t c = 0; c < 32; ++c) {
        const psxhost::CdCommandInfo* info = psxhost::cd_command(static_cast<uint8_t>(c));
        h.write32(gv_cd_cmd_two_replies + 4 * c, info != nullptr && info->two_replies ? 1 : 0);
        h.write32(gv_cd_cmd_clears_ready + 4 * c, info != nullptr && info->clears_ready ? 1 : 0);
        h.write32(gv_cd_cmd_ack_status + 4 * c, info == nullptr || info->ack_status ? 1 : 0);
        h.write32(gv_cd_cmd_param_count + 4 * c, info != nullptr ? info->params : 0);
    }
    // The name strings, 16 bytes apart: the commands', then the result codes'.
    for (uint32_t c = 0; c < 32; ++c) {
        h.write_string(cd_names_area + 16 * c, cd_command_name(c));
        h.write32(gv_cd_command_names + 4 * c, cd_names_area + 16 * c);
    }
    for (uint32_t r = 0; r < 8; ++r) {
        h.write_string(cd_names_area + 0x200 + 16 * r, cd_result_name(r));
        h.write32(gv_cd_intr_names + 4 * r, cd_names_area + 0x200 + 16 * r);
    }
    // The interrupt core's dispatch table, one block per type 1..5.
    const uint32_t blocks[5] = {cd_core_data_ready, cd_core_complete, cd_core_acknowledge, cd_core_data_end,
                                cd_core_error};
    for (uint32_t t = 0; t < 5; ++t) h.write32(gv_cd_intr_blocks + 4 * t, blocks[t]);

    // The texts, each within the room the image gives it.
    h.write_string(txt_cd_timeout_banner, "cd timeout: ");
    h.write_string(txt_cd_timeout, "%s:(%s) %s %s\n");
    h.write_string(txt_cd_error_banner, "cd error\n");
    h.write_string(txt_cd_error, "%s: %02x %02x\n");
    h.write_string(txt_cd_odd_intr_banner, "cd: odd interrupt");
    h.write_string(txt_cd_odd_intr, "(%d)\n");
    h.write_string(txt_cd_label_done, "Done");
    h.write_string(txt_cd_label_data, "Data");
    h.write_string(txt_cd_command_trace, "%s\n");
    h.write_string(txt_cd_missing_params, "%s: no param\n");
    h.write_string(txt_cd_label_command, "Command");
    h.write_string(txt_cd_default, "<none>");

    h.write32(gv_cd_debug_level, 0);
    h.write8(gv_cd_done_result, 2);   // idle
}

// The start-up's and the sector transfers' image data: the commands whose parameter block is
// a position that command 2 sets first (6, read), the words that point at DMA channel 3, the
// DMA control register and the drive's bus configuration, the start-up texts, the library's
// identification and the read engine's hook and options (0).
constexpr uint8_t cd_needs_pos_commands[] = {6};
constexpr uint32_t io_cd_bus_config = 0x1F801018;  // the drive's bus configuration register
constexpr const char* cd_ident = "CD-ROM library";

inline void write_cd_start(psxhost::Host& h) {
    using namespace region;
    for (uint32_t c = 0; c < 32; ++c) h.write32(gv_cd_cmd_needs_pos + 4 * c, 0);
    for (uint8_t c : cd_needs_pos_commands) h.write32(gv_cd_cmd_needs_pos + 4 * c, 1);
    h.write32(gv_cd_reg_bus_timing, io_cd_bus_config);
    h.write32(gv_cd_reg_dma_enable, io_dma_ctrl);
    h.write32(gv_cd_reg_dma_addr, psxhost::kDmaCdrom);
    h.write32(gv_cd_reg_dma_block, psxhost::kDmaCdrom + 4);
    h.write32(gv_cd_reg_dma_chan, psxhost::kDmaCdrom + 8);
    h.write_string(txt_cd_start_failed, "CD start failed\n");
    h.write_string(txt_cd_unknown_name, "?");
    h.write_string(txt_cd_reset_banner, "CD reset\n");
    h.write_string(txt_cd_reset_ident, "lib %s\n");
    h.write_string(txt_cd_label_dma, "Transfer");
    h.write_string(gv_cd_ident_text, cd_ident);
    h.write32(gv_cd_read_callback, 0);
    h.write32(gv_cd_read_flags, 0);
}

}  // namespace region_image

namespace region_test {

// The fixture. `disc` holds the files; `drive` is the register-level drive over it.
class CdHost : public RegionHost {
protected:
    std::shared_ptr<DiscDrive> disc;
    std::shared_ptr<CdDrive> drive;
    std::shared_ptr<CdDma> cd_dma;             // set by set_up_cd_dma
    std::shared_ptr<BusControl> bus;

    void SetUp() override {
        RegionHost::SetUp();
        set_up_cd();
    }

    void set_up_cd() {
        disc = install_disc_drive(h);
        drive = install_cd_drive(h, disc);
        region_image::write_cd(h);
        region_image::write_cd_start(h);
        h.set_reg(reg::gp, region::region_gp);
        h.set_critical(true);
        h.call(region::rg_intr_start_front);   // leaves the critical section
    }

    // DMA channel 3 from the drive's data port, on the DMA control register (installed once,
    // shared with the graphics and sound devices), and the bus registers the transfers set.
    void set_up_cd_dma() {
        if (!dma_control) dma_control = install_dma_control(h);
        cd_dma = install_cd_dma(h, dma, dma_control);
        cd_dma->data = [this] { return drive->take_word(h); };
        bus = install_bus_control(h);
    }

    // The library's drive handler registered for interrupt source 2, as the reset does it.
    void hook_drive() { h.call(region::rg_set_callback_front, {2, region::rg_cd_intr_handler}); }

    // Ready for whole file loads: the drive's DMA and handler, short drive timings and short
    // blanks, and a step limit that a load of several sectors stays within.
    void set_up_loading() {
        set_up_cd_dma();
        hook_drive();
        h.log_writes(false);
        h.set_cycles_per_vblank(25000);
        h.set_step_limit(40'000'000);
        drive->ack_cycles = 2000;
        drive->complete_cycles = 10000;
    }

    // The vertical-blank count the library's waits read (func_80120814 with a0 = -1).
    uint32_t blanks() { return h.read32(region::gv_vsync_count); }

    // The texts printed on the console so far (kernel writes to file 1).
    std::string console() const { return kernel->console; }
};

}  // namespace region_test
