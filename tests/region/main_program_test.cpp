// The region program from its start code to its shut-down on every device of its libraries
// (region_program.h) with the synthetic disc (main_disc.h): the start-up's loads over the
// drive, its uploads and banks over the GPU and the sound chip, a negative attract code, the
// shut-down and launch_rec as the launcher reads it back.
#include <gtest/gtest.h>

#include <algorithm>

#include "guest/region/game_services.h"
#include "guest/region/match.h"
#include "guest/region/pads.h"
#include "guest/region/players.h"
#include "guest/region/screen.h"
#include "guest/region/services.h"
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
    }
    // The match controller stays a stand-in: its first attract run answers -1, which ends the
    // program here, and it keeps what the start-up left for the checks below.
    void pending_callees(psxhost::Host& host) {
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
    // the files came over the drive: the archive's table sector among those read
    EXPECT_NE(std::find(drive->sectors.begin(), drive->sectors.end(), iso.entry("\\CHARS.PAK").sector), drive->sectors.end());
    // the first attract run: the sequencer ticking, both character files in their slots
    EXPECT_EQ(frame_flags_at_run, frame_flag::music);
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
