// The GPU as an I/O device over the host's video memory (vram.h): the data port at 0x1F801810
// (GP0 command words in, GPUREAD out) and the control port at 0x1F801814 (GP1 command words
// in, the status word GPUSTAT out).
//
// GP0 words are gathered into commands by the command's length (a poly-line up to its end
// word). Of these the GPU carries out: E1-E6 (draw mode, texture window, drawing-area
// corners, drawing offset, mask setting), 0x01 (texture cache clear: nothing to do), the
// fill 0x02 (x in steps of 16, the width rounded up to 16, outside the drawing area and the
// mask), the flat rectangle 0x60/0x61 (at the drawing offset, clipped to the drawing area,
// the mask bits applied; no semi-transparency), the VRAM copy 0x80, the upload 0xA0 (the
// data words that follow go to VRAM, row by row) and the download 0xC0 (GPUREAD then gives
// the rectangle's pixels, two a word; status bit 27 is set while words wait). Every command
// (but an upload's data words) is decoded with gpu_packets.h and kept in the frame it came
// in; the frames end at each vertical blank.
//
// GP1 words are kept in order and applied: 0x00 reset (display off, drawing state and
// command buffer cleared), 0x01 command buffer cleared, 0x02 interrupt acknowledged, 0x03
// display on or off, 0x04 DMA direction, 0x05 display start, 0x06 and 0x07 display ranges,
// 0x08 display mode, 0x09 texture-disable permission; 0x10-0x1F information requests, of
// which 2 (texture window), 3 and 4 (drawing-area corners), 5 (drawing offset) and 7 (the
// GPU version: 2, or a test's) are answered at once in GPUREAD; any other keeps GPUREAD.
//
// GPUSTAT: bits 0-10 and 15 from E1, 11-12 from E6, 14 and 16-22 from the display mode, 23
// display off, 24 interrupt, 25 the DMA request of the direction, 26 ready for a command word
// (set unless a test holds it clear), 27 ready to send VRAM data, 28 ready for a DMA block,
// 29-30 the DMA direction, 31 the field shown, flipping at every vertical blank; and the bits
// a test sets besides (bit 22, an interlaced display). Status reads are counted.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"
#include "host/hardware/vram.h"
#include "host/testing/gpu_packets.h"

namespace psxhost {

constexpr uint32_t kGpuData = 0x1F801810;
constexpr uint32_t kGpuControl = 0x1F801814;
constexpr uint32_t kDisplayStatus = kGpuControl;
constexpr uint32_t kGpuReadyCommand = 1u << 26;
constexpr uint32_t kGpuReadySend = 1u << 27;
constexpr uint32_t kGpuReadyBlock = 1u << 28;
constexpr uint32_t kDisplayInterlaced = 1u << 22;
constexpr uint32_t kDisplayField = 1u << 31;

// The GP0 commands of one frame (up to a vertical blank).
struct GpuFrame {
    uint64_t vblank = 0;               // the vertical blank that ended it (1 for the first)
    std::vector<GpuPrim> commands;
};

class Gpu {
public:
    std::shared_ptr<Vram> vram;
    uint32_t version = 2;              // answer to GP1 0x10000007
    bool hold_not_ready = false;       // status bit 26 held clear
    uint32_t extra_status = 0;         // status bits a test sets besides the GPU's own
    bool field = false;                // status bit 31

    // ---- drawing state (GP0 E1-E6, the low 24 bits of each) ----
    uint32_t draw_mode = 0, tex_window = 0, area_tl = 0, area_br = 0, offset = 0, mask = 0;
    // ---- display state (GP1) ----
    bool display_off = true;
    bool irq = false;
    bool tex_disable_allowed = false;
    uint32_t dma_dir = 0;
    uint32_t display_start = 0, h_range = 0, v_range = 0, display_mode = 0;

    // ---- records ----
    Record<uint32_t> gp1_log{"GP1 words"};     // every GP1 word, in order
    Record<GpuPrim> commands{"GPU commands"};  // GP0 commands of the frame in progress
    Record<GpuFrame> frames{"GPU frames"};     // the frames before it
    uint64_t gp0_words = 0;                    // GP0 words received (data words included)
    uint64_t status_reads = 0;

    uint32_t status() const;
    uint32_t read();                   // GPUREAD
    void gp0(uint32_t w);
    void gp1(uint32_t w);
    void end_frame(uint64_t vblank);
    // Pixels an upload still waits for, and words a download still has to give.
    uint32_t upload_left() const { return upload_.left; }
    uint32_t download_left() const { return (download_.left + 1) / 2; }

private:
    struct Transfer {
        VramRect r;
        uint32_t next = 0;             // pixel index in the rectangle
        uint32_t left = 0;             // pixels left
    };
    void execute();
    void clear_commands();
    void put_pixel(Transfer& t, uint16_t px);
    uint16_t take_pixel(Transfer& t);
    void draw_rect(uint32_t color, uint32_t xy, uint32_t wh);

    std::vector<uint32_t> pending_;    // words of the command being received
    Transfer upload_, download_;
    uint32_t read_latch_ = 0;
};

// Registers both ports over `vram` (a VRAM of its own when none is given; install_vram's
// stand-ins are not needed for it) and the field flip at every vertical blank.
std::shared_ptr<Gpu> install_gpu(Host& h, std::shared_ptr<Vram> vram = nullptr);

}  // namespace psxhost
