// Stand-in for the movie screen's decoder-output completion routine (guest 0x80138AA0),
// which the movieplayer module carries no translation of, and the register pointer words of
// the module's image.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"
#include "host/hardware/motion_decoder.h"

namespace psxhost {

constexpr uint32_t kMovieCompletion = 0x80138AA0;
constexpr uint32_t kMovieRec = 0x80138F90;

// A decoded slice the completion routine placed: its rectangle (movie_rec.slice at the
// end of the transfer), the output buffer it came from and that buffer's first word.
struct PlacedSlice {
    int16_t x = 0, y = 0, w = 0, h = 0;
    uint32_t buffer = 0;
    uint32_t first_word = 0;
};

struct MovieCompletion {
    Record<PlacedSlice> placed{"slices placed"};
    uint32_t frames = 0;              // frames it ended
};

// func_80138AA0, run when a channel 1 transfer ends (the playback installs it with
// res_set_dma_callback). On movie_rec (0x80138F90):
//   the slice in out_buf[out_index] is placed at the rectangle `slice` (recorded);
//   out_index := 1 - out_index; slice.x += slice.w;
//   while slice.x is left of area[area_index].x + area[area_index].w: the next slice's output
//   transfer is armed into out_buf[out_index] with (slice.w x slice.h) / 2 words, the
//   register writes func_80136434 makes (DMA control |= 0x88, channel 1 control 0, address,
//   block control, control 0x01000200) through the registers the decoder has;
//   else the frame has ended: frame_done := 1, area_index := 1 - area_index and slice x, y :=
//   x, y of area[area_index].
// Guest writes (logged). v0 = 0.
std::shared_ptr<MovieCompletion> install_movie_completion(Host& h, std::shared_ptr<MotionDecoder> dec);

// The nine register pointer words of the image (0x801367E0-0x80136818): channel 0 address,
// block control, control; channel 1 address, block control, control (0x801367E0-0x801367F4);
// decoder command (0x80136810), control/status (0x80136814), DMA control (0x80136818), naming
// the decoder's registers.
void write_decoder_pointer_words(Host& h, const DecoderRegs& regs);

}  // namespace psxhost
