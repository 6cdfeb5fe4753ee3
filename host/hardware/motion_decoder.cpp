#include "host/hardware/motion_decoder.h"

#include <string>

#include "guest/resident.h"

namespace psxhost {

namespace {

constexpr uint32_t kBlockWords = 32;

uint32_t params_of(uint32_t word) {
    switch (word >> 29) {
    case 1: return word & 0xFFFF;
    case 2: return (word & 1) != 0 ? 32 : 16;
    case 3: return 32;
    default: return 0;
    }
}

}  // namespace

bool MotionDecoder::busy() const { return hold_busy || awaited() != 0; }

uint32_t MotionDecoder::awaited() const {
    if (commands.empty() || commands.back().dropped) return 0;
    const DecoderCommand& c = commands.back();
    return c.expected - static_cast<uint32_t>(c.params.size());
}

Recorded<DmaRun> MotionDecoder::runs_of(unsigned channel) const {
    Recorded<DmaRun> v{"runs of DMA channel " + std::to_string(channel)};
    for (const DmaRun& r : runs) {
        if (r.channel == channel) v.push_back(r);
    }
    return v;
}

void MotionDecoder::command_word(uint32_t w, uint64_t cycle) {
    if (awaited() != 0) {
        commands.back().params.push_back(w);
        return;
    }
    DecoderCommand c;
    c.word = w;
    c.expected = params_of(w);
    c.cycle = cycle;
    commands.push_back(c);
}

uint32_t MotionDecoder::read(Host&, uint32_t a) {
    if (a == regs.dec_ctrl) {
        ++status_reads;
        return busy() ? kDecoderBusy : 0;
    }
    for (unsigned ch = 0; ch < 2; ++ch) {
        const uint32_t base[3] = {ch == 0 ? regs.dma0_addr : regs.dma1_addr, ch == 0 ? regs.dma0_block : regs.dma1_block,
                                  ch == 0 ? regs.dma0_ctrl : regs.dma1_ctrl};
        if (a == base[0]) return addr[ch];
        if (a == base[1]) return block[ch];
        if (a == base[2]) {
            ++control_reads[ch];
            return (control[ch] & ~kChannelRunning) | (running_[ch] || started_[ch] ? kChannelRunning : 0);
        }
    }
    return 0;   // the command register reads as 0
}

void MotionDecoder::write(Host& h, uint32_t a, uint32_t v) {
    if (a == regs.dec_data) {
        command_word(v, h.cycles());
    } else if (a == regs.dec_ctrl) {
        control_writes.push_back(v);
        if ((v & 0x80000000u) != 0 && awaited() != 0) commands.back().dropped = true;
        requests = v & 0x60000000u;
    } else {
        for (unsigned ch = 0; ch < 2; ++ch) {
            if (a == (ch == 0 ? regs.dma0_addr : regs.dma1_addr)) addr[ch] = v;
            if (a == (ch == 0 ? regs.dma0_block : regs.dma1_block)) block[ch] = v;
            if (a != (ch == 0 ? regs.dma0_ctrl : regs.dma1_ctrl)) continue;
            control[ch] = v;
            if ((v & kChannelRunning) != 0) {
                start(h, ch);
            } else if (running_[ch] || started_[ch]) {
                // A stop: the run ends here without its words (channel 1's end is voided).
                if (running_[ch] && !runs.empty()) {
                    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
                        if (it->channel == ch && !it->ended) {
                            it->stopped = true;
                            break;
                        }
                    }
                }
                running_[ch] = started_[ch] = false;
                if (ch == 1) ++generation_;
            }
        }
    }
}

void MotionDecoder::start(Host& h, unsigned ch) {
    if (running_[ch] && ch == 1) {
        for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
            if (it->channel == 1 && !it->ended) {
                it->stopped = true;
                break;
            }
        }
        running_[1] = false;
        ++generation_;
    }
    started_[ch] = true;
    run_pending(h);
}

