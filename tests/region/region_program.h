// The whole region program on the reference host: both region modules over the synthetic
// image, and one call that installs every device the region program's libraries drive -
// the kernel with its exceptions and the DMA interrupt register (region_host.h), the root
// counters, the serial port with a controller on each connector, the GPU with its DMA
// channels, the drive at register level over an ISO image with its DMA channel and bus
// registers, the sound chip with its DMA channel - with the image data those libraries read.
// The launcher's side: launch_rec written before the run (launch_block.h), the program
// entered at its start code with ra at the sentinel, and v0 and the block read back after
// main's return.
#pragma once

#include <memory>

#include "cd_fixture.h"
#include "guest/region/main.h"
#include "guest/region/modes.h"
#include "guest/region/players.h"
#include "host/hardware/controller_port.h"
#include "host/hardware/timers.h"
#include "host/testing/iso9660.h"
#include "launch_block.h"
#include "main_disc.h"
#include "match_fixture.h"
#include "meter_fixture.h"

namespace region_test {

class ProgramHost : public CdHost {
protected:
    std::shared_ptr<Timers> timers;
    std::shared_ptr<ControllerPort> pads;
    IsoImage iso;
    static constexpr uint32_t kFrame = 200000;   // cycles per vertical blank

    void SetUp() override { install_region_devices(); }

    // Every device of the region libraries with the synthetic image, and the disc's files.
    void install_region_devices() {
        set_up({"region_extra"});
        h.log_writes(false);
        set_up_graphics();
        set_up_sound();
        disc = install_disc_drive(h);
        drive = install_cd_drive(h, disc);
        region_image::write_cd(h);
        region_image::write_cd_start(h);
        set_up_cd_dma();
        timers = install_timers(h);
        region_image::write_ports(h);
        pads = install_controller_port(h);
        h.use_kernel_exceptions(true);
        h.cpu().cop0[PSX_COP0_STATUS] = 0x00000401;
        h.set_cycles_per_vblank(kFrame);
        h.set_step_limit(50'000'000);
        disc->read_start_cycles = disc->sector_cycles = 40000;   // the read engine keeps up with this pace
        std::vector<uint8_t> prefix(region::path_prefix_bytes, 0);
        prefix[0] = '\\';
        h.write_bytes(region::gv_path_prefix, prefix.data(), prefix.size());
        h.write_string(region::gv_stop_format, "load: %s\n");
        region_launch::write_image_words(h);
        write_program_data();
        region_disc::write_names(h);
        region_disc::lay_out(iso, h);
        iso.lay_out();
        iso.place(*disc);
    }

    // The program data the fighters, the meter and the match read, as the image holds it: the
    // fighters' tables (sine, length, arctangent, opponent, sound and effect tables, the rest
    // pose, the root matrix), the meter's digit tables, the match's texts, menu lists and
    // pictures, and the scripts the round loop hands the players. The image descriptors these
    // fixtures also write are the image file's to set: main's uploads record them.
    void write_program_data() {
        fighter_image::write_tables(h);
        meter_image::write_tables(h);
        match_image::write_texts(h);
        match_image::write_pictures(h);
        write_scripts();
    }
    // The start scripts place both players (x, y, z and the heading the round loop patches at
    // +8) and play the punch (script A) and the guard (script B): the record that gets script A
    // punches for the whole fight, its glove landing every 16 frames (fighter_punch_data.h).
    // The endings' scripts play the guard.
    void write_scripts() {
        using namespace region;
        const uint16_t a[] = {0x000F, 0, 0, static_cast<uint16_t>(place_z0), 0, punch_image::anim_jab, 16, script_end};
        const uint16_t b[] = {0x000F, 0, 0, static_cast<uint16_t>(place_z1), 0, punch_image::anim_guard, 16, script_end};
        for (uint32_t k = 0; k < 8; ++k) {
            h.write16(script_start_a + 2 * k, a[k]);
            h.write16(script_start_b + 2 * k, b[k]);
        }
        for (uint32_t s : {script_decision_win, script_decision_close, script_decision_odd, script_decision_even,
                           script_ko_fresh, script_ko_tired, script_ko_spent, script_ko_champion, gv_ending_anim}) {
            const uint16_t halves[] = {0x0000, punch_image::anim_guard, 16, script_end};
            for (uint32_t k = 0; k < 4; ++k) h.write16(s + 2 * k, halves[k]);
        }
    }

    // The launcher: the program entered at its start code, run until main returns to the
    // sentinel; v0.
    uint32_t launch() { return h.call(region::rg_start_code); }
};

}  // namespace region_test
