// The region program from its start code to its shut-down on every device of its libraries
// (region_program.h) with the synthetic disc (main_disc.h): the start-up's uploads and banks
// over the GPU and the sound chip, the files taken from the disc image, a negative attract
// code, the shut-down and launch_rec as the launcher reads it back.
#include <gtest/gtest.h>

#include "guest/region/game_services.h"
#include "guest/region/players.h"
#include "guest/region/screen.h"
#include "guest/region/sound_services.h"
#include "region_program.h"

namespace {

using namespace region;
using namespace region_test;
using region_launch::Launch;

class MainProgram : public ProgramHost {
protected:
    uint16_t frame_flags_at_run = 0xFFFF;
    std::vector<uint8_t> slot0_at_run, slot1_at_run;
    std::vector<uint16_t> vram_at_run;

    void SetUp() override {
        ProgramHost::SetUp();
        pending_callees(h);
        load_from_disc_image();
    }
    // The files come from the disc image without the drive (the drive's reads are the CD-ROM
    // library's own flow): the loader answered from the ISO's contents, into the caller's
    // area or a block of the program's own heap (the heap allocation runs, then the copy).
    static constexpr uint32_t kCopy = 0x801FFFF0;   // where the allocation returns to
    std::vector<uint8_t> pending_bytes;
    uint32_t pending_ra = 0;
    void load_from_disc_image() {
        h.stand_in(rg_load_file, [this](psxhost::Host& hh) {
            const uint32_t name = hh.arg(0), dest = hh.arg(1);
            std::string file;
            int entry = -1;
            if (hh.read8(name) == 0) {
                entry = hh.read8(name + 1);
                file = hh.read_string(name + 2);
            } else {
                file = hh.read_string(name);
            }
            file = "\\" + file.substr(0, file.find(';'));
            std::vector<uint8_t> bytes = iso.entry(file).content;
            if (entry >= 0) {
                auto word = [&](size_t at) { return uint32_t(bytes[at]) | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24; };
                const uint32_t off = word(8 * entry), size = word(8 * entry + 4);
                bytes = std::vector<uint8_t>(bytes.begin() + off, bytes.begin() + off + size);
            }
            hh.write32(gv_last_file_size, static_cast<uint32_t>(bytes.size()));
            if (dest != 0) {
                hh.write_bytes(dest, bytes.data(), bytes.size());
                hh.ret(dest);
                return;
            }
            pending_bytes = bytes;
            pending_ra = hh.reg(psxhost::reg::ra);
            hh.set_reg(psxhost::reg::a0, static_cast<uint32_t>((bytes.size() + 3) & ~size_t{3}));
            hh.set_reg(psxhost::reg::ra, kCopy);
            hh.jump(rg_heap_alloc);
        }, "load_file");
        h.stand_in(kCopy, [this](psxhost::Host& hh) {
            const uint32_t at = hh.reg(psxhost::reg::v0);
            hh.write_bytes(at, pending_bytes.data(), pending_bytes.size());
            hh.jump(pending_ra);
        }, "load_file_copy");
    }
    // Routines other helpers build: the stick tables and the match controller, whose first
    // attract run ends the program here.
    void pending_callees(psxhost::Host& host) {
        host.stand_in_value(rg_stick_tables, 0, "stick_tables");
        host.stand_in(rg_match, [this](psxhost::Host& hh) {
            frame_flags_at_run = hh.read16(gv_frame_flags);
            slot0_at_run = hh.read_bytes(gv_char_data, 64);
            slot1_at_run = hh.read_bytes(char_file1, 64);
            const region_disc::Tim& t0 = region_disc::kImages[0];
            const region_disc::Tim& t2 = region_disc::kImages[2];
            vram_at_run = {gpu->vram->at(t0.x, t0.y), gpu->vram->at(t2.x + 2, t2.y + 1),
                           gpu->vram->at(512 + 3, 256 + 1)};
            hh.ret(0xFFFFFFFF);
        }, "match");
    }
};

TEST_F(MainProgram, StartsUpOnTheDevicesAndHandsTheBlockBack) {
    Launch l;
    l.flags = 0x0003;
    l.values = 0x0004;
    l.param16 = 2500;
    l.param18 = 60;
    region_launch::write_launch(h, l);
    EXPECT_EQ(launch(), 0u);
    EXPECT_FALSE(h.stopped()) << h.stop_reason();
    // the first attract run: the sequencer ticking, both character files in their slots
    EXPECT_EQ(frame_flags_at_run, frame_flag::sequencer);
    EXPECT_EQ(slot0_at_run, region_disc::character_file(0));
    EXPECT_EQ(slot1_at_run, region_disc::character_file(1));
    // the images in VRAM (the loading screen's second at (512, 256)) and in gv_image_table
    // (entry 1 empty); the shut-down leaves VRAM black
    EXPECT_EQ(vram_at_run, (std::vector<uint16_t>{region_disc::tim_pixel(region_disc::kImages[0], 0),
                                                  region_disc::tim_pixel(region_disc::kImages[2], 5),
                                                  region_disc::tim_pixel(region_disc::kSplash[1], 7)}));
    EXPECT_EQ(gpu->vram->at(640, 0), 0);
    EXPECT_EQ(h.read16(gv_image_table + image_rec::clut), (480u << 6));
    EXPECT_EQ(h.read16(gv_image_table + image_rec::tpage), 10u);
    EXPECT_EQ(h.read16(gv_image_table + 16 + image_rec::w), 0u);
    EXPECT_EQ(h.read16(gv_image_table + 32 + image_rec::w), 3u);
    // both banks' samples in sound RAM, bank 1 right after bank 0
    EXPECT_EQ(sound->ram[0x1010], region_disc::sample_byte(0, 0));
    EXPECT_EQ(sound->ram[0x1010 + region_disc::kFxSampleBytes + 3], region_disc::sample_byte(1, 3));
    // the block as the program wrote it at exit
    EXPECT_TRUE(region_launch::launch_valid(h));
    EXPECT_EQ(region_launch::read_launch(h), l);
    EXPECT_EQ(h.read16(gv_frame_flags), 0);
}

}  // namespace
