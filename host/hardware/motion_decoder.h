// The motion decoder and the two DMA channels that serve it, as I/O devices, with the
// resident DMA callback service.
//
// Registers (at the console's addresses unless a test places them elsewhere):
//   decoder command register   a CPU write starts a command, or is the next parameter word
//                              while the running command still awaits some
//   decoder control / status   a write of bit 31 resets the decoder (the running command is
//                              dropped); bits 30 and 29 of every write are its DMA requests
//                              (0x60000000: both on). A read gives the status: bit 29 (busy)
//                              while a command's parameter words are outstanding or while a
//                              test holds the decoder busy, every other bit 0
//   DMA control                the host's shared register (dma_interrupt.h); channel 0 runs
//                              only while its bit 3 is set, channel 1 only while its bit 7 is
//                              set (a channel started before runs once its bit is written)
//   channel 0 and 1            memory address, block control (blocks in bits 31-16, words a
//                              block in bits 15-0: only whole 32-word blocks are modelled, any
//                              other block size is a fault; 0 blocks move nothing), control
//                              (a write with bit 24 starts the channel, a write without it
//                              stops it; a read shows bit 24 while the channel runs)
// A command's parameter count comes from its word: bits 31-29 = 1 (decode) bits 15-0;
// 2 (quantisation tables) 32 words with bit 0 set, else 16; 3 (scale table) 32; any other
// command none.
//
// Channel 0 moves its words from memory to the decoder at once when it runs (parameters of
// the running command; words past them are counted in `surplus`) and ends. Channel 1 writes
// its words into memory out_cycles guest cycles after it runs, word i of its k-th run (k from
// 0 since install) being output_word(k, i) (no routine reads the pixels), and ends then. A
// channel's end runs the routine installed for it with res_set_dma_callback as an interrupt
// routine (a0 = the channel), at the host's delivery points like the vertical blank's; no
// routine installed, nothing runs. Device writes into memory are not logged as guest writes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"
#include "host/hardware/dma_interrupt.h"

namespace psxhost {

struct DecoderRegs {
    uint32_t dma0_addr = 0x1F801080, dma0_block = 0x1F801084, dma0_ctrl = 0x1F801088;
    uint32_t dma1_addr = 0x1F801090, dma1_block = 0x1F801094, dma1_ctrl = 0x1F801098;
    uint32_t dma_control = 0x1F8010F0;
    uint32_t dec_data = 0x1F801820, dec_ctrl = 0x1F801824;
};

constexpr uint32_t kDecoderBusy = 1u << 29;        // status bit 29
constexpr uint32_t kChannelRunning = 1u << 24;     // channel control bit 24
constexpr uint32_t kChannelEnable[2] = {1u << 3, 1u << 7};

// A command the decoder got, with the parameter words it received.
struct DecoderCommand {
    uint32_t word = 0;
    uint32_t expected = 0;                          // parameter words its word asks for
    Record<uint32_t> params{"decoder parameters"};  // received so far (by DMA or CPU writes)
    bool dropped = false;                           // a reset came before its last parameter word
    uint64_t cycle = 0;
};

// One run of a channel.
struct DmaRun {
    unsigned channel = 0;
    uint32_t addr = 0;
    uint32_t block_ctrl = 0;
    uint32_t words = 0;                    // blocks x 32
    uint32_t control = 0;                  // the control word that started it
    uint64_t start = 0;                    // guest cycle it ran from
    uint64_t end = 0;                      // guest cycle it ended (when ended)
    bool ended = false;
    bool stopped = false;                  // stopped by a control write before its end
};

class MotionDecoder : public std::enable_shared_from_this<MotionDecoder> {
public:
    DecoderRegs regs;
    uint64_t out_cycles = 20000;           // channel 1: from its run to its end
    bool hold_busy = false;                // the status shows busy whatever the input

    // ---- state ----
    uint32_t requests = 0;                 // bits 30-29 of the last control write
    std::shared_ptr<DmaControl> dma_control;   // the DMA control register
    std::array<uint32_t, 2> addr{}, block{}, control{};   // channel registers as written
    std::array<uint32_t, 7> callback{};    // res_set_dma_callback routines per channel
    bool busy() const;
    uint32_t awaited() const;              // parameter words the running command still awaits

    // ---- records ----
    Record<uint32_t> control_writes{"decoder control writes"};  // decoder control register writes, in order
    Record<DecoderCommand> commands{"decoder commands"};
    Record<DmaRun> runs{"decoder DMA runs"};  // runs of both channels, in the order they ran
    Recorded<DmaRun> runs_of(unsigned channel) const;
    uint32_t surplus = 0;                     // words channel 0 moved that no command awaited
    uint64_t status_reads = 0;                // reads of the decoder status
    std::array<uint64_t, 2> control_reads{};  // reads of each channel's control
    // (channel, routine) in order
    Record<std::pair<uint32_t, uint32_t>> callback_sets{"DMA callbacks set"};
    uint32_t callback_resets = 0;                                              // res_reset_callbacks calls

    static uint32_t output_word(uint32_t run, uint32_t i) { return (run + 1) << 16 | (i & 0xFFFF); }

    // The device side (install_motion_decoder hands these to the host).
    uint32_t read(Host& h, uint32_t addr);
    void write(Host& h, uint32_t addr, uint32_t value);
    // Runs the channels that were started and wait for their enable bit, when it is set now.
    void run_pending(Host& h);

private:
    void command_word(uint32_t w, uint64_t cycle);
    void start(Host& h, unsigned channel);
    void run(Host& h, unsigned channel);
    void end_output(Host& h, uint64_t generation, size_t run_index);
    void channel_end(Host& h, unsigned channel);

    std::array<bool, 2> started_{};        // started, waiting for its enable bit
    std::array<bool, 2> running_{};
    uint64_t generation_ = 0;              // channel 1 runs: a stop or restart voids the end scheduled
    uint32_t outputs_ = 0;                 // channel 1 runs so far
};

// Registers the decoder and both channels as I/O devices, on the DMA control register given
// (one of its own at regs.dma_control when none is), and stand-ins for
//   res_set_dma_callback  a0 = channel (0-6; any other is a fault), a1 = routine (0 = none):
//                         installed and recorded; v0 = the routine installed before
//   res_reset_callbacks   every routine removed; counted; v0 = 0
std::shared_ptr<MotionDecoder> install_motion_decoder(Host& h, const DecoderRegs& regs = {},
                                                     std::shared_ptr<DmaControl> control = nullptr);

}  // namespace psxhost