void MotionDecoder::run_pending(Host& h) {
    for (unsigned ch = 0; ch < 2; ++ch) {
        if (started_[ch] && (dma_control->value & kChannelEnable[ch]) != 0) run(h, ch);
    }
}

void MotionDecoder::run(Host& h, unsigned ch) {
    started_[ch] = false;
    const uint32_t size = block[ch] & 0xFFFF, count = block[ch] >> 16;
    if (size != kBlockWords) {
        h.fault("DMA channel " + std::to_string(ch) + ": block size " + std::to_string(size) +
                " is not modelled (whole 32-word blocks only)");
        return;
    }
    DmaRun r;
    r.channel = ch;
    r.addr = addr[ch];
    r.block_ctrl = block[ch];
    r.words = count * kBlockWords;
    r.control = control[ch];
    r.start = h.cycles();
    runs.push_back(r);
    if (ch == 0) {
        for (uint32_t i = 0; i < r.words; ++i) {
            const uint32_t w = h.read32(r.addr + 4 * i);
            if (awaited() != 0) {
                commands.back().params.push_back(w);
            } else {
                ++surplus;
            }
        }
        runs.back().ended = true;
        runs.back().end = h.cycles();
        channel_end(h, 0);
        return;
    }
    running_[1] = true;
    const uint64_t generation = ++generation_;
    const size_t index = runs.size() - 1;
    h.schedule(h.cycles() + out_cycles,
               [self = shared_from_this(), &h, generation, index] { self->end_output(h, generation, index); });
}

void MotionDecoder::end_output(Host& h, uint64_t generation, size_t index) {
    if (generation != generation_ || !running_[1]) return;
    DmaRun& r = runs[index];
    const uint32_t k = outputs_++;
    for (uint32_t i = 0; i < r.words; ++i) h.write32(r.addr + 4 * i, output_word(k, i));
    r.ended = true;
    r.end = h.cycles();
    running_[1] = false;
    channel_end(h, 1);
}

void MotionDecoder::channel_end(Host& h, unsigned ch) {
    h.post_interrupt([self = shared_from_this(), ch] { return self->callback[ch]; }, ch);
}

std::shared_ptr<MotionDecoder> install_motion_decoder(Host& h, const DecoderRegs& regs,
                                                     std::shared_ptr<DmaControl> control) {
    auto dec = std::make_shared<MotionDecoder>();
    dec->regs = regs;
    dec->dma_control = control ? std::move(control) : install_dma_control(h, regs.dma_control);
    std::weak_ptr<MotionDecoder> weak = dec;
    dec->dma_control->on_write([weak, &h] {
        if (auto d = weak.lock()) d->run_pending(h);
    });
    for (uint32_t a : {regs.dma0_addr, regs.dma0_block, regs.dma0_ctrl, regs.dma1_addr, regs.dma1_block,
                       regs.dma1_ctrl, regs.dec_data, regs.dec_ctrl}) {
        h.io_device(
            a, 4, [dec, &h, a](uint32_t, unsigned) { return dec->read(h, a); },
            [dec, &h, a](uint32_t, unsigned, uint32_t v) { dec->write(h, a, v); });
    }
    h.stand_in(
        res_set_dma_callback,
        [dec](Host& host) {
            const uint32_t ch = host.arg(0), routine = host.arg(1);
            if (ch >= dec->callback.size()) {
                host.fault("res_set_dma_callback: channel " + std::to_string(ch) + " does not exist");
                return;
            }
            dec->callback_sets.emplace_back(ch, routine);
            host.ret(dec->callback[ch]);
            dec->callback[ch] = routine;
        },
        "res_set_dma_callback");
    h.stand_in(
        res_reset_callbacks,
        [dec](Host& host) {
            ++dec->callback_resets;
            dec->callback.fill(0);
            host.ret(0);
        },
        "res_reset_callbacks");
    return dec;
}

}  // namespace psxhost
